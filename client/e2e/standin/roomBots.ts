import type { RoomPlayer } from "../../src/net/roomPlayers";
import type { StandinRealtime } from "./realtime";
import { PlayerState } from "./roomState";

/** A player seated in a world room without a client, as another player's presence. */
export type BotPlayer = Omit<RoomPlayer, "sessionId">;

function roomBeside(realtime: StandinRealtime, characterId: string) {
  const seat = realtime.worldSeatOf(characterId);
  if (seat === undefined) throw new Error(`character ${characterId} is in no world room`);
  return seat.room;
}

/** Seats a bot in the world room the character plays in. */
export function seatBot(realtime: StandinRealtime, besideCharacterId: string, sessionId: string, player: BotPlayer): void {
  roomBeside(realtime, besideCharacterId).state.players.set(sessionId, new PlayerState(player));
}

/** Changes members of a seated bot, e.g. its battle mode and battle room. */
export function updateBot(
  realtime: StandinRealtime,
  besideCharacterId: string,
  sessionId: string,
  change: Partial<BotPlayer>,
): void {
  const bot = roomBeside(realtime, besideCharacterId).state.players.get(sessionId);
  if (bot === undefined) throw new Error(`no bot ${sessionId}`);
  Object.assign(bot, change);
}
