import { describe, expect, it } from "vitest";
import type { Direction } from "../../../src/contract";
import { planHeldStep, type HeldStepInput } from "../../../src/ui/overworld/heldStepInput";
import { followerFrameFor, glideStepPx, glideToward, tileAnchor, trainerFrameFor } from "../../../src/ui/overworld/overworldGeometry";

const none = { up: false, down: false, left: false, right: false };

function input(change: Partial<HeldStepInput> = {}): HeldStepInput {
  return { keys: none, virtualDirection: null, virtualRun: false, autoSprint: false, ...change };
}

/** The frame times (every 16 ms for a second) at which a held direction takes a step. */
function stepTimes(held: HeldStepInput, allowRunning: boolean): number[] {
  const times: number[] = [];
  let nextAt = 0;
  for (let time = 0; time <= 1000; time += 16) {
    const planned = planHeldStep(held, allowRunning, time, nextAt);
    if (planned === null) continue;
    times.push(time);
    nextAt = planned.nextInputAtMs;
  }
  return times;
}

describe("held step input", () => {
  it("steps every 240 ms walking and every 135 ms running, and indoors auto-sprint does nothing", () => {
    const right = { ...none, right: true };
    expect(stepTimes(input({ keys: right }), true)).toEqual([0, 240, 480, 720, 960]);
    expect(stepTimes(input({ keys: right, autoSprint: true }), true)).toEqual([0, 144, 288, 432, 576, 720, 864]);
    expect(stepTimes(input({ keys: right, autoSprint: true }), false)).toEqual([0, 240, 480, 720, 960]);
    expect(planHeldStep(input({ keys: right, virtualRun: true }), true, 0, 0)?.running).toBe(true);
  });

  it("takes the pad over the keys, then up, down, left, right in that order", () => {
    const all = { up: true, down: true, left: true, right: true };
    expect(planHeldStep(input({ keys: all, virtualDirection: "left" }), true, 0, 0)?.direction).toBe("left");
    const cases: [Partial<typeof none>, Direction][] = [
      [{ up: true, right: true }, "up"],
      [{ down: true, left: true }, "down"],
      [{ left: true, right: true }, "left"],
    ];
    for (const [keys, expected] of cases) expect(planHeldStep(input({ keys: { ...none, ...keys } }), true, 0, 0)?.direction).toBe(expected);
    expect(planHeldStep(input(), true, 0, 0)).toBeNull();
  });
});

describe("sprite glide", () => {
  it("anchors a tile at its horizontal centre on its bottom edge, inside the border", () => {
    expect(tileAnchor(0, 0)).toEqual({ x: 200, y: 160 });
    expect(tileAnchor(-1, 2)).toEqual({ x: 184, y: 192 });
  });

  it("glides 15 % faster than the cadence, snaps when close and jumps past four tiles", () => {
    expect(glideStepPx(false, 240)).toBeCloseTo(16 * 1.15);
    expect(glideStepPx(true, 135)).toBeCloseTo(16 * 1.15);
    const from = tileAnchor(0, 0);
    const oneTile = tileAnchor(1, 0);
    expect(glideToward(from, oneTile, 4)).toEqual({ x: from.x + 4, y: from.y });
    expect(glideToward({ x: oneTile.x - 3, y: oneTile.y }, oneTile, 4)).toEqual(oneTile);
    const farAway = tileAnchor(5, 0);
    expect(glideToward(from, farAway, 4)).toEqual(farAway);
    const fourTiles = tileAnchor(4, 0);
    expect(glideToward(from, fourTiles, 4)).toEqual({ x: from.x + 4, y: from.y });
  });

  it("a walk of one tile at 60 frames per second arrives within the cadence", () => {
    let at = tileAnchor(0, 0);
    const target = tileAnchor(0, 1);
    let elapsed = 0;
    while (at.y !== target.y) {
      at = glideToward(at, target, glideStepPx(false, 1000 / 60));
      elapsed += 1000 / 60;
    }
    expect(elapsed).toBeLessThanOrEqual(240);
  });
});

describe("sprite frames", () => {
  it("picks trainer frames by facing, walking and phase parity", () => {
    const rows: [Direction, boolean, number, number, boolean][] = [
      ["down", false, 1, 0, false],
      ["down", true, 2, 3, false],
      ["down", true, 3, 4, false],
      ["up", false, 0, 1, false],
      ["up", true, 0, 5, false],
      ["up", true, 1, 6, false],
      ["left", true, 0, 7, false],
      ["left", true, -1, 8, false],
      ["right", false, 0, 2, true],
      ["right", true, 5, 8, true],
    ];
    for (const [facing, walking, phase, frame, flipX] of rows) expect(trainerFrameFor(facing, walking, phase)).toEqual({ frame, flipX });
  });

  it("picks follower frames for eight, six and fewer frames", () => {
    const rows: [Direction, number, number, number, boolean][] = [
      ["up", 8, 0, 0, false],
      ["down", 8, 1, 3, false],
      ["right", 8, 1, 7, false],
      ["left", 6, 1, 5, false],
      ["right", 6, 0, 4, true],
      ["down", 2, 3, 1, false],
      ["right", 1, 1, 0, true],
      ["down", 0, 1, 0, false],
    ];
    for (const [facing, count, phase, frame, flipX] of rows) expect(followerFrameFor(facing, count, phase)).toEqual({ frame, flipX });
  });
});
