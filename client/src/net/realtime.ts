import type { Client, Room, SeatReservation as ColyseusSeatReservation } from "@colyseus/sdk";
import type { SeatReservation } from "../contract";

/** The realtime room as the world session uses it; the Colyseus room fits it. */
export interface RealtimeRoom {
  readonly roomId: string;
  readonly sessionId: string;
  readonly state: unknown;
  readonly reconnection: { enabled: boolean; minUptime: number };
  send(type: string, payload?: unknown): void;
  onMessage(type: string, handler: (payload: unknown) => void): unknown;
  onStateChange(handler: (state: unknown) => void): unknown;
  /** The connection was lost and the library is trying to resume it. */
  onDrop(handler: (code: number, reason?: string) => void): unknown;
  onReconnect(handler: () => void): unknown;
  onLeave(handler: (code: number, reason?: string) => void): unknown;
  /** Leaves the room; without consent the connection just closes, as a network failure would. */
  leave(consented?: boolean): Promise<unknown>;
}

/** Joins rooms from the seat reservations the game server hands out. */
export interface RealtimeClient {
  consumeSeatReservation(reservation: SeatReservation): Promise<RealtimeRoom>;
}

function adaptRoom(room: Room): RealtimeRoom {
  return {
    get roomId() {
      return room.roomId;
    },
    get sessionId() {
      return room.sessionId;
    },
    get state() {
      return room.state as unknown;
    },
    reconnection: room.reconnection,
    send: (type, payload) => room.send(type, payload),
    onMessage: (type, handler) => room.onMessage(type, handler),
    onStateChange: (handler) => room.onStateChange(handler),
    onDrop: (handler) => room.onDrop(handler),
    onReconnect: (handler) => room.onReconnect(handler),
    onLeave: (handler) => room.onLeave(handler),
    leave: (consented) => room.leave(consented),
  };
}

/**
 * The Colyseus client bound to a WebSocket base. Its auth-token option stays
 * unset, so no token ever appears in a WebSocket URL. The library loads with the
 * first seat taken, so pages that never enter a room do not carry it.
 */
export function createColyseusClient(wsBaseUrl: string): RealtimeClient {
  let loaded: Promise<Client> | null = null;
  return {
    async consumeSeatReservation(reservation) {
      loaded ??= import("@colyseus/sdk").then(({ Client: ColyseusClient }) => new ColyseusClient(wsBaseUrl));
      const client = await loaded;
      // The reservation is the game server's opaque object, passed on whole.
      const room = await client.consumeSeatReservation(reservation as unknown as ColyseusSeatReservation);
      return adaptRoom(room);
    },
  };
}
