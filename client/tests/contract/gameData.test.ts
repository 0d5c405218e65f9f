// @vitest-environment node
import { describe, expect, it } from "vitest";
import { findGoldenMapRow, goldenMapCatalog, lookupMapDisplayName, offlineDexData } from "../../src/contract/gameData";
import type { LocalizedName } from "../../src/contract/gameDataTypes";
import { hasSourceData, readSourceCsv } from "./sourceData";

const mapIdOrder = [
  "MAP_PALLET_TOWN",
  "MAP_PALLET_TOWN_PLAYERS_HOUSE_1F",
  "MAP_PALLET_TOWN_PLAYERS_HOUSE_2F",
  "MAP_PALLET_TOWN_PROFESSOR_OAKS_LAB",
  "MAP_ROUTE1",
  "MAP_VIRIDIAN_CITY",
  "MAP_VIRIDIAN_CITY_POKEMON_CENTER_1F",
  "MAP_VIRIDIAN_CITY_MART",
  "MAP_ROUTE2",
  "MAP_ROUTE2_VIRIDIAN_FOREST_SOUTH_ENTRANCE",
  "MAP_VIRIDIAN_FOREST",
  "MAP_ROUTE2_VIRIDIAN_FOREST_NORTH_ENTRANCE",
  "MAP_PEWTER_CITY",
  "MAP_PEWTER_CITY_POKEMON_CENTER_1F",
  "MAP_PEWTER_CITY_MART",
  "MAP_PEWTER_CITY_GYM",
];
const goldenRegions = ["pallet_town", "route_1", "viridian_city", "route_2_and_viridian_forest", "pewter_city"];

function expectBothLocales(text: LocalizedName, where: string): void {
  expect(Object.keys(text).sort(), where).toEqual(["en", "zh-Hans"]);
  expect(text["zh-Hans"].length, where).toBeGreaterThan(0);
  expect(text.en.length, where).toBeGreaterThan(0);
}

function idsOf(table: Readonly<Record<string, { id: number }>>): number[] {
  return Object.entries(table).map(([key, entry]) => {
    expect(key).toBe(String(entry.id));
    return entry.id;
  });
}

const range = (first: number, last: number) => Array.from({ length: last - first + 1 }, (_, i) => first + i);

