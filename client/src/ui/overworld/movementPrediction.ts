// Local prediction of the player's steps, reconciled with the server: steps sent
// and not yet acknowledged stay pending by sequence number; a refusal restarts
// from the server's tile and replays the later pending steps; with nothing
// pending the server's position wins whenever it differs.
import type { Direction, MapBundle } from "../../contract";
import { computeFollowerPlacement, evaluateStep, type StepEvaluation } from "../../map";
import type { MoveRejection } from "../../net";

/** The local player's tile as predicted on this page. */
export interface PredictedTile {
  mapId: string;
  x: number;
  y: number;
  facing: Direction;
  followerX: number;
  followerY: number;
  followerFacing: Direction;
}

export interface FollowerTile {
  followerX: number;
  followerY: number;
  followerFacing: Direction;
}

/** What the predictor reads of the room state's local player. */
export interface ServerTile extends FollowerTile {
  x: number;
  y: number;
  facing: Direction;
  stepSeq: number;
}

interface PendingStep {
  seq: number;
  direction: Direction;
  sentAtMs: number;
}

/** A step the server has not answered within this time is taken as lost. */
export const pendingStepLifetimeMs = 3000;

export interface PredictedStep {
  evaluation: StepEvaluation;
  /** True when the tile moved (an allowed step on the same map). */
  moved: boolean;
  followerVisible: boolean;
}

export class LocalMovementPredictor {
  private current: PredictedTile | null = null;
  private pending: PendingStep[] = [];

  get tile(): PredictedTile | null {
    return this.current;
  }

  get pendingSeqs(): number[] {
    return this.pending.map((step) => step.seq);
  }

  clear(): void {
    this.current = null;
    this.pending = [];
  }

  /** Starts over from the server's tile (a new map, or the first state). */
  resetFrom(mapId: string, server: ServerTile): void {
    this.current = {
      mapId,
      x: server.x,
      y: server.y,
      facing: server.facing,
      followerX: server.followerX,
      followerY: server.followerY,
      followerFacing: server.followerFacing,
    };
    this.pending = [];
  }

  /** Faces the direction and, when the movement rule allows a step on this map, moves there. */
  step(bundle: MapBundle, direction: Direction, leadSpeciesId: number): PredictedStep {
    const tile = this.current;
    const evaluation = tile === null ? evaluateStep(bundle, 0, 0, direction) : evaluateStep(bundle, tile.x, tile.y, direction);
    if (tile === null) return { evaluation, moved: false, followerVisible: false };
    return { evaluation, ...advance(tile, evaluation, direction, leadSpeciesId) };
  }

  /** Remembers a step that went to the server until it is acknowledged or refused. */
  recordSent(seq: number, direction: Direction, nowMs: number): void {
    this.pending.push({ seq, direction, sentAtMs: nowMs });
  }

  /**
   * The server refused a step: take its tile (and the follower's, from the last
   * room state), then replay the later pending steps.
   */
  applyRejection(bundle: MapBundle, rejection: MoveRejection, leadSpeciesId: number, serverFollower?: FollowerTile): boolean {
    const tile = this.current;
    if (tile === null) return false;
    this.pending = this.pending.filter((step) => step.seq > rejection.seq);
    tile.x = rejection.authoritativeX;
    tile.y = rejection.authoritativeY;
    tile.facing = rejection.authoritativeFacing;
    if (serverFollower !== undefined) {
      tile.followerX = serverFollower.followerX;
      tile.followerY = serverFollower.followerY;
      tile.followerFacing = serverFollower.followerFacing;
    }
    for (const step of this.pending) {
      advance(tile, evaluateStep(bundle, tile.x, tile.y, step.direction), step.direction, leadSpeciesId);
    }
    return true;
  }

  /**
   * Drops the steps the room state has acknowledged (and those the server never
   * answered); with nothing pending, adopts the server's tile when it differs.
   * Answers true when the tile changed.
   */
  reconcile(server: ServerTile, nowMs: number): boolean {
    const tile = this.current;
    if (tile === null) return false;
    this.pending = this.pending.filter((step) => step.seq > server.stepSeq && nowMs - step.sentAtMs < pendingStepLifetimeMs);
    if (this.pending.length > 0 || (tile.x === server.x && tile.y === server.y)) return false;
    this.resetFrom(tile.mapId, server);
    return true;
  }
}

function advance(tile: PredictedTile, evaluation: StepEvaluation, direction: Direction, leadSpeciesId: number): Omit<PredictedStep, "evaluation"> {
  tile.facing = direction;
  if (!evaluation.allowed || evaluation.willTransferMap) return { moved: false, followerVisible: false };
  const follower = computeFollowerPlacement(leadSpeciesId, tile.x, tile.y, evaluation.nextX, evaluation.nextY, direction);
  tile.x = evaluation.nextX;
  tile.y = evaluation.nextY;
  tile.followerX = follower.x;
  tile.followerY = follower.y;
  tile.followerFacing = follower.facing;
  return { moved: true, followerVisible: follower.visible };
}
