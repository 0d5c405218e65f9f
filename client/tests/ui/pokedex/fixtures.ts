import type { PokedexEntry, PokedexOverview, SpeciesDetail, TrainerCard } from "../../../src/contract";

export const characterId = "5d7c3a8e-1f2b-4c3d-9e8f-0a1b2c3d4e5f";

export function entry(speciesId: number, caughtAtIso: string | null, extra: Partial<PokedexEntry> = {}): PokedexEntry {
  return {
    speciesId,
    seenAtIso: "2026-05-01T09:00:00.000Z",
    caughtAtIso,
    seenCount: 1,
    caughtCount: caughtAtIso ? 1 : 0,
    caughtShiny: false,
    ...extra,
  };
}

export function overview(entries: PokedexEntry[]): PokedexOverview {
  return {
    characterId,
    maxSpeciesId: 649,
    seenTotal: entries.length,
    caughtTotal: entries.filter((item) => item.caughtAtIso).length,
    shinyTotal: 0,
    entries,
  };
}

const stats = { hp: 35, atk: 55, def: 40, spa: 50, spd: 50, spe: 90 };

export function speciesDetail(speciesId: number, nameZh: string, extra: Partial<SpeciesDetail> = {}): SpeciesDetail {
  return {
    speciesId,
    identifier: `species-${speciesId}`,
    nameZh,
    nameEn: `Species${speciesId}`,
    genusZh: "鼠宝可梦",
    generation: 1,
    types: ["电"],
    baseStats: stats,
    evYield: { hp: 0, atk: 0, def: 0, spa: 0, spd: 0, spe: 2 },
    baseStatTotal: 320,
    abilities: [
      { nameEn: "Static", nameZh: "静电", isHidden: false },
      { nameEn: "Lightning Rod", nameZh: "避雷针", isHidden: true },
    ],
    eggGroups: ["陆上", "妖精"],
    genderRate: 4,
    captureRate: 190,
    heightM: 0.4,
    weightKg: 6,
    growthRateId: 2,
    baseExpYield: 112,
    isLegendary: false,
    isMythical: false,
    hasHgssFollowerSprite: true,
    evolutionNodes: [
      { speciesId: 172, nameZh: "皮丘", nameEn: "Pichu", stage: 0, types: ["电"] },
      { speciesId: 25, nameZh: "皮卡丘", nameEn: "Pikachu", stage: 1, types: ["电"] },
    ],
    evolutionEdges: [{ fromSpeciesId: 172, toSpeciesId: 25, fromNameZh: "皮丘", toNameZh: "皮卡丘", conditionZh: "亲密度" }],
    wildHabitats: [],
    levelUpMoves: [{ moveId: 84, moveNameZh: "电击", moveNameEn: "Thunder Shock", moveType: "电", learnLevel: 1 }],
    ...extra,
  };
}

export function trainerCard(extra: Partial<TrainerCard> = {}): TrainerCard {
  return {
    characterId,
    trainerCode: "TC-0001",
    characterName: "小赤",
    avatarPreset: "red_male",
    rivalName: "青绿",
    startingRegion: "kanto",
    createdAtIso: "2026-05-01T09:30:05.000Z",
    playTimeSeconds: 3725,
    gold: 3000,
    motto: "",
    favoriteSpeciesId: null,
    pvpWins: 2,
    pvpLosses: 1,
    trainersDefeated: 4,
    pokemonCaughtTotal: 5,
    pokemonEvolvedTotal: 1,
    pokedexSeenCount: 9,
    pokedexCaughtCount: 5,
    pokedexMaxSpecies: 649,
    shinyCounter: { totalWildEncounters: 40, encountersSinceLastShiny: 40, totalShinyEncounters: 0 },
    badges: [],
    ...extra,
  };
}
