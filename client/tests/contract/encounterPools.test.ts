// @vitest-environment node
import { describe, expect, it } from "vitest";
import { baseEncounterRate, listEncounterPools, mergeEncounterSlots } from "../../src/contract/encounterPools";
import { findGoldenMapRow } from "../../src/contract/gameData";
import type { EncounterSlot, MapEncounters } from "../../src/contract/gameDataTypes";

function slot(speciesId: number, weightPercent: number, minLevel: number, maxLevel = minLevel, rodGroup?: EncounterSlot["rodGroup"]): EncounterSlot {
  const base = { slotIndex: 0, speciesId, speciesIdentifier: "x", pretSpeciesSymbol: "SPECIES_X", minLevel, maxLevel, weightPercent };
  return rodGroup ? { ...base, rodGroup } : base;
}

describe("mergeEncounterSlots", () => {
  it.each([
    ["empty list", [], []],
    [
      "same species merged over levels",
      [slot(16, 20, 3), slot(16, 10, 2)],
      [{ poolType: "land", speciesId: 16, totalRatePercent: 30, minLevel: 2, maxLevel: 3 }],
    ],
    [
      "highest rate first, lower species id first on ties",
      [slot(19, 10, 2), slot(16, 10, 2), slot(25, 45, 3), slot(10, 35, 4)],
      [
        { poolType: "land", speciesId: 25, totalRatePercent: 45, minLevel: 3, maxLevel: 3 },
        { poolType: "land", speciesId: 10, totalRatePercent: 35, minLevel: 4, maxLevel: 4 },
        { poolType: "land", speciesId: 16, totalRatePercent: 10, minLevel: 2, maxLevel: 2 },
        { poolType: "land", speciesId: 19, totalRatePercent: 10, minLevel: 2, maxLevel: 2 },
      ],
    ],
    [
      "rates rounded half up to one decimal",
      [slot(1, 0.25, 5), slot(2, 1.15, 5), slot(3, 0.1, 5), slot(3, 0.2, 5), slot(4, 0.04, 5)],
      [
        { poolType: "land", speciesId: 2, totalRatePercent: 1.2, minLevel: 5, maxLevel: 5 },
        { poolType: "land", speciesId: 1, totalRatePercent: 0.3, minLevel: 5, maxLevel: 5 },
        { poolType: "land", speciesId: 3, totalRatePercent: 0.3, minLevel: 5, maxLevel: 5 },
        { poolType: "land", speciesId: 4, totalRatePercent: 0, minLevel: 5, maxLevel: 5 },
      ],
    ],
  ])("%s", (_label, slots, rows) => {
    expect(mergeEncounterSlots("land", slots)).toEqual(rows);
  });
});

describe("listEncounterPools", () => {
  it("lists land, water, then fishing by rod group, slots without a group as old rod", () => {
    const encounters: MapEncounters = {
      fishing: {
        encounterRate: 10,
        slots: [slot(118, 60, 5, 15, "super_rod"), slot(129, 70, 5), slot(60, 40, 5, 10, "good_rod"), slot(129, 30, 5, 10, "old_rod")],
      },
      water: { encounterRate: 1, slots: [slot(54, 100, 20, 40)] },
      land: { encounterRate: 21, slots: [slot(16, 100, 2, 5)] },
    };
    expect(listEncounterPools({ encounters }).map((row) => [row.poolType, row.speciesId, row.totalRatePercent])).toEqual([
      ["land", 16, 100],
      ["water", 54, 100],
      ["fishing_old_rod", 129, 100],
      ["fishing_good_rod", 60, 40],
      ["fishing_super_rod", 118, 60],
    ]);
    expect(baseEncounterRate({ encounters })).toBe(21);
  });

  it("summarises the fishing of Pallet Town by rod", () => {
    const rows = listEncounterPools(findGoldenMapRow("MAP_PALLET_TOWN"));
    expect(rows.filter((row) => row.poolType.startsWith("fishing")).map((row) => `${row.poolType}:${row.speciesId}:${row.totalRatePercent}`)).toEqual([
      "fishing_old_rod:129:100",
      "fishing_good_rod:116:60",
      "fishing_good_rod:98:20",
      "fishing_good_rod:129:20",
      "fishing_super_rod:90:40",
      "fishing_super_rod:116:40",
      "fishing_super_rod:130:15",
      "fishing_super_rod:117:4",
      "fishing_super_rod:54:1",
    ]);
    expect(baseEncounterRate(findGoldenMapRow("MAP_PALLET_TOWN"))).toBe(0);
  });

  it("gives nothing for no row or a map without wild encounters", () => {
    expect(listEncounterPools(undefined)).toEqual([]);
    expect(listEncounterPools(null)).toEqual([]);
    const gym = findGoldenMapRow("MAP_PEWTER_CITY_GYM");
    expect(gym?.encounters).toEqual({});
    expect(listEncounterPools(gym)).toEqual([]);
    expect(baseEncounterRate(gym)).toBe(0);
    expect(baseEncounterRate(undefined)).toBe(0);
  });
});
