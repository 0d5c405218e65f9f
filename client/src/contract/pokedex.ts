import { z } from "zod";
import { ShinyCounter } from "./account";
import { pokemonLevel, speciesId } from "./common";
import { maxSpeciesId } from "./constants";
import { AvatarPreset, StartingRegion } from "./enums";
import { StatBlock } from "./pokemon";
import {
  defineRecord,
  type Infer,
  intAtLeast,
  intRange,
  nonNegativeInt,
  nonNegativeNumber,
  numberRange,
  positiveInt,
  text,
  textLength,
  trimmedText,
  uuid,
} from "./validation";

export const PokedexEntry = defineRecord(
  "PokedexEntry",
  z.object({
    speciesId: speciesId(),
    seenAtIso: text(),
    caughtAtIso: text().nullable(),
    seenCount: intAtLeast(1),
    caughtCount: nonNegativeInt(),
    caughtShiny: z.boolean(),
  }),
);
export type PokedexEntry = Infer<typeof PokedexEntry>;

export const PokedexOverview = defineRecord(
  "PokedexOverview",
  z.object({
    characterId: uuid(),
    maxSpeciesId: positiveInt().default(maxSpeciesId),
    seenTotal: nonNegativeInt(),
    caughtTotal: nonNegativeInt(),
    shinyTotal: nonNegativeInt(),
    entries: z.array(PokedexEntry.schema),
  }),
);
export type PokedexOverview = Infer<typeof PokedexOverview>;

export const EvolutionEdge = defineRecord(
  "EvolutionEdge",
  z.object({
    fromSpeciesId: speciesId(),
    toSpeciesId: speciesId(),
    fromNameZh: text(),
    toNameZh: text(),
    conditionZh: text(),
  }),
);
export type EvolutionEdge = Infer<typeof EvolutionEdge>;

export const EvolutionNode = defineRecord(
  "EvolutionNode",
  z.object({
    speciesId: speciesId(),
    nameZh: text(),
    nameEn: text(),
    stage: intRange(0, 2),
    types: z.array(text()),
  }),
);
export type EvolutionNode = Infer<typeof EvolutionNode>;

export const SpeciesAbility = defineRecord(
  "SpeciesAbility",
  z.object({
    nameEn: text(),
    nameZh: text(),
    isHidden: z.boolean(),
  }),
);
export type SpeciesAbility = Infer<typeof SpeciesAbility>;

export const WildHabitat = defineRecord(
  "WildHabitat",
  z.object({
    mapId: text(),
    mapNameZh: text(),
    minLevel: pokemonLevel(),
    maxLevel: pokemonLevel(),
    ratePercent: numberRange(0, 100),
  }),
);
export type WildHabitat = Infer<typeof WildHabitat>;

export const LevelUpMove = defineRecord(
  "LevelUpMove",
  z.object({
    moveId: positiveInt(),
    moveNameZh: text(),
    moveNameEn: text(),
    moveType: text(),
    learnLevel: pokemonLevel(),
  }),
);
export type LevelUpMove = Infer<typeof LevelUpMove>;

export const SpeciesDetail = defineRecord(
  "SpeciesDetail",
  z.object({
    speciesId: speciesId(),
    identifier: text(),
    nameZh: text(),
    nameEn: text(),
    genusZh: text(),
    generation: intRange(1, 5),
    types: z.array(text()).min(1).max(2),
    baseStats: StatBlock.schema,
    evYield: StatBlock.schema,
    baseStatTotal: positiveInt(),
    abilities: z.array(SpeciesAbility.schema),
    eggGroups: z.array(text()),
    genderRate: intRange(-1, 8),
    captureRate: intRange(1, 255),
    heightM: nonNegativeNumber(),
    weightKg: nonNegativeNumber(),
    growthRateId: positiveInt(),
    baseExpYield: nonNegativeInt(),
    isLegendary: z.boolean(),
    isMythical: z.boolean(),
    hasHgssFollowerSprite: z.boolean(),
    evolutionNodes: z.array(EvolutionNode.schema),
    evolutionEdges: z.array(EvolutionEdge.schema),
    wildHabitats: z.array(WildHabitat.schema),
    levelUpMoves: z.array(LevelUpMove.schema),
  }),
);
export type SpeciesDetail = Infer<typeof SpeciesDetail>;

export const TrainerBadge = defineRecord(
  "TrainerBadge",
  z.object({
    index: intRange(1, 8),
    flagKey: text(),
    nameZh: text(),
    nameEn: text(),
    gymCityZh: text(),
    leaderZh: text(),
    availableNow: z.boolean(),
    earned: z.boolean(),
    earnedAtIso: text().nullable(),
  }),
);
export type TrainerBadge = Infer<typeof TrainerBadge>;

export const TrainerCard = defineRecord(
  "TrainerCard",
  z.object({
    characterId: uuid(),
    trainerCode: textLength(4),
    characterName: text(),
    avatarPreset: AvatarPreset.schema,
    rivalName: text(),
    startingRegion: StartingRegion.schema,
    createdAtIso: text(),
    playTimeSeconds: nonNegativeInt(),
    gold: nonNegativeInt(),
    motto: textLength(0, 120),
    favoriteSpeciesId: speciesId().nullable(),
    pvpWins: nonNegativeInt(),
    pvpLosses: nonNegativeInt(),
    trainersDefeated: nonNegativeInt(),
    pokemonCaughtTotal: nonNegativeInt(),
    pokemonEvolvedTotal: nonNegativeInt(),
    pokedexSeenCount: nonNegativeInt(),
    pokedexCaughtCount: nonNegativeInt(),
    pokedexMaxSpecies: positiveInt().default(maxSpeciesId),
    shinyCounter: ShinyCounter.schema,
    badges: z.array(TrainerBadge.schema),
  }),
);
export type TrainerCard = Infer<typeof TrainerCard>;

// ---- request bodies ----

export const UpdateTrainerCardRequest = defineRecord(
  "UpdateTrainerCardRequest",
  z.object({
    motto: trimmedText(0, 120, { tooLong: "个性签名最多 120 字" }).optional(),
    favoriteSpeciesId: speciesId().nullable().optional(),
  }),
);
export type UpdateTrainerCardRequest = Infer<typeof UpdateTrainerCardRequest>;
