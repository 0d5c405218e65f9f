// The procedural colour tile drawn where no tile-set sheet is available.
import { tileSizePx } from "./overworldGeometry";

/** The part of a 2D context the tile painter uses. */
export type FallbackTileContext = Pick<CanvasRenderingContext2D, "fillStyle" | "strokeStyle" | "lineWidth" | "fillRect" | "strokeRect">;

function baseColour(kind: string, collision: number): string {
  if (kind === "water") return "#1d4ed8";
  if (kind === "tall_grass") return "#228b3b";
  if (kind.startsWith("jump_")) return "#a16207";
  if (kind === "warp") return "#7c2d12";
  return collision === 0 ? "#65a34e" : "#334155";
}

function fill(context: FallbackTileContext, colour: string, x: number, y: number, width: number, height: number): void {
  context.fillStyle = colour;
  context.fillRect(x, y, width, height);
}

/** Paints one 16 × 16 tile at (px, py): the border pattern, or the kind's colour and mark. */
export function drawFallbackTile(
  context: FallbackTileContext,
  px: number,
  py: number,
  kind: string,
  collision: number,
  border: boolean,
): void {
  if (border) {
    fill(context, "#14331f", px, py, tileSizePx, tileSizePx);
    fill(context, "#1e4d2e", px + 2, py + 2, 12, 12);
    return;
  }
  fill(context, baseColour(kind, collision), px, py, tileSizePx, tileSizePx);
  if (kind === "tall_grass") {
    fill(context, "#15803d", px + 3, py + 4, 2, 8);
    fill(context, "#15803d", px + 8, py + 3, 2, 9);
    fill(context, "#15803d", px + 12, py + 5, 2, 7);
  } else if (kind.startsWith("jump_")) {
    fill(context, "#fde047", px + 1, py + 12, 14, 3);
  } else if (kind === "warp") {
    context.strokeStyle = "#fed7aa";
    context.lineWidth = 1;
    // Half-pixel offsets keep the one-pixel outline inside the 12 × 12 square.
    context.strokeRect(px + 2.5, py + 2.5, 11, 11);
  }
}
