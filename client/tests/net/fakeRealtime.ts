import type { SeatReservation } from "../../src/contract";
import type { RealtimeClient, RealtimeRoom } from "../../src/net/realtime";

type Handler = (...args: never[]) => void;

/** A realtime room driven by the test: it records what the session does and replays server events. */
export class FakeRoom implements RealtimeRoom {
  state: unknown = {};
  readonly reconnection = { enabled: true, minUptime: 5000 };
  readonly sent: [string, unknown][] = [];
  /** The `consented` argument of every leave. */
  readonly leaves: boolean[] = [];
  private readonly handlers = new Map<string, Handler[]>();

  constructor(
    readonly roomId: string,
    readonly sessionId: string,
    private readonly log?: string[],
  ) {}

  private on(event: string, handler: Handler): void {
    this.handlers.set(event, [...(this.handlers.get(event) ?? []), handler]);
  }

  private fire(event: string, ...args: unknown[]): number {
    const handlers = this.handlers.get(event) ?? [];
    for (const handler of handlers) (handler as (...values: unknown[]) => void)(...args);
    return handlers.length;
  }

  send(type: string, payload?: unknown): void {
    this.sent.push([type, payload]);
  }
  onMessage(type: string, handler: (payload: unknown) => void): void {
    this.on(`message:${type}`, handler);
  }
  onStateChange(handler: (state: unknown) => void): void {
    this.on("state", handler);
  }
  onDrop(handler: (code: number, reason?: string) => void): void {
    this.on("drop", handler);
  }
  onReconnect(handler: () => void): void {
    this.on("reconnect", handler);
  }
  onLeave(handler: (code: number, reason?: string) => void): void {
    this.on("leave", handler);
  }
  leave(consented = true): Promise<number> {
    this.leaves.push(consented);
    this.log?.push(`leave ${this.roomId}`);
    return Promise.reject(new Error("socket already closed"));
  }

  // ---- the server's side ----

  /** Delivers a message as the library would: to its handler, else to the catch-all one. */
  emit(type: string, payload?: unknown): void {
    if (this.fire(`message:${type}`, payload) === 0 && this.fire("message:*", type, payload) === 0) {
      throw new Error(`no handler for ${type}`);
    }
  }
  setState(state: unknown): void {
    this.state = state;
    this.fire("state", state);
  }
  drop(code = 1006): void {
    this.fire("drop", code, "");
  }
  reconnect(): void {
    this.fire("reconnect");
  }
  close(code: number, reason?: string): void {
    this.fire("leave", code, reason);
  }
  messagesOf(type: string): unknown[] {
    return this.sent.filter(([sent]) => sent === type).map(([, payload]) => payload);
  }
}

type JoinAnswer = FakeRoom | Error | Promise<FakeRoom>;

/** Answers each seat reservation with the next queued answer, else with a new room named after it. */
export class FakeRealtimeClient implements RealtimeClient {
  readonly reservations: SeatReservation[] = [];
  readonly rooms: FakeRoom[] = [];
  private readonly answers: JoinAnswer[] = [];

  constructor(private readonly log?: string[]) {}

  answerNext(answer: JoinAnswer): void {
    this.answers.push(answer);
  }

  async consumeSeatReservation(reservation: SeatReservation): Promise<FakeRoom> {
    this.reservations.push(reservation);
    this.log?.push(`join ${String(reservation.roomId)}`);
    const answer = this.answers.shift() ?? new FakeRoom(String(reservation.roomId), String(reservation.sessionId), this.log);
    const room = await answer;
    if (room instanceof Error) throw room;
    this.rooms.push(room);
    return room;
  }
}
