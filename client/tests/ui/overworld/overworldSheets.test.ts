import { describe, expect, it } from "vitest";
import { cutBubbleText } from "../../../src/ui/overworld/chatBubble";
import { chooseContextAction } from "../../../src/ui/overworld/contextAction";
import {
  followerFrameLayout,
  followerSheetPath,
  isSafeSheetSlug,
  playerSheetSlug,
  trainerFrameWidth,
  trainerSheetPath,
} from "../../../src/ui/overworld/overworldSheets";
import { bundleFromRows } from "./fixtures";

describe("sheets", () => {
  it("cuts trainer frames 16 wide, the item ball at its full width", () => {
    const rows: [string, number, number][] = [
      ["youngster", 144, 16],
      ["youngster", 16, 16],
      ["youngster", 100, 16], // round(100 / 16) = 6 frames → ⌊100 / 6⌋ = 16
      ["big_man", 54, 18], // round(54 / 16) = 3 frames of 18
      ["big_man", 170, 16], // 11 frames would be 15 wide: never under 16
      ["tiny", 10, 10],
      ["poke_ball", 32, 32],
      ["poke_ball", 14, 14],
    ];
    for (const [slug, width, frameWidth] of rows) expect(trainerFrameWidth(slug, width)).toBe(frameWidth);
  });

  it("finds the sheets of players, NPCs, the item ball and followers", () => {
    expect(playerSheetSlug("leaf_female")).toBe("player_green");
    expect(playerSheetSlug("red_male")).toBe("player_red");
    expect(trainerSheetPath("poke_ball")).toBe("icons/items/poke_ball.webp");
    expect(trainerSheetPath("prof_oak")).toBe("sprites/overworld/kanto/prof_oak.webp");
    expect(followerSheetPath(6, true)).toBe("sprites/follower/6_shiny.webp");
    expect(followerFrameLayout(256, 32)).toEqual({ frameSize: 32, frameCount: 8 });
    expect(followerFrameLayout(20, 64)).toEqual({ frameSize: 20, frameCount: 1 });
  });

  it("uses only server slugs of lower-case letters, digits and underscores", () => {
    for (const slug of ["prof_oak", "npc_01"]) expect(isSafeSheetSlug(slug)).toBe(true);
    for (const slug of ["", "../secret", "Oak", "a/b", "a.b", "oak%2f", "a b"]) expect(isSafeSheetSlug(slug)).toBe(false);
  });
});

describe("chat bubbles", () => {
  it("shows at most 26 characters counted by code point, then …", () => {
    const thirty = "一二三四五六七八九十".repeat(3);
    expect(cutBubbleText(thirty)).toBe(`${thirty.slice(0, 26)}…`);
    expect(cutBubbleText(thirty.slice(0, 26))).toBe(thirty.slice(0, 26));
    const emoji = "😀".repeat(27);
    expect(cutBubbleText(emoji)).toBe(`${"😀".repeat(26)}…`);
  });
});

describe("the A action", () => {
  const npc = (localIndex: number, x: number, y: number) => ({
    localIndex,
    graphicsSlug: "old_man",
    x,
    y,
    facing: "down" as const,
    isInteractableStarterOak: false,
    roleKind: "villager" as const,
  });

  it("always asks for the starter in the professor's lab", () => {
    const lab = bundleFromRows(["....."], { mapId: "MAP_PALLET_TOWN_PROFESSOR_OAKS_LAB", npcs: [npc(0, 1, 0)] });
    expect(chooseContextAction(lab, 1, 0)).toEqual({ kind: "oak_starter" });
  });

  it("talks to the nearest NPC within two tiles, the first on a tie", () => {
    const town = bundleFromRows([".........", "........."], { npcs: [npc(3, 0, 0), npc(4, 2, 0), npc(5, 4, 1)] });
    expect(chooseContextAction(town, 1, 0)).toEqual({ kind: "npc", localIndex: 3 });
    expect(chooseContextAction(town, 4, 0)).toEqual({ kind: "npc", localIndex: 5 });
    expect(chooseContextAction(town, 6, 1)).toEqual({ kind: "npc", localIndex: 5 });
    expect(chooseContextAction(town, 8, 1)).toEqual({ kind: "none" });
  });

  it("opens the PC within three tiles in a Pokémon Center", () => {
    const rows = ["p.....", "......"];
    const centre = bundleFromRows(rows, { mapId: "MAP_VIRIDIAN_CITY_POKEMON_CENTER_1F" });
    expect(chooseContextAction(centre, 2, 1)).toEqual({ kind: "pc" });
    expect(chooseContextAction(centre, 3, 1)).toEqual({ kind: "none" });
    expect(chooseContextAction(bundleFromRows(rows, { mapId: "MAP_VIRIDIAN_CITY_MART" }), 1, 0)).toEqual({ kind: "none" });
  });
});
