// Tile and pixel geometry of the overworld: anchors, depths and sprite glide.
import type { Direction } from "../../contract";

export const tileSizePx = 16;
/** Border columns left and right of a map in its composed layers. */
export const borderColumns = 12;
/** Border rows above and below a map in its composed layers. */
export const borderRows = 9;

export const depths = {
  ground: 10,
  canopy: 2000,
  nameLabel: 2100,
  chatBubble: 2150,
} as const;

export interface PixelPoint {
  x: number;
  y: number;
}

/** The anchor of a tile in layer pixels: its horizontal centre on its bottom edge. */
export function tileAnchor(tileX: number, tileY: number): PixelPoint {
  return { x: (tileX + borderColumns) * tileSizePx + 8, y: (tileY + borderRows) * tileSizePx + 16 };
}

/** Characters draw over everything at a smaller y; followers just under a player on the same row. */
export function characterDepth(pixelY: number): number {
  return 100 + pixelY;
}

export function followerDepth(pixelY: number): number {
  return 99 + pixelY;
}

export const walkCadenceMs = 240;
export const runCadenceMs = 135;

export function stepCadenceMs(running: boolean): number {
  return running ? runCadenceMs : walkCadenceMs;
}

/** Pixels a sprite glides in one frame: 15 % faster than the step cadence, so it arrives before the next step. */
export function glideStepPx(running: boolean, deltaMs: number): number {
  return (tileSizePx / stepCadenceMs(running)) * deltaMs * 1.15;
}

/** Beyond this distance (four tiles) a sprite jumps to its target instead of gliding. */
export const teleportDistancePx = 64;

/** The next drawn position on the way to the target: a jump when close or teleported, else a glide of `step` pixels. */
export function glideToward(from: PixelPoint, target: PixelPoint, step: number): PixelPoint {
  const dx = target.x - from.x;
  const dy = target.y - from.y;
  const distance = Math.hypot(dx, dy);
  if (distance <= step || distance > teleportDistancePx) return { x: target.x, y: target.y };
  return { x: from.x + (dx / distance) * step, y: from.y + (dy / distance) * step };
}

export function distancePx(a: PixelPoint, b: PixelPoint): number {
  return Math.hypot(b.x - a.x, b.y - a.y);
}

export interface SpriteFrame {
  frame: number;
  flipX: boolean;
}

const trainerFrames: Readonly<Record<Direction, { standing: number; even: number; odd: number }>> = {
  down: { standing: 0, even: 3, odd: 4 },
  up: { standing: 1, even: 5, odd: 6 },
  left: { standing: 2, even: 7, odd: 8 },
  right: { standing: 2, even: 7, odd: 8 },
};

function isEven(value: number): boolean {
  return ((value % 2) + 2) % 2 === 0;
}

export function trainerFrameFor(facing: Direction, walking: boolean, phase: number): SpriteFrame {
  const row = trainerFrames[facing];
  const frame = !walking ? row.standing : isEven(phase) ? row.even : row.odd;
  return { frame, flipX: facing === "right" };
}

const eightFrameBase: Readonly<Record<Direction, number>> = { up: 0, down: 2, left: 4, right: 6 };
const sixFrameBase: Readonly<Record<Direction, number>> = { up: 0, down: 2, left: 4, right: 4 };

export function followerFrameFor(facing: Direction, frameCount: number, phase: number): SpriteFrame {
  const r = isEven(phase) ? 0 : 1;
  if (frameCount >= 8) return { frame: (eightFrameBase[facing] + r) % frameCount, flipX: false };
  if (frameCount >= 6) return { frame: (sixFrameBase[facing] + r) % frameCount, flipX: facing === "right" };
  return { frame: r % Math.max(1, frameCount), flipX: facing === "right" };
}
