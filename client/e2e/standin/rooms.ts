import type { Server } from "@colyseus/core";
import type { CharacterSummary, SeatReservation } from "../../src/contract";
import { StandinRealtime } from "./realtime";
import type { StandinStore } from "./store";

/**
 * The realtime side of the stand-in. Room types are registered here before the
 * server listens, and world enter asks here for a seat.
 */
export interface StandinRooms {
  /** Registers the room types on the server. */
  define(server: Server, store: StandinStore): void;
  /** A seat in the world room of the character's map on the channel, or undefined when there is no world room. */
  reserveWorldSeat(character: CharacterSummary, channelId: number): Promise<SeatReservation | undefined>;
  /** The world and battle rooms with their test controls and the messages they received. */
  readonly realtime: StandinRealtime;
}

export function createStandinRooms(): StandinRooms {
  const realtime = new StandinRealtime();
  return {
    realtime,
    define: (server, store) => realtime.define(server, store),
    reserveWorldSeat: (character, channelId) => realtime.reserveWorldSeat(character, channelId),
  };
}
