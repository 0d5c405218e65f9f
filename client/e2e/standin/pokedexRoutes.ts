import {
  type CharacterSummary,
  maxSpeciesId,
  PokedexOverview,
  SpeciesDetail,
  TrainerCard,
  UpdateTrainerCardRequest,
} from "../../src/contract";
import { refuse } from "./refusal";
import { ok, ownCharacter, type RouteDef, signedInRoute } from "./routeTable";
import { speciesEntry } from "./speciesTable";
import type { StandinStore } from "./store";

const kantoBadges = [
  ["灰色徽章", "Boulder Badge", "深灰市", "小刚"],
  ["蓝色徽章", "Cascade Badge", "华蓝市", "小霞"],
  ["橙色徽章", "Thunder Badge", "枯叶市", "马志士"],
  ["彩虹徽章", "Rainbow Badge", "玉虹市", "莉佳"],
  ["粉红徽章", "Soul Badge", "浅红市", "阿桔"],
  ["金色徽章", "Marsh Badge", "金黄市", "娜姿"],
  ["深红徽章", "Volcano Badge", "红莲岛", "夏伯"],
  ["绿色徽章", "Earth Badge", "常青市", "坂木"],
] as const;

function pokedexOverview(store: StandinStore, character: CharacterSummary) {
  const entries = [...store.pokedexOf(character.id).values()].sort((a, b) => a.speciesId - b.speciesId);
  return {
    characterId: character.id,
    maxSpeciesId,
    seenTotal: entries.length,
    caughtTotal: entries.filter((entry) => entry.caughtCount > 0).length,
    shinyTotal: entries.filter((entry) => entry.caughtShiny).length,
    entries,
  };
}

/** The table's names and breeding data for the species, with fixed stats, one ability and one move. */
function speciesDetail(speciesId: number) {
  const species = speciesEntry(speciesId);
  if (species === undefined) refuse(404, "SPECIES_NOT_FOUND", "未找到该宝可梦");
  const names = { nameZh: species.names["zh-Hans"], nameEn: species.names.en };
  const stats = { hp: 50, atk: 50, def: 50, spa: 50, spd: 50, spe: 50 };
  return {
    speciesId,
    identifier: species.identifier,
    ...names,
    genusZh: species.genus["zh-Hans"],
    generation: species.generation,
    types: ["normal"],
    baseStats: stats,
    evYield: { hp: 1, atk: 0, def: 0, spa: 0, spd: 0, spe: 0 },
    baseStatTotal: 300,
    abilities: [{ nameEn: "Run Away", nameZh: "逃跑", isHidden: false }],
    eggGroups: ["field"],
    genderRate: species.genderRate,
    captureRate: species.captureRate,
    heightM: 1,
    weightKg: 10,
    growthRateId: 2,
    baseExpYield: 64,
    isLegendary: species.isLegendary,
    isMythical: species.isMythical,
    hasHgssFollowerSprite: species.hasHgssFollowerSprite,
    evolutionNodes: [{ speciesId, ...names, stage: 0, types: ["normal"] }],
    evolutionEdges: [],
    wildHabitats: [],
    levelUpMoves: [{ moveId: 33, moveNameZh: "撞击", moveNameEn: "Tackle", moveType: "normal", learnLevel: 1 }],
  };
}

function trainerCard(store: StandinStore, character: CharacterSummary) {
  const card = store.trainerCardOf(character.id);
  const entries = [...store.pokedexOf(character.id).values()];
  return {
    characterId: character.id,
    trainerCode: character.id.replaceAll("-", "").slice(0, 12).toUpperCase(),
    characterName: character.name,
    avatarPreset: character.avatarPreset,
    rivalName: character.rivalName,
    startingRegion: character.startingRegion,
    createdAtIso: character.createdAt,
    playTimeSeconds: character.playTimeSeconds,
    gold: character.gold,
    motto: card.motto,
    favoriteSpeciesId: card.favoriteSpeciesId,
    pvpWins: 0,
    pvpLosses: 0,
    trainersDefeated: 0,
    pokemonCaughtTotal: entries.reduce((sum, entry) => sum + entry.caughtCount, 0),
    pokemonEvolvedTotal: 0,
    pokedexSeenCount: entries.length,
    pokedexCaughtCount: entries.filter((entry) => entry.caughtCount > 0).length,
    pokedexMaxSpecies: maxSpeciesId,
    shinyCounter: character.shinyCounter,
    badges: kantoBadges.map(([nameZh, nameEn, gymCityZh, leaderZh], index) => ({
      index: index + 1,
      flagKey: `FLAG_BADGE0${index + 1}_GET`,
      nameZh,
      nameEn,
      gymCityZh,
      leaderZh,
      availableNow: index === 0,
      earned: index < character.badgeCount,
      earnedAtIso: index < character.badgeCount ? character.createdAt : null,
    })),
  };
}

export const pokedexRoutes: readonly RouteDef[] = [
  signedInRoute(
    { id: "fetchPokedex", method: "GET", path: "/api/v1/characters/:characterId/pokedex", answer: PokedexOverview },
    (context) => ok(pokedexOverview(context.store, ownCharacter(context))),
  ),
  signedInRoute(
    { id: "fetchSpeciesDetail", method: "GET", path: "/api/v1/pokedex/species/:speciesId", answer: SpeciesDetail },
    ({ params }) => {
      const text = params.speciesId ?? "";
      const speciesId = /^[0-9]{1,4}$/.test(text) ? Number(text) : 0;
      if (speciesId < 1 || speciesId > maxSpeciesId) refuse(404, "SPECIES_NOT_FOUND", "未找到该宝可梦");
      return ok(speciesDetail(speciesId));
    },
  ),
  signedInRoute(
    {
      id: "fetchTrainerCard",
      method: "GET",
      path: "/api/v1/characters/:characterId/trainer-card",
      answer: TrainerCard,
    },
    (context) => ok(trainerCard(context.store, ownCharacter(context))),
  ),
  signedInRoute(
    {
      id: "updateTrainerCard",
      method: "PATCH",
      path: "/api/v1/characters/:characterId/trainer-card",
      request: UpdateTrainerCardRequest,
      answer: TrainerCard,
    },
    (context) => {
      const character = ownCharacter(context);
      const card = context.store.trainerCardOf(character.id);
      if (context.body.motto !== undefined) card.motto = context.body.motto;
      if (context.body.favoriteSpeciesId !== undefined) card.favoriteSpeciesId = context.body.favoriteSpeciesId;
      return ok(trainerCard(context.store, character));
    },
  ),
];
