// The local movement rule: predicts whether one step is allowed and where it
// lands. The game server stays authoritative and corrects the client.
import type { Direction } from "../contract";

export type StepDirection = Direction;

export type StepRefusalReason = "out_of_bounds" | "closed_boundary" | "locked_warp" | "collision_blocked";

export type StepEvaluation =
  | { allowed: false; reason: StepRefusalReason; messageKey?: string }
  | { allowed: true; willTransferMap: boolean; nextX: number; nextY: number; jumpedLedge: boolean };

/** The members of a map bundle that the movement rule reads; every `MapBundle` is one. */
export interface StepMap {
  width: number;
  height: number;
  collisionGrid: readonly number[];
  tileKindGrid: readonly string[];
  warps: readonly ({ x: number; y: number } & ({ status: "open" } | { status: "locked"; messageKey: string }))[];
  connections: readonly ({ direction: string } & (
    | { status: "open" }
    | { status: "closed_boundary"; messageKey: string }
  ))[];
}

export const stepVectors: Readonly<Record<StepDirection, { dx: number; dy: number }>> = Object.freeze({
  up: { dx: 0, dy: -1 },
  down: { dx: 0, dy: 1 },
  left: { dx: -1, dy: 0 },
  right: { dx: 1, dy: 0 },
});

const ledgeDirections: Readonly<Record<string, StepDirection>> = Object.freeze({
  jump_east: "right",
  jump_west: "left",
  jump_north: "up",
  jump_south: "down",
});

function isOffMap(map: StepMap, x: number, y: number): boolean {
  return x < 0 || x >= map.width || y < 0 || y >= map.height;
}

function cellIndex(map: StepMap, x: number, y: number): number {
  return y * map.width + x;
}

/** A missing cell reads as blocked. */
function isPassable(map: StepMap, x: number, y: number): boolean {
  return map.collisionGrid[cellIndex(map, x, y)] === 0;
}

/** A missing cell reads as `normal`. */
function tileKindAt(map: StepMap, x: number, y: number): string {
  return map.tileKindGrid[cellIndex(map, x, y)] ?? "normal";
}

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

function walk(nextX: number, nextY: number, willTransferMap: boolean, jumpedLedge = false): StepEvaluation {
  return { allowed: true, willTransferMap, nextX, nextY, jumpedLedge };
}

function refuse(reason: StepRefusalReason, messageKey?: string): StepEvaluation {
  return messageKey === undefined ? { allowed: false, reason } : { allowed: false, reason, messageKey };
}

function leaveMap(map: StepMap, nx: number, ny: number, direction: StepDirection): StepEvaluation {
  const connection = map.connections.find((entry) => entry.direction === direction);
  if (connection === undefined) return refuse("out_of_bounds");
  if (connection.status === "closed_boundary") return refuse("closed_boundary", connection.messageKey);
  // The server decides the arrival tile on the neighbouring map.
  return walk(clamp(nx, 0, map.width - 1), clamp(ny, 0, map.height - 1), true);
}

export function evaluateStep(map: StepMap, x: number, y: number, direction: StepDirection): StepEvaluation {
  const { dx, dy } = stepVectors[direction];
  const nx = x + dx;
  const ny = y + dy;
  if (isOffMap(map, nx, ny)) return leaveMap(map, nx, ny, direction);

  const warp = map.warps.find((entry) => entry.x === nx && entry.y === ny);
  if (warp !== undefined) {
    return warp.status === "locked" ? refuse("locked_warp", warp.messageKey) : walk(nx, ny, true);
  }

  const ledgeDirection = ledgeDirections[tileKindAt(map, nx, ny)];
  if (ledgeDirection !== undefined) {
    if (ledgeDirection !== direction) return refuse("collision_blocked");
    const landX = nx + dx;
    const landY = ny + dy;
    if (isOffMap(map, landX, landY)) return refuse("out_of_bounds");
    return isPassable(map, landX, landY) ? walk(landX, landY, false, true) : refuse("collision_blocked");
  }

  return isPassable(map, nx, ny) ? walk(nx, ny, false) : refuse("collision_blocked");
}
