import type { QueueTicket } from "../contract";

/** A refusal of the game server: the envelope's code and message, or "HTTP_" + status. */
export class GameApiError extends Error {
  override readonly name = "GameApiError";
  readonly code: string;
  readonly status: number;

  constructor(code: string, status: number, message: string) {
    super(message);
    this.code = code;
    this.status = status;
  }
}

/** World enter was answered with a place in the login queue instead of a seat. */
export class GameQueuePendingError extends Error {
  override readonly name = "GameQueuePendingError";
  readonly queued: QueueTicket;

  constructor(queued: QueueTicket) {
    super(`服务器满载排队中（第 ${queued.position} 位）`);
    this.queued = queued;
  }
}
