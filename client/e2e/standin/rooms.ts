import type { Server } from "@colyseus/core";
import type { CharacterSummary, SeatReservation } from "../../src/contract";
import type { StandinStore } from "./store";

/**
 * The realtime side of the stand-in. Room types are registered here before the
 * server listens, and world enter asks here for a seat; until a world room is
 * defined, world enter answers 503 "WORLD_ROOM_UNAVAILABLE".
 */
export interface StandinRooms {
  /** Registers the room types on the server. */
  define(server: Server, store: StandinStore): void;
  /** A seat in the world room of the character's map on the channel, or undefined when there is no world room. */
  reserveWorldSeat(character: CharacterSummary, channelId: number): Promise<SeatReservation | undefined>;
}

export function createStandinRooms(): StandinRooms {
  return {
    define() {
      // The world and battle rooms are registered here.
    },
    async reserveWorldSeat() {
      return undefined;
    },
  };
}
