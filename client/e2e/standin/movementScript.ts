import type { Direction, MovePayload } from "../../src/contract";
import type { StandinRealtime } from "./realtime";

/** One `move` as a world room received it. */
export interface MoveReceipt {
  readonly characterId: string;
  readonly seq: number;
  readonly direction: Direction;
  readonly isRunning: boolean;
  /** Date.now() on arrival. */
  readonly receivedAtMs: number;
}

/**
 * Test controls for movement: when steps arrive, how long the server takes to
 * answer them, and moves the server makes on its own.
 */
export class StandinMovementScript {
  /** Every `move` that arrived, in order. */
  readonly receipts: MoveReceipt[] = [];
  /** Each step is checked and answered this long after it arrived. */
  ackDelayMs = 0;

  constructor(private readonly realtime: StandinRealtime) {}

  /** Records a step and waits out the answer delay. */
  async receive(characterId: string, step: MovePayload): Promise<void> {
    this.receipts.push({ characterId, seq: step.seq, direction: step.direction, isRunning: step.isRunning, receivedAtMs: Date.now() });
    if (this.ackDelayMs > 0) await new Promise((resolve) => setTimeout(resolve, this.ackDelayMs));
  }

  receiptsOf(characterId: string): MoveReceipt[] {
    return this.receipts.filter((receipt) => receipt.characterId === characterId);
  }

  /** The character's tile in its world room's state. */
  tileOf(characterId: string): { x: number; y: number; facing: string; stepSeq: number } {
    const player = this.playerState(characterId);
    return { x: player.x, y: player.y, facing: player.facing, stepSeq: player.stepSeq };
  }

  /** Moves the character on its map, as the server does on its own (a push, a script); the follower comes along. */
  placePlayer(characterId: string, x: number, y: number, facing: Direction = "down"): void {
    const player = this.playerState(characterId);
    player.x = x;
    player.y = y;
    player.facing = facing;
    player.followerX = x;
    player.followerY = y;
    this.realtime.updateCharacter(characterId, { x, y, facing });
  }

  /** Gives the character a lead Pokémon whose follower walks behind it. */
  setLead(characterId: string, speciesId: number, isShiny = false): void {
    const player = this.playerState(characterId);
    player.leadSpeciesId = speciesId;
    player.leadIsShiny = isShiny;
    player.followerVisible = speciesId >= 1 && speciesId <= 493;
  }

  reset(): void {
    this.receipts.length = 0;
    this.ackDelayMs = 0;
  }

  private playerState(characterId: string) {
    const seat = this.realtime.worldSeatOf(characterId);
    const player = seat?.room.state.players.get(seat.client.sessionId);
    if (player === undefined) throw new Error(`character ${characterId} is in no world room`);
    return player;
  }
}
