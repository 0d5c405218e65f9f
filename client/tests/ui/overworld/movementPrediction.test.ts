import { describe, expect, it } from "vitest";
import { LocalMovementPredictor, pendingStepLifetimeMs } from "../../../src/ui/overworld/movementPrediction";
import { bundleFromRows, roomPlayer } from "./fixtures";

//                           x: 0123456
const field = bundleFromRows([".......", // y 0
                              ".......", // y 1
                              "...#...", // y 2
                              ".......", // y 3
                              "...v...", // y 4
                              "......."]);

function predictorAt(x: number, y: number, stepSeq = 0): LocalMovementPredictor {
  const predictor = new LocalMovementPredictor();
  predictor.resetFrom(field.mapId, roomPlayer({ x, y, stepSeq, followerX: x, followerY: y - 1 }));
  return predictor;
}

/** Steps locally and records the step as sent with the given sequence number. */
function send(predictor: LocalMovementPredictor, seq: number, direction: "up" | "down" | "left" | "right", atMs = 0) {
  const step = predictor.step(field, direction, 25);
  predictor.recordSent(seq, direction, atMs);
  return step;
}

describe("LocalMovementPredictor", () => {
  it("moves at once on an allowed step, two tiles over a ledge, with the follower on the tile left behind", () => {
    const predictor = predictorAt(3, 3);
    expect(send(predictor, 1, "down")).toMatchObject({ moved: true, followerVisible: true });
    expect(predictor.tile).toMatchObject({ x: 3, y: 5, facing: "down", followerX: 3, followerY: 3, followerFacing: "down" });
    expect(predictor.pendingSeqs).toEqual([1]);
  });

  it("faces a wall without moving", () => {
    const predictor = predictorAt(3, 3);
    expect(send(predictor, 1, "up").moved).toBe(false);
    expect(predictor.tile).toMatchObject({ x: 3, y: 3, facing: "up" });
  });

  it("after a refusal with two later pending steps, ends on the server's tile with those steps replayed", () => {
    const predictor = predictorAt(1, 1);
    send(predictor, 1, "right"); // (2, 1), refused by the server
    send(predictor, 2, "right"); // (3, 1)
    send(predictor, 3, "down"); // (3, 2) is a wall: stays on (3, 1), facing down
    expect(predictor.tile).toMatchObject({ x: 3, y: 1, facing: "down" });

    predictor.applyRejection(field, rejection(1, 1, 1, "left"), 25);
    // Replayed from (1, 1): right to (2, 1), then down to (2, 2).
    expect(predictor.tile).toMatchObject({ x: 2, y: 2, facing: "down", followerX: 2, followerY: 1 });
    expect(predictor.pendingSeqs).toEqual([2, 3]);
  });

  it("after a refusal with nothing left to replay, the follower goes back to the server's tile too", () => {
    const predictor = predictorAt(1, 1);
    send(predictor, 1, "right");
    expect(predictor.tile).toMatchObject({ x: 2, followerX: 1, followerY: 1 });
    predictor.applyRejection(field, rejection(1, 1, 1, "down"), 25, { followerX: 1, followerY: 0, followerFacing: "down" });
    expect(predictor.tile).toMatchObject({ x: 1, y: 1, facing: "down", followerX: 1, followerY: 0, followerFacing: "down" });
  });

  it("drops the steps the room state acknowledged and keeps its own tile while steps are pending", () => {
    const predictor = predictorAt(1, 1);
    send(predictor, 1, "right");
    send(predictor, 2, "right");
    // The room state has seen step 1 only: the prediction stays ahead.
    expect(predictor.reconcile(roomPlayer({ x: 2, y: 1, stepSeq: 1 }), 10)).toBe(false);
    expect(predictor.pendingSeqs).toEqual([2]);
    expect(predictor.tile).toMatchObject({ x: 3, y: 1 });
    expect(predictor.reconcile(roomPlayer({ x: 3, y: 1, stepSeq: 2 }), 20)).toBe(false);
    expect(predictor.pendingSeqs).toEqual([]);
  });

  it("with nothing pending adopts a server move within the map", () => {
    const predictor = predictorAt(1, 1, 4);
    const moved = roomPlayer({ x: 5, y: 0, facing: "left", stepSeq: 4, followerX: 6, followerY: 0, followerFacing: "left" });
    expect(predictor.reconcile(moved, 0)).toBe(true);
    expect(predictor.tile).toEqual({ mapId: field.mapId, x: 5, y: 0, facing: "left", followerX: 6, followerY: 0, followerFacing: "left" });
    expect(predictor.reconcile(moved, 0)).toBe(false);
  });

  it("takes a step the server never answered as lost, so the server's tile wins again", () => {
    const predictor = predictorAt(1, 1);
    send(predictor, 1, "right", 1000);
    const unmoved = roomPlayer({ x: 1, y: 1, stepSeq: 0 });
    expect(predictor.reconcile(unmoved, 1000 + pendingStepLifetimeMs - 1)).toBe(false);
    expect(predictor.reconcile(unmoved, 1000 + pendingStepLifetimeMs)).toBe(true);
    expect(predictor.tile).toMatchObject({ x: 1, y: 1 });
  });
});

function rejection(seq: number, x: number, y: number, facing: "up" | "down" | "left" | "right") {
  return { seq, reason: "collision_blocked", messageKey: undefined, authoritativeX: x, authoritativeY: y, authoritativeFacing: facing };
}
