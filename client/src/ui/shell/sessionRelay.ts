import type { WorldSession } from "../../net";
import type { WorldSessionCommands } from "../world/worldViewProps";

// Every command, listed once; the record type makes the compiler catch a missing one.
const commandNames = Object.keys({
  sendStep: true,
  switchChannel: true,
  claimStarter: true,
  devSetLead: true,
  requestRpgState: true,
  interactNpc: true,
  nurseJoyHeal: true,
  martBuy: true,
  martSell: true,
  openPcStorage: true,
  pcTransfer: true,
  reorderParty: true,
  releasePokemon: true,
  setFollowerPokemon: true,
  hideFollowerPokemon: true,
  applyBagItemOutOfBattle: true,
  destroyBagItem: true,
  registerHotbarSlot: true,
  unregisterHotbarSlot: true,
  triggerHotbarSlot: true,
  resolvePendingMoveLearn: true,
  sendPvpChallenge: true,
  respondPvpChallenge: true,
  spectateBattle: true,
  sendChatOrGmCommand: true,
  setChatDnd: true,
  giveHeldItem: true,
  takeHeldItem: true,
  batchMovePcPokemon: true,
  sortPcBoxes: true,
  renamePcBox: true,
  sendBattleAction: true,
  leaveBattleView: true,
  simulateNetworkDrop: true,
} satisfies Record<keyof WorldSessionCommands, true>) as (keyof WorldSessionCommands)[];

/**
 * The session's commands, each sent to the session held at the time of the call;
 * without one nothing is sent (and `sendStep` answers 0).
 */
export function createSessionRelay(current: () => WorldSession | null): WorldSessionCommands {
  const relay: Record<string, (...args: never[]) => unknown> = {};
  for (const name of commandNames) {
    relay[name] = (...args: never[]) => {
      const session = current();
      if (session === null) return name === "sendStep" ? 0 : undefined;
      return (session[name] as (...parameters: never[]) => unknown).apply(session, args);
    };
  }
  return relay as unknown as WorldSessionCommands;
}