describe("offline dictionary", () => {
  it("has the fixed header and contiguous species, move and ability keys", () => {
    expect(offlineDexData.schemaVersion).toBe(1);
    expect(offlineDexData.sourceMode).toBe("external_offline_sources");
    expect(offlineDexData.maxSpeciesId).toBe(649);
    expect(idsOf(offlineDexData.species)).toEqual(range(1, 649));
    expect(idsOf(offlineDexData.moves)).toEqual(range(1, 559));
    expect(idsOf(offlineDexData.abilities)).toEqual(range(1, 164));
  });

  it("has 685 items from 1 to 1030 without 543", () => {
    const ids = idsOf(offlineDexData.items);
    expect(ids).toHaveLength(685);
    expect(ids[0]).toBe(1);
    expect(ids.at(-1)).toBe(1030);
    expect(offlineDexData.items["543"]).toBeUndefined();
  });

  it("names every entry in both locales", () => {
    for (const entry of Object.values(offlineDexData.species)) {
      expectBothLocales(entry.names, `species ${entry.id}`);
      expectBothLocales(entry.genus, `genus ${entry.id}`);
    }
    for (const table of [offlineDexData.moves, offlineDexData.abilities, offlineDexData.items]) {
      for (const entry of Object.values(table)) expectBothLocales(entry.names, entry.identifier);
    }
    for (const [key, text] of Object.entries(offlineDexData.systemMessages)) expectBothLocales(text, key);
  });

  it("keeps species values within their documented ranges", () => {
    for (const entry of Object.values(offlineDexData.species)) {
      expect(entry.generation).toBeGreaterThanOrEqual(1);
      expect(entry.generation).toBeLessThanOrEqual(5);
      expect(entry.captureRate).toBeGreaterThanOrEqual(3);
      expect(entry.captureRate).toBeLessThanOrEqual(255);
      expect([-1, 0, 1, 2, 4, 6, 8]).toContain(entry.genderRate);
      expect(entry.hasHgssFollowerSprite, `species ${entry.id}`).toBe(entry.id <= 493);
    }
  });

  it("keeps move values, including the type 18 that has no chart entry", () => {
    const moves = Object.values(offlineDexData.moves);
    expect(moves.filter((move) => move.typeId === 18).map((move) => move.id)).toEqual([186, 204, 236]);
    for (const move of moves) {
      expect(move.typeId).toBeGreaterThanOrEqual(1);
      expect(move.typeId).toBeLessThanOrEqual(18);
      expect(["physical", "special", "status"]).toContain(move.damageClass);
    }
    expect(offlineDexData.moves["33"]).toMatchObject({
      identifier: "tackle",
      typeId: 1,
      damageClass: "physical",
      names: { "zh-Hans": "撞击", en: "Tackle" },
    });
  });

  it.each([
    [1, "妙蛙种子", "Bulbasaur", "种子宝可梦", "Seed Pokémon"],
    [4, "小火龙", "Charmander", "蜥蜴宝可梦", "Lizard Pokémon"],
    [7, "杰尼龟", "Squirtle", "小龟宝可梦", "Tiny Turtle Pokémon"],
    [25, "皮卡丘", "Pikachu", "鼠宝可梦", "Mouse Pokémon"],
    [649, "盖诺赛克特", "Genesect", "古生代宝可梦", "Paleozoic Pokémon"],
  ])("names species %i", (id, zh, en, genusZh, genusEn) => {
    const entry = offlineDexData.species[String(id)];
    expect(entry?.names).toEqual({ "zh-Hans": zh, en });
    expect(entry?.genus).toEqual({ "zh-Hans": genusZh, en: genusEn });
  });

  it("carries the four system messages", () => {
    expect(offlineDexData.systemMessages).toEqual({
      MAP_WARP_LOCKED_PHASE1: {
        "zh-Hans": "这扇门紧锁着，一期测试暂未开放该室内区域。",
        en: "This door is locked. This interior is not open in Phase 1.",
      },
      MAP_BOUNDARY_CLOSED_PHASE1: {
        "zh-Hans": "前方道路正在整修中，一期开放动线终点为尼比道馆。",
        en: "The road ahead is under maintenance. Phase 1 ends at Pewter Gym.",
      },
      NURSE_JOY_FAST_HEAL: { "zh-Hans": "你的宝可梦已全部恢复健康！", en: "Your Pokemon have been restored to full health!" },
      FOLLOWER_GEN5_FALLBACK_HINT: {
        "zh-Hans": "当前队首为合众地区宝可梦，仅在状态栏展示队首图标。",
        en: "Lead Pokemon is from Unova; shown in HUD badge without ground follower.",
      },
    });
  });

  it("names items without a Simplified Chinese name in English in both locales", () => {
    expect(offlineDexData.items["1"]?.names).toEqual({ "zh-Hans": "大师球", en: "Master Ball" });
    expect(offlineDexData.items["404"]?.names).toEqual({ "zh-Hans": "HM08", en: "HM08" });
    expect(offlineDexData.items["427"]?.names).toEqual({ "zh-Hans": "Bicycle", en: "Bicycle" });
    expect(offlineDexData.items["663"]?.names).toEqual({ "zh-Hans": "god stone", en: "god stone" });
  });

  it.skipIf(!hasSourceData)("falls back to English exactly for the 46 items the dataset leaves unnamed", () => {
    const namedZh = new Set(
      readSourceCsv("pokeapi", "item_names.csv")
        .filter((row) => row.local_language_id === "12")
        .map((row) => Number(row.item_id)),
    );
    const unnamed = Object.values(offlineDexData.items).filter((item) => !namedZh.has(item.id));
    expect(unnamed).toHaveLength(46);
    for (const item of unnamed) expect(item.names["zh-Hans"]).toBe(item.names.en);
  });
});

