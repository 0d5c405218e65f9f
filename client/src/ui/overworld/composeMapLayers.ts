// Paints a map bundle into two still pictures: the ground under the characters
// and the canopy over them, with a frame of border metatiles around the map.
import { LayerType, type MapBundle } from "../../contract";
import { drawFallbackTile } from "./fallbackTile";
import { borderColumns, borderRows, tileSizePx } from "./overworldGeometry";
import { loadAssetImage } from "./overworldImages";

export interface ComposedMapLayers {
  groundCanvas: HTMLCanvasElement;
  canopyCanvas: HTMLCanvasElement;
  totalCols: number;
  totalRows: number;
}

/** What composition needs from the page; tests put fakes in. */
export interface ComposeEnvironment {
  loadImage: (path: string) => Promise<HTMLImageElement | null>;
  createCanvas: (width: number, height: number) => HTMLCanvasElement;
}

const metatilesPerRow = 16;

function createPageCanvas(width: number, height: number): HTMLCanvasElement {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

const pageEnvironment: ComposeEnvironment = { loadImage: loadAssetImage, createCanvas: createPageCanvas };

export function metatileSheetPaths(tilesetPairSlug: string): { bottom: string; top: string } {
  return {
    bottom: `maps/kanto/${tilesetPairSlug}_bottom.webp`,
    top: `maps/kanto/${tilesetPairSlug}_top.webp`,
  };
}

/** The remainder of a floor division: 0 to size − 1, also for negative values. */
function wrap(value: number, size: number): number {
  return ((value % size) + size) % size;
}

interface CellArt {
  metatile: number;
  layerType: number;
  kind: string;
  collision: number;
  border: boolean;
}

function cellArt(bundle: MapBundle, x: number, y: number, bw: number, bh: number): CellArt {
  if (x >= 0 && x < bundle.width && y >= 0 && y < bundle.height) {
    const i = y * bundle.width + x;
    return {
      metatile: bundle.metatileIdGrid[i] ?? 0,
      layerType: bundle.layerTypeGrid[i] ?? LayerType.NORMAL,
      kind: bundle.tileKindGrid[i] ?? "normal",
      collision: bundle.collisionGrid[i] ?? 1,
      border: false,
    };
  }
  const j = wrap(y, bh) * bw + wrap(x, bw);
  return {
    metatile: bundle.borderMetatileIds[j] ?? 0,
    layerType: bundle.borderLayerTypes[j] ?? LayerType.NORMAL,
    kind: "normal",
    collision: 1,
    border: true,
  };
}

/** The source rectangle of a metatile in its sheet, or null when the sheet has no such cell. */
function metatileSource(sheet: HTMLImageElement, metatile: number): { sx: number; sy: number } | null {
  const sx = (metatile % metatilesPerRow) * tileSizePx;
  const sy = Math.floor(metatile / metatilesPerRow) * tileSizePx;
  const width = sheet.naturalWidth || sheet.width;
  const height = sheet.naturalHeight || sheet.height;
  if (!Number.isInteger(metatile) || metatile < 0 || sx + tileSizePx > width || sy + tileSizePx > height) return null;
  return { sx, sy };
}

function copyMetatile(context: CanvasRenderingContext2D, sheet: HTMLImageElement, metatile: number, px: number, py: number): boolean {
  const source = metatileSource(sheet, metatile);
  if (source === null) return false;
  context.drawImage(sheet, source.sx, source.sy, tileSizePx, tileSizePx, px, py, tileSizePx, tileSizePx);
  return true;
}

export async function composeMapLayers(bundle: MapBundle, environment: ComposeEnvironment = pageEnvironment): Promise<ComposedMapLayers> {
  const paths = metatileSheetPaths(bundle.tilesetPairSlug);
  const [bottomSheet, topSheet] = await Promise.all([environment.loadImage(paths.bottom), environment.loadImage(paths.top)]);
  const totalCols = bundle.width + borderColumns * 2;
  const totalRows = bundle.height + borderRows * 2;
  const groundCanvas = environment.createCanvas(totalCols * tileSizePx, totalRows * tileSizePx);
  const canopyCanvas = environment.createCanvas(totalCols * tileSizePx, totalRows * tileSizePx);
  const layers = { groundCanvas, canopyCanvas, totalCols, totalRows };
  const ground = groundCanvas.getContext("2d");
  const canopy = canopyCanvas.getContext("2d");
  if (ground === null || canopy === null) return layers;
  ground.imageSmoothingEnabled = false;
  canopy.imageSmoothingEnabled = false;

  const bw = Math.max(1, bundle.borderWidth);
  const bh = Math.max(1, bundle.borderHeight);
  for (let y = -borderRows; y < bundle.height + borderRows; y += 1) {
    for (let x = -borderColumns; x < bundle.width + borderColumns; x += 1) {
      const px = (x + borderColumns) * tileSizePx;
      const py = (y + borderRows) * tileSizePx;
      const cell = cellArt(bundle, x, y, bw, bh);
      // A metatile past the end of the bottom sheet gets the colour tile instead of a hole.
      if (bottomSheet === null || !copyMetatile(ground, bottomSheet, cell.metatile, px, py)) {
        drawFallbackTile(ground, px, py, cell.kind, cell.collision, cell.border);
        continue;
      }
      if (topSheet !== null) copyMetatile(cell.layerType === LayerType.COVERED ? ground : canopy, topSheet, cell.metatile, px, py);
    }
  }
  return layers;
}
