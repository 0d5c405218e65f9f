import type { MapId } from "../../src/contract";
import type { StandinRooms } from "./rooms";

/** Where a friend or guild member is: online while it holds a world seat, on that room's map and channel. */
export interface Presence {
  readonly online: boolean;
  readonly mapId: MapId | null;
  readonly channelId: number | null;
}

export function presenceOf(rooms: StandinRooms, characterId: string): Presence {
  const seat = rooms.realtime.worldSeatOf(characterId);
  if (seat === undefined) return { online: false, mapId: null, channelId: null };
  return { online: true, ...seat.room.place() };
}
