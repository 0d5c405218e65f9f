import { describe, expect, it } from "vitest";
import { MapBundle } from "../../src/contract";
import { evaluateStep, type StepDirection, type StepMap } from "../../src/map/movement";
import { mapBundle } from "../contract/fixtures";

// One cell per character: its tile kind and collision value.
const legend: Record<string, [string, number]> = {
  ".": ["normal", 0],
  "#": ["normal", 1],
  "2": ["normal", 2],
  w: ["water", 0],
  i: ["impassable_east", 0],
  v: ["jump_south", 1],
  ">": ["jump_east", 0],
  "<": ["jump_west", 0],
  "^": ["jump_north", 0],
};

type Connections = StepMap["connections"];
type Warps = StepMap["warps"];

function buildMap(rows: string[], warps: Warps = [], connections: Connections = []): StepMap {
  const cells = rows.map((row) => row.split(" ").map((c) => legend[c]!));
  return {
    width: cells[0]!.length,
    height: cells.length,
    tileKindGrid: cells.flat().map(([kind]) => kind),
    collisionGrid: cells.flat().map(([, collision]) => collision),
    warps,
    connections,
  };
}

const lockedWarp = { status: "locked", messageKey: "MAP_WARP_LOCKED_PHASE1" } as const;
const closedBoundary = { status: "closed_boundary", messageKey: "MAP_BOUNDARY_CLOSED_PHASE1" } as const;

//          x: 0 1 2 3 4 5
const town = buildMap(
  [
    ". w i . . .", // y 0
    ". # . # < .", // y 1
    ". v . > . .", // y 2
    ". . . . . 2", // y 3
    ". . v . . .", // y 4
  ],
  [
    { x: 1, y: 1, status: "open" },
    { x: 4, y: 2, ...lockedWarp },
    { x: 0, y: 3, status: "open" },
    { x: 0, y: 3, ...lockedWarp },
  ],
  [
    { direction: "right", ...closedBoundary },
    { direction: "right", status: "open" },
    { direction: "left", status: "open" },
  ],
);

const walked = (nextX: number, nextY: number, willTransferMap = false, jumpedLedge = false) => ({
  allowed: true,
  willTransferMap,
  nextX,
  nextY,
  jumpedLedge,
});
const refused = (reason: string, messageKey?: string) =>
  messageKey === undefined ? { allowed: false, reason } : { allowed: false, reason, messageKey };