describe("map catalogue", () => {
  it("has one row per map id in enum order with known regions", () => {
    expect(goldenMapCatalog.map((row) => row.mapId)).toEqual(mapIdOrder);
    for (const row of goldenMapCatalog) {
      expect(goldenRegions).toContain(row.goldenRegion);
      expectBothLocales(row.name, row.mapId);
    }
    expect(findGoldenMapRow("MAP_VIRIDIAN_FOREST")).toMatchObject({
      directoryName: "ViridianForest",
      goldenRegion: "route_2_and_viridian_forest",
      width: 54,
      height: 69,
      mapType: "MAP_TYPE_ROUTE",
      weather: "WEATHER_SHADE",
      primaryTileset: "gTileset_General",
      secondaryTileset: "gTileset_ViridianForest",
    });
  });

  it("counts warps and connections by whether they lead into the catalogue", () => {
    expect(findGoldenMapRow("MAP_ROUTE2")).toMatchObject({
      openWarpCount: 4,
      lockedWarpCount: 6,
      openConnectionCount: 2,
      closedBoundaryCount: 0,
    });
    expect(findGoldenMapRow("MAP_PEWTER_CITY")).toMatchObject({
      openWarpCount: 3,
      lockedWarpCount: 4,
      openConnectionCount: 1,
      closedBoundaryCount: 1,
    });
  });

  it("has full pools whose weights sum to 100, per rod group for fishing", () => {
    const sizes = { land: 12, water: 5, fishing: 10 } as const;
    const pools = goldenMapCatalog.flatMap((row) =>
      (["land", "water", "fishing"] as const).flatMap((kind) => {
        const pool = row.encounters[kind];
        return pool ? [{ kind, pool, mapId: row.mapId }] : [];
      }),
    );
    expect(pools.map(({ mapId, kind }) => `${mapId}:${kind}`)).toEqual([
      "MAP_PALLET_TOWN:water",
      "MAP_PALLET_TOWN:fishing",
      "MAP_ROUTE1:land",
      "MAP_VIRIDIAN_CITY:water",
      "MAP_VIRIDIAN_CITY:fishing",
      "MAP_ROUTE2:land",
      "MAP_VIRIDIAN_FOREST:land",
    ]);
    for (const { kind, pool, mapId } of pools) {
      expect(pool.slots.map((slot) => slot.slotIndex), mapId).toEqual(range(0, sizes[kind] - 1));
      const sums = new Map<string, number>();
      for (const slot of pool.slots) {
        expect(slot.rodGroup !== undefined, `${mapId} ${kind} ${slot.slotIndex}`).toBe(kind === "fishing");
        const group = slot.rodGroup ?? kind;
        sums.set(group, (sums.get(group) ?? 0) + slot.weightPercent);
      }
      for (const [group, sum] of sums) expect(sum, `${mapId} ${group}`).toBe(100);
    }
    expect(findGoldenMapRow("MAP_ROUTE1")?.encounters.land?.encounterRate).toBe(21);
    expect(findGoldenMapRow("MAP_VIRIDIAN_FOREST")?.encounters.land?.encounterRate).toBe(14);
  });

  it("uses only species of the dictionary, under their own identifiers", () => {
    for (const row of goldenMapCatalog) {
      for (const pool of Object.values(row.encounters)) {
        for (const slot of pool.slots) {
          const species = offlineDexData.species[String(slot.speciesId)];
          expect(species?.identifier, `${row.mapId} slot ${slot.slotIndex}`).toBe(slot.speciesIdentifier);
          expect(slot.pretSpeciesSymbol).toBe(`SPECIES_${slot.speciesIdentifier.toUpperCase()}`);
          expect(slot.minLevel).toBeLessThanOrEqual(slot.maxLevel);
        }
      }
    }
  });

  it.each([
    ["MAP_PEWTER_CITY_GYM", "尼比道馆"],
    ["MAP_ROUTE1", "1号道路"],
    ["MAP_UNKNOWN_PLACE", "MAP_UNKNOWN_PLACE"],
    [null, "离线"],
    [undefined, "离线"],
  ])("shows map %s as %s", (mapId, name) => {
    expect(lookupMapDisplayName(mapId)).toBe(name);
  });
});
