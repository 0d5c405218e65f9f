import { describe, expect, it } from "vitest";
import { PokedexOverview, SpeciesDetail, TrainerCard } from "../../src/contract";
import * as fx from "./fixtures";
import { expectValid, withMember, withoutMember } from "./support";

describe("species index and trainer card", () => {
  it("fills maxSpeciesId and pokedexMaxSpecies with 649", () => {
    const overview = { characterId: fx.ids.character, seenTotal: 0, caughtTotal: 0, shinyTotal: 0, entries: [] };
    expect(expectValid(PokedexOverview.check(overview)).maxSpeciesId).toBe(649);
    expect(TrainerCard.parse(withoutMember(fx.trainerCard(), [], "pokedexMaxSpecies")).pokedexMaxSpecies).toBe(649);
  });

  it.each<[string, unknown, boolean]>([
    ["motto", "签".repeat(120), true],
    ["motto", "签".repeat(121), false],
    ["motto", "", true],
    ["trainerCode", "TR1", false],
    ["favoriteSpeciesId", null, true],
    ["favoriteSpeciesId", 0, false],
    ["startingRegion", "johto", false],
  ])("TrainerCard %s = %s -> %s", (member, value, ok) => {
    expect(TrainerCard.check(withMember(fx.trainerCard(), [], member, value)).ok).toBe(ok);
  });

  it.each<[string, readonly (string | number)[], string, unknown, boolean]>([
    ["one type", [], "types", ["Grass"], true],
    ["no type", [], "types", [], false],
    ["three types", [], "types", ["Grass", "Poison", "Dark"], false],
    ["genderless", [], "genderRate", -1, true],
    ["gender rate below -1", [], "genderRate", -2, false],
    ["capture rate 0", [], "captureRate", 0, false],
    ["negative height", [], "heightM", -0.1, false],
    ["weight 0", [], "weightKg", 0, true],
    ["evolution stage 3", ["evolutionNodes", 1], "stage", 3, false],
    ["habitat on any map id", ["wildHabitats", 0], "mapId", "MAP_ROUTE22", true],
    ["habitat rate above 100", ["wildHabitats", 0], "ratePercent", 100.1, false],
  ])("SpeciesDetail: %s", (_label, path, member, value, ok) => {
    expect(SpeciesDetail.check(withMember(fx.speciesDetail(), path, member, value)).ok).toBe(ok);
  });
});