describe("evaluateStep", () => {
  it.each<[string, StepMap, number, number, StepDirection, object]>([
    ["off the top with no up connection", town, 3, 0, "up", refused("out_of_bounds")],
    ["off the bottom with no down connection", town, 3, 4, "down", refused("out_of_bounds")],
    [
      "off the top through a closed boundary",
      { ...town, connections: [{ direction: "up", ...closedBoundary }] },
      3, 0, "up", refused("closed_boundary", "MAP_BOUNDARY_CLOSED_PHASE1"),
    ],
    [
      "off the top through an open connection",
      { ...town, connections: [{ direction: "up", status: "open" }] },
      3, 0, "up", walked(3, 0, true),
    ],
    ["off the right edge: the first right connection decides", town, 5, 2, "right", refused("closed_boundary", "MAP_BOUNDARY_CLOSED_PHASE1")],
    ["off the left edge through an open connection", town, 0, 4, "left", walked(0, 4, true)],
    ["onto an open warp whose collision blocks", town, 0, 1, "right", walked(1, 1, true)],
    ["onto a locked warp", town, 4, 3, "up", refused("locked_warp", "MAP_WARP_LOCKED_PHASE1")],
    ["onto a tile with two warps: the first decides", town, 0, 4, "up", walked(0, 3, true)],
    ["down over a blocked jump_south ledge", town, 1, 1, "down", walked(1, 3, false, true)],
    ["left onto a jump_south ledge", town, 2, 2, "left", refused("collision_blocked")],
    ["up onto a jump_south ledge", town, 1, 3, "up", refused("collision_blocked")],
    ["down over a jump_south ledge on the last row", town, 2, 3, "down", refused("out_of_bounds")],
    ["right over a ledge onto a locked warp tile", town, 2, 2, "right", walked(4, 2, false, true)],
    ["left over a ledge onto a blocked tile", town, 5, 1, "left", refused("collision_blocked")],
    ["onto a free tile", town, 2, 3, "right", walked(3, 3)],
    ["onto a blocked tile", town, 2, 1, "right", refused("collision_blocked")],
    ["onto a tile of collision 2", town, 4, 3, "right", refused("collision_blocked")],
    ["onto free water", town, 0, 0, "right", walked(1, 0)],
    ["onto a free impassable_east tile from the west", town, 1, 0, "right", walked(2, 0)],
    ["off a blocked tile onto a free one", town, 1, 1, "up", walked(1, 0)],
  ])("%s", (_name, map, x, y, direction, expected) => {
    expect(evaluateStep(map, x, y, direction)).toStrictEqual(expected);
  });

  it("reads missing collision cells as blocked and missing kinds as normal", () => {
    // Cells 0-3 have collisions, cells 0-1 have kinds; the map has 6 cells.
    const short = { ...buildMap([". . .", ". . ."]), collisionGrid: [0, 0, 0, 0], tileKindGrid: ["normal", "jump_east"] };
    expect(evaluateStep(short, 0, 0, "right")).toStrictEqual(walked(2, 0, false, true));
    expect(evaluateStep(short, 2, 1, "up")).toStrictEqual(walked(2, 0));
    expect(evaluateStep(short, 0, 0, "down")).toStrictEqual(walked(0, 1));
    expect(evaluateStep(short, 0, 1, "right")).toStrictEqual(refused("collision_blocked"));
    expect(evaluateStep(short, 1, 0, "down")).toStrictEqual(refused("collision_blocked"));
  });

  it("clamps the tile of a transfer to the map", () => {
    const open = buildMap([". .", ". ."], [], (["up", "down", "left", "right"] as const).map((direction) => ({ direction, status: "open" })));
    expect(evaluateStep(open, 1, 1, "down")).toStrictEqual(walked(1, 1, true));
    expect(evaluateStep(open, 1, 0, "right")).toStrictEqual(walked(1, 0, true));
    expect(evaluateStep(open, 0, 0, "up")).toStrictEqual(walked(0, 0, true));
  });

  it("reads a validated map bundle", () => {
    // 2 x 2: collision [0, 1 / 0, 0]; an open warp at (1, 1), a locked one at (0, 1); up is open, down closed.
    const bundle = MapBundle.parse(mapBundle());
    expect(evaluateStep(bundle, 0, 0, "right")).toStrictEqual(refused("collision_blocked"));
    expect(evaluateStep(bundle, 1, 0, "down")).toStrictEqual(walked(1, 1, true));
    expect(evaluateStep(bundle, 0, 0, "down")).toStrictEqual(refused("locked_warp", "MAP_WARP_LOCKED_PHASE1"));
    expect(evaluateStep(bundle, 1, 0, "up")).toStrictEqual(walked(1, 0, true));
    expect(evaluateStep(bundle, 1, 1, "down")).toStrictEqual(refused("closed_boundary", "MAP_BOUNDARY_CLOSED_PHASE1"));
  });

  it("lands every allowed step on the map, and every walk or jump on a free tile", () => {
    let seed = 12345;
    const random = () => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed / 2147483648;
    };
    const chars = Object.keys(legend);
    const directions: StepDirection[] = ["up", "down", "left", "right"];
    for (let round = 0; round < 200; round += 1) {
      const width = 1 + Math.floor(random() * 6);
      const height = 1 + Math.floor(random() * 6);
      const rows = Array.from({ length: height }, () =>
        Array.from({ length: width }, () => chars[Math.floor(random() * chars.length)]!).join(" "),
      );
      const warps: Warps = Array.from({ length: Math.floor(random() * 3) }, () => ({
        x: Math.floor(random() * width),
        y: Math.floor(random() * height),
        ...(random() < 0.5 ? { status: "open" as const } : lockedWarp),
      }));
      const connections: Connections = directions.flatMap((direction) =>
        random() < 0.5 ? [random() < 0.5 ? { direction, status: "open" as const } : { direction, ...closedBoundary }] : [],
      );
      const map = buildMap(rows, warps, connections);
      for (let y = 0; y < height; y += 1) {
        for (let x = 0; x < width; x += 1) {
          for (const direction of directions) {
            const step = evaluateStep(map, x, y, direction);
            if (!step.allowed) continue;
            expect(step.nextX >= 0 && step.nextX < width && step.nextY >= 0 && step.nextY < height).toBe(true);
            if (!step.willTransferMap) expect(map.collisionGrid[step.nextY * width + step.nextX]).toBe(0);
            expect(Math.abs(step.nextX - x) + Math.abs(step.nextY - y)).toBeLessThanOrEqual(step.jumpedLedge ? 2 : 1);
          }
        }
      }
    }
  });
});
