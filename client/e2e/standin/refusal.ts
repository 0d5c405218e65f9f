/** A refusal of the stand-in, answered as the error envelope with its status. */
export class StandinRefusal extends Error {
  readonly status: number;
  readonly code: string;

  constructor(status: number, code: string, message: string) {
    super(message);
    this.status = status;
    this.code = code;
  }
}

export function refuse(status: number, code: string, message: string): never {
  throw new StandinRefusal(status, code, message);
}

/** The error envelope of the game server. */
export function errorEnvelope(code: string, message: string): { error: { code: string; message: string } } {
  return { error: { code, message } };
}
