import { describe, expect, it } from "vitest";
import { dexListSpecies, filterDexList, progressOf } from "../../../src/ui/pokedex/pokedexList";
import { genderRatioText, statBarPercent } from "../../../src/ui/pokedex/speciesDetailText";
import { parseFavoriteField } from "../../../src/ui/trainerCard/favoriteSpecies";
import { entry } from "./fixtures";

const none = new Map();
const ids = (result: { rows: readonly { id: number }[] }) => result.rows.map((row) => row.id);

describe("species list filters", () => {
  it("searches the id without leading zeros and the names whatever their case", () => {
    const byNumber = filterDexList(dexListSpecies, none, { generation: 0, progress: "all", search: " 25 " });
    expect(ids(byNumber).slice(0, 13)).toEqual([25, 125, 225, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259]);
    expect(ids(byNumber)).toContain(325);
    expect(filterDexList(dexListSpecies, none, { generation: 0, progress: "all", search: "001" }).matchCount).toBe(0);
    expect(ids(filterDexList(dexListSpecies, none, { generation: 0, progress: "all", search: "PIKA" }))).toEqual([25]);
    expect(ids(filterDexList(dexListSpecies, none, { generation: 0, progress: "all", search: "皮卡丘" }))).toEqual([25]);
  });

  it("caps the list at 200 rows and counts every match", () => {
    const all = filterDexList(dexListSpecies, none, { generation: 0, progress: "all", search: "" });
    expect(all.rows).toHaveLength(200);
    expect(all.matchCount).toBe(649);
    const gen5 = filterDexList(dexListSpecies, none, { generation: 5, progress: "all", search: "" });
    expect(gen5.matchCount).toBe(156);
    expect([gen5.rows[0]?.id, gen5.rows.at(-1)?.id]).toEqual([494, 649]);
  });

  it("admits by progress, and an entry without a real caught time counts as seen", () => {
    const entries = new Map([
      [1, entry(1, "2026-05-01T10:00:00.000Z")],
      [4, entry(4, null)],
      [7, entry(7, "")],
    ]);
    const pick = (progress: "caught" | "seen" | "unseen") =>
      ids(filterDexList(dexListSpecies, entries, { generation: 1, progress, search: "" }));
    expect(pick("caught")).toEqual([1]);
    expect(pick("seen")).toEqual([4, 7]);
    expect(pick("unseen")).toHaveLength(148);
    expect(pick("unseen")).not.toContain(7);
    expect(progressOf(entries.get(7))).toBe("seen");
  });
});

describe("detail texts", () => {
  it.each([
    [-1, "无性别"],
    [0, "♂ 100% / ♀ 0%"],
    [1, "♂ 87.5% / ♀ 12.5%"],
    [4, "♂ 50% / ♀ 50%"],
    [8, "♂ 0% / ♀ 100%"],
  ])("gender rate %i reads %s", (rate, text) => {
    expect(genderRatioText(rate)).toBe(text);
  });

  it("draws bars as the value over 200, at most full", () => {
    expect([statBarPercent(255), statBarPercent(100), statBarPercent(1)]).toEqual([100, 50, 1]);
  });
});

describe("favourite field", () => {
  it.each([
    ["", false, { ok: true, value: null }],
    ["  ", false, { ok: true, value: null }],
    ["25", false, { ok: true, value: 25 }],
    ["1.5", false, { ok: true, value: 1 }],
    [" 649 ", false, { ok: true, value: 649 }],
    ["0", false, { ok: false }],
    ["650", false, { ok: false }],
    ["-3", false, { ok: false }],
    ["abc", false, { ok: false }],
    ["", true, { ok: false }],
  ])("%j (bad input %s) reads %j", (text, badInput, expected) => {
    expect(parseFavoriteField(text, badInput)).toEqual(expected);
  });
});
