import { describe, expect, it } from "vitest";
import { computeFollowerPlacement, hasFollowerSprite } from "../../src/map/follower";

describe("hasFollowerSprite", () => {
  it.each<[unknown, boolean]>([
    [1, true],
    [25, true],
    [493, true],
    [0, false],
    [494, false],
    [649, false],
    [-1, false],
    [2.5, false],
    ["25", false],
    [Number.NaN, false],
    [null, false],
    [undefined, false],
  ])("answers %s for species %s", (speciesId, expected) => {
    expect(hasFollowerSprite(speciesId)).toBe(expected);
  });
});

describe("computeFollowerPlacement", () => {
  it("puts a follower with a sheet on the player's previous tile", () => {
    expect(computeFollowerPlacement(25, 4, 7, 5, 7, "right")).toEqual({ visible: true, x: 4, y: 7, facing: "right" });
  });

  it.each([494, 0])("hides the follower of species %s on the player's new tile", (speciesId) => {
    expect(computeFollowerPlacement(speciesId, 4, 7, 4, 9, "down")).toEqual({ visible: false, x: 4, y: 9, facing: "down" });
  });
});
