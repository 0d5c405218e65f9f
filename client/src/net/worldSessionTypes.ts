import type {
  BattleAction,
  BattleState,
  ChatChannelOrAlias,
  ChatMessage,
  Direction,
  DuplicateLoginKick,
  GmCommandResult,
  HotbarSlotKind,
  LevelMode,
  MapBundle,
  MoveLearnDecision,
  PcSortCriterion,
  PcSortScope,
  PcState,
  PcTransferPayload,
  PvpChallengeInvite,
  RpgState,
} from "../contract";
import type { RealtimeRoom } from "./realtime";
import type { RoomPlayer } from "./roomPlayers";

export type ConnectionStatus = "connected" | "transferring" | "reconnecting" | "disconnected";

export type ToastTone = "info" | "success" | "warning";

/** What the interface renders the world from. */
export interface WorldSnapshot {
  roomId: string;
  /** The session id of the current world room. */
  sessionId: string;
  sessionEpoch: number;
  mapId: string;
  channelId: number;
  mapBundle: MapBundle;
  devToolsEnabled: boolean;
  players: RoomPlayer[];
  localPlayer: RoomPlayer | null;
  /** A Chinese status line. */
  lastEventNote: string;
}

/** A step the server refused, with the tile it put the player back on. */
export interface MoveRejection {
  seq: number;
  reason: string;
  messageKey: string | undefined;
  authoritativeX: number;
  authoritativeY: number;
  authoritativeFacing: Direction;
}

export interface WorldSessionCallbacks {
  onSnapshotChange: (snapshot: WorldSnapshot) => void;
  onConnectionStatusChange: (status: ConnectionStatus) => void;
  onMoveRejected: (rejection: MoveRejection) => void;
  onToastMessage: (text: string, tone: ToastTone) => void;
  onDisconnected: (code: number, reason: string) => void;
  onKickedByDuplicateLogin: (kick: DuplicateLoginKick) => void;
  onRpgStateChange?: (state: RpgState) => void;
  onPcStateChange?: (state: PcState) => void;
  /** The server refused an RPG operation (after its warning toast). */
  onRpgError?: () => void;
  isFastTextEnabled?: () => boolean;
  onChatHistory?: (messages: ChatMessage[]) => void;
  onChatMessage?: (message: ChatMessage) => void;
  onGmCommandResult?: (result: GmCommandResult) => void;
  onNurseJoyHealed?: (count: number) => void;
  onPvpChallengeInvite?: (invite: PvpChallengeInvite) => void;
  onBattleStateChange?: (state: BattleState | null) => void;
}

/** The client's live presence in the world: one method per message it can send. */
export interface WorldSession {
  getCurrentRoom(): RealtimeRoom | null;
  /** Sends `move` with the next step sequence and answers it; the sequence grows even with no room. */
  sendStep(direction: Direction, running: boolean): number;
  switchChannel(channelId: number): void;
  claimStarter(speciesId: number): void;
  devSetLead(speciesId: number, shiny: boolean): void;
  requestRpgState(): void;
  interactNpc(npcLocalIndex: number): void;
  nurseJoyHeal(): void;
  martBuy(itemId: number, quantity: number): void;
  martSell(itemId: number, quantity: number): void;
  openPcStorage(): void;
  pcTransfer(payload: PcTransferPayload): void;
  reorderParty(firstPokemonId: string, secondPokemonId: string): void;
  releasePokemon(pokemonId: string): void;
  setFollowerPokemon(pokemonId: string): void;
  hideFollowerPokemon(): void;
  applyBagItemOutOfBattle(itemId: number, targetPokemonId?: string, replaceMoveSlotIndex?: number): void;
  destroyBagItem(itemId: number, quantity: number): void;
  registerHotbarSlot(slotKind: HotbarSlotKind, slotIndex: number, itemId: number): void;
  unregisterHotbarSlot(slotKind: HotbarSlotKind, slotIndex: number): void;
  triggerHotbarSlot(slotKind: HotbarSlotKind, slotIndex: number, targetPokemonId?: string): void;
  resolvePendingMoveLearn(
    pokemonId: string,
    moveId: number,
    decision: MoveLearnDecision,
    replaceSlotIndex?: number,
  ): void;
  sendPvpChallenge(targetCharacterId: string, levelMode: LevelMode): void;
  respondPvpChallenge(challengeId: string, accept: boolean): void;
  spectateBattle(targetCharacterId: string): void;
  sendChatOrGmCommand(channel: ChatChannelOrAlias, content: string, targetCharacterName?: string): void;
  setChatDnd(enabled: boolean, autoReply: string): void;
  giveHeldItem(pokemonId: string, itemId: number): void;
  takeHeldItem(pokemonId: string): void;
  batchMovePcPokemon(pokemonIds: readonly string[], targetBoxIndex: number): void;
  sortPcBoxes(scope: PcSortScope, criterion: PcSortCriterion, boxIndex?: number): void;
  renamePcBox(boxIndex: number, name: string): void;
  /** Sends `battle_action` to the current battle room; nothing when there is none. */
  sendBattleAction(action: BattleAction): void;
  /** Closes the battle view, leaves the battle room and asks the world room for the RPG state. */
  leaveBattleView(): void;
  /** Developer tool: drops the world room's connection as a network failure would. */
  simulateNetworkDrop(): void;
  /** Ends the session: leaves both rooms; no callback runs afterwards. */
  logout(): void;
}
