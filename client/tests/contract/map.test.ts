import { describe, expect, it } from "vitest";
import { MapBundle, MapConnection, MapWarp } from "../../src/contract";
import { mapBundle } from "./fixtures";
import { expectFirstIssue, expectValid, withMember } from "./support";

describe("MapWarp and MapConnection are chosen by status", () => {
  it.each<[string, typeof MapWarp | typeof MapConnection, unknown, boolean]>([
    ["open warp", MapWarp, { warpIndex: 0, x: 1, y: 2, status: "open", destMapId: "MAP_ROUTE1" }, true],
    ["locked warp", MapWarp, { warpIndex: 0, x: 1, y: 2, status: "locked", messageKey: "MAP_WARP_LOCKED_PHASE1" }, true],
    ["locked warp, other key", MapWarp, { warpIndex: 0, x: 1, y: 2, status: "locked", messageKey: "MAP_WARP_LOCKED" }, false],
    ["locked warp, no key", MapWarp, { warpIndex: 0, x: 1, y: 2, status: "locked" }, false],
    ["open warp to an unknown map", MapWarp, { warpIndex: 0, x: 1, y: 2, status: "open", destMapId: "MAP_CERULEAN_CITY" }, false],
    ["warp of unknown status", MapWarp, { warpIndex: 0, x: 1, y: 2, status: "hidden", destMapId: "MAP_ROUTE1" }, false],
    ["warp at a negative x", MapWarp, { warpIndex: 0, x: -1, y: 2, status: "open", destMapId: "MAP_ROUTE1" }, false],
    ["open connection, negative offset", MapConnection, { direction: "left", offset: -12, status: "open", targetMapId: "MAP_ROUTE2" }, true],
    [
      "closed boundary",
      MapConnection,
      { direction: "right", offset: 0, status: "closed_boundary", messageKey: "MAP_BOUNDARY_CLOSED_PHASE1" },
      true,
    ],
    [
      "closed boundary, the warp's key",
      MapConnection,
      { direction: "right", offset: 0, status: "closed_boundary", messageKey: "MAP_WARP_LOCKED_PHASE1" },
      false,
    ],
    ["connection with a fractional offset", MapConnection, { direction: "up", offset: 0.5, status: "open", targetMapId: "MAP_ROUTE2" }, false],
    ["connection in an unknown direction", MapConnection, { direction: "north", offset: 0, status: "open", targetMapId: "MAP_ROUTE2" }, false],
  ])("%s", (_label, record, input, ok) => {
    expect(record.check(input).ok).toBe(ok);
  });

  it("keeps only the members of the chosen variant", () => {
    const warp = { warpIndex: 3, x: 1, y: 2, status: "open", destMapId: "MAP_ROUTE1", messageKey: "MAP_WARP_LOCKED_PHASE1" };
    expect(expectValid(MapWarp.check(warp))).toEqual({ warpIndex: 3, x: 1, y: 2, status: "open", destMapId: "MAP_ROUTE1" });
  });
});

describe("MapBundle members", () => {
  it.each<[string, string, unknown, boolean]>([
    ["content hash of 8", "contentHash", "abcdef12", true],
    ["content hash of 7", "contentHash", "abcdef1", false],
    ["zero width", "width", 0, false],
    ["unknown region", "goldenRegion", "cerulean_city", false],
    ["layer type 3 in the grid", "layerTypeGrid", [0, 3], false],
    ["layer type as text", "borderLayerTypes", ["0"], false],
    ["negative metatile id", "metatileIdGrid", [-1], false],
    ["unknown tile kind", "tileKindGrid", ["lava"], false],
    ["unknown adjacent map", "adjacentOpenMapIds", ["MAP_CERULEAN_CITY"], false],
    // Grid lengths are not the contract's concern; missing cells are read by the map code.
    ["grid shorter than the map", "collisionGrid", [0], true],
    ["empty grid", "tileKindGrid", [], true],
  ])("%s", (_label, member, value, ok) => {
    expect(MapBundle.check(withMember(mapBundle(), [], member, value)).ok).toBe(ok);
  });

  it("names the failing cell of a grid", () => {
    const issue = expectFirstIssue(MapBundle.check(withMember(mapBundle(), [], "layerTypeGrid", [0, 1, 7, 2])));
    expect(issue.path).toEqual(["layerTypeGrid", 2]);
  });

  it("needs both names of the map", () => {
    const issue = expectFirstIssue(MapBundle.check(withMember(mapBundle(), [], "name", { "zh-Hans": "真新镇" })));
    expect(issue.path).toEqual(["name", "en"]);
  });
});
