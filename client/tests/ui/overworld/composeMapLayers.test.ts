import { describe, expect, it } from "vitest";
import { LayerType } from "../../../src/contract";
import { composeMapLayers, type ComposeEnvironment } from "../../../src/ui/overworld/composeMapLayers";
import { drawFallbackTile } from "../../../src/ui/overworld/fallbackTile";
import { bundleFromRows } from "./fixtures";

type Paint =
  | { op: "fill"; colour: string; x: number; y: number; w: number; h: number }
  | { op: "stroke"; colour: string; x: number; y: number; w: number; h: number }
  | { op: "draw"; sheet: string; sx: number; sy: number; dx: number; dy: number };

/** A canvas whose 2D context records what is painted on it. */
function recordingCanvas(width: number, height: number) {
  const paints: Paint[] = [];
  const context = {
    fillStyle: "",
    strokeStyle: "",
    lineWidth: 1,
    imageSmoothingEnabled: true,
    fillRect(x: number, y: number, w: number, h: number) {
      paints.push({ op: "fill", colour: this.fillStyle, x, y, w, h });
    },
    strokeRect(x: number, y: number, w: number, h: number) {
      paints.push({ op: "stroke", colour: this.strokeStyle, x, y, w, h });
    },
    drawImage(sheet: { name: string }, sx: number, sy: number, _sw: number, _sh: number, dx: number, dy: number) {
      paints.push({ op: "draw", sheet: sheet.name, sx, sy, dx, dy });
    },
  };
  return { width, height, paints, context, getContext: () => context };
}

type RecordingCanvas = ReturnType<typeof recordingCanvas>;

function sheet(name: string, rows = 16) {
  return { name, naturalWidth: 256, naturalHeight: rows * 16, width: 256, height: rows * 16 } as unknown as HTMLImageElement;
}

function environment(sheets: { bottom?: HTMLImageElement; top?: HTMLImageElement }) {
  const canvases: RecordingCanvas[] = [];
  const requested: string[] = [];
  const env: ComposeEnvironment = {
    loadImage: async (path) => {
      requested.push(path);
      return (path.endsWith("_bottom.webp") ? sheets.bottom : sheets.top) ?? null;
    },
    createCanvas: (width, height) => {
      const canvas = recordingCanvas(width, height);
      canvases.push(canvas);
      return canvas as unknown as HTMLCanvasElement;
    },
  };
  return { env, canvases, requested };
}

/** The paints that land on the 16 × 16 cell at pixel (px, py). */
function paintsAt(canvas: RecordingCanvas, px: number, py: number): Paint[] {
  return canvas.paints.filter((paint) =>
    paint.op === "draw" ? paint.dx === px && paint.dy === py : paint.x >= px && paint.x < px + 16 && paint.y >= py && paint.y < py + 16,
  );
}

function metatileAt(canvas: RecordingCanvas, px: number, py: number, sheetName: string): number | undefined {
  const drawn = paintsAt(canvas, px, py).find((paint) => paint.op === "draw" && paint.sheet === sheetName);
  return drawn?.op === "draw" ? (drawn.sy / 16) * 16 + drawn.sx / 16 : undefined;
}

describe("composeMapLayers", () => {
  it("frames a 24 × 20 map with 12 columns and 9 rows of border, map cell (0, 0) at pixel (192, 144)", async () => {
    const bundle = bundleFromRows(Array.from({ length: 20 }, () => ".".repeat(24)));
    const { env, canvases, requested } = environment({ bottom: sheet("bottom", 64), top: sheet("top", 64) });
    const layers = await composeMapLayers(bundle, env);
    expect([layers.totalCols, layers.totalRows]).toEqual([48, 38]);
    expect(canvases.map((canvas) => [canvas.width, canvas.height])).toEqual([
      [768, 608],
      [768, 608],
    ]);
    expect(requested).toEqual(["maps/kanto/general__route1_bottom.webp", "maps/kanto/general__route1_top.webp"]);
    const [ground] = canvases;
    expect(metatileAt(ground!, 192, 144, "bottom")).toBe(bundle.metatileIdGrid[0]);
    // Every one of the 48 × 38 cells gets its bottom metatile, smoothing off.
    expect(ground!.paints.filter((paint) => paint.op === "draw" && paint.sheet === "bottom")).toHaveLength(48 * 38);
    expect(ground!.context.imageSmoothingEnabled).toBe(false);
  });

  it("repeats the border block from the map's origin, right also left of and above it", async () => {
    const bundle = bundleFromRows(["...", "..."], { borderMetatileIds: [40, 41, 42, 43] });
    const { env, canvases } = environment({ bottom: sheet("bottom") });
    await composeMapLayers(bundle, env);
    const ground = canvases[0]!;
    const cell = (x: number, y: number) => metatileAt(ground, (x + 12) * 16, (y + 9) * 16, "bottom");
    expect(cell(-1, 0)).toBe(41);
    expect(cell(0, -1)).toBe(42);
    expect(cell(-1, -1)).toBe(43);
    expect(cell(-12, -9)).toBe(42);
    expect(cell(3, 0)).toBe(41);
    expect(cell(0, 2)).toBe(40);
  });

  it("puts a COVERED cell's top layer on the ground and NORMAL or SPLIT on the canopy", async () => {
    const bundle = bundleFromRows(["..."], { layerTypeGrid: [LayerType.NORMAL, LayerType.COVERED, LayerType.SPLIT] });
    const { env, canvases } = environment({ bottom: sheet("bottom"), top: sheet("top") });
    await composeMapLayers(bundle, env);
    const [ground, canopy] = canvases;
    const at = (x: number) => [(x + 12) * 16, 9 * 16] as const;
    expect(metatileAt(ground!, ...at(1), "top")).toBe(17);
    expect(metatileAt(canopy!, ...at(1), "top")).toBeUndefined();
    for (const x of [0, 2]) {
      expect(metatileAt(ground!, ...at(x), "top")).toBeUndefined();
      expect(metatileAt(canopy!, ...at(x), "top")).toBe(16 + x);
    }
  });

  it("takes the defaults for missing grid entries", async () => {
    const bundle = bundleFromRows(["..", ".."], { metatileIdGrid: [5], layerTypeGrid: [], collisionGrid: [0], tileKindGrid: [] });
    const loaded = environment({ bottom: sheet("bottom"), top: sheet("top") });
    await composeMapLayers(bundle, loaded.env);
    // Metatile 0 and layer type NORMAL where the grids end.
    expect(metatileAt(loaded.canvases[0]!, 13 * 16, 9 * 16, "bottom")).toBe(0);
    expect(metatileAt(loaded.canvases[1]!, 13 * 16, 9 * 16, "top")).toBe(0);

    const fallback = environment({});
    await composeMapLayers(bundle, fallback.env);
    const fills = (x: number, y: number) =>
      paintsAt(fallback.canvases[0]!, (x + 12) * 16, (y + 9) * 16).map((paint) => (paint.op === "fill" ? paint.colour : paint.op));
    // No collision entry counts as blocked; no kind entry is `normal`.
    expect(fills(0, 0)).toEqual(["#65a34e"]);
    expect(fills(1, 0)).toEqual(["#334155"]);
  });

  it("draws colour tiles without the bottom sheet and leaves the canopy empty, even with a top sheet", async () => {
    const bundle = bundleFromRows([".#g", "vwW"]);
    const { env, canvases } = environment({ top: sheet("top") });
    await composeMapLayers(bundle, env);
    const [ground, canopy] = canvases;
    expect(canopy!.paints).toEqual([]);
    expect(ground!.paints.some((paint) => paint.op === "draw")).toBe(false);
    const colours = (x: number, y: number) =>
      paintsAt(ground!, (x + 12) * 16, (y + 9) * 16).map((paint) => (paint.op === "draw" ? "draw" : `${paint.op} ${paint.colour}`));
    expect(colours(0, 0)).toEqual(["fill #65a34e"]);
    expect(colours(1, 0)).toEqual(["fill #334155"]);
    expect(colours(2, 0)).toEqual(["fill #228b3b", "fill #15803d", "fill #15803d", "fill #15803d"]);
    expect(colours(0, 1)).toEqual(["fill #a16207", "fill #fde047"]);
    expect(colours(1, 1)).toEqual(["fill #1d4ed8"]);
    expect(colours(2, 1)).toEqual(["fill #7c2d12", "stroke #fed7aa"]);
    for (const [x, y] of [[-1, 0], [3, 1], [0, -9], [-12, 10]] as const) {
      expect(colours(x, y)).toEqual(["fill #14331f", "fill #1e4d2e"]);
    }
  });

  it("draws a colour tile where the metatile id is past the end of its sheet", async () => {
    const bundle = bundleFromRows(["..", ".."], { metatileIdGrid: [3, 16 * 4, 16 * 4 - 1, 900] });
    const { env, canvases } = environment({ bottom: sheet("bottom", 4), top: sheet("top", 4) });
    await composeMapLayers(bundle, env);
    const [ground, canopy] = canvases;
    const at = (x: number, y: number) => [(x + 12) * 16, (y + 9) * 16] as const;
    expect(metatileAt(ground!, ...at(0, 0), "bottom")).toBe(3);
    expect(metatileAt(ground!, ...at(0, 1), "bottom")).toBe(63);
    for (const cell of [at(1, 0), at(1, 1)] as const) {
      expect(paintsAt(ground!, ...cell).map((paint) => paint.op)).toEqual(["fill"]);
      expect(paintsAt(canopy!, ...cell)).toEqual([]);
    }
  });
});

describe("drawFallbackTile", () => {
  it("marks the three blades, the ledge bar and the warp outline at their offsets", () => {
    const canvas = recordingCanvas(16, 16);
    drawFallbackTile(canvas.context, 32, 48, "tall_grass", 0, false);
    drawFallbackTile(canvas.context, 32, 48, "jump_east", 1, false);
    drawFallbackTile(canvas.context, 32, 48, "warp", 0, false);
    drawFallbackTile(canvas.context, 32, 48, "water", 0, true);
    expect(canvas.paints).toEqual([
      { op: "fill", colour: "#228b3b", x: 32, y: 48, w: 16, h: 16 },
      { op: "fill", colour: "#15803d", x: 35, y: 52, w: 2, h: 8 },
      { op: "fill", colour: "#15803d", x: 40, y: 51, w: 2, h: 9 },
      { op: "fill", colour: "#15803d", x: 44, y: 53, w: 2, h: 7 },
      { op: "fill", colour: "#a16207", x: 32, y: 48, w: 16, h: 16 },
      { op: "fill", colour: "#fde047", x: 33, y: 60, w: 14, h: 3 },
      { op: "fill", colour: "#7c2d12", x: 32, y: 48, w: 16, h: 16 },
      // A one-pixel line on half pixels covers exactly the 12 × 12 square at (+2, +2).
      { op: "stroke", colour: "#fed7aa", x: 34.5, y: 50.5, w: 11, h: 11 },
      { op: "fill", colour: "#14331f", x: 32, y: 48, w: 16, h: 16 },
      { op: "fill", colour: "#1e4d2e", x: 34, y: 50, w: 12, h: 12 },
    ]);
  });
});
