import { z } from "zod";
import { boxSlot, partySlotIndex, pokemonLevel, speciesId } from "./common";
import { Gender, PokemonLocationType } from "./enums";
import { defineRecord, type Infer, intRange, nonNegativeInt, positiveInt, text, textLength, uuid } from "./validation";

export const StatBlock = defineRecord(
  "StatBlock",
  z.object({
    hp: nonNegativeInt(),
    atk: nonNegativeInt(),
    def: nonNegativeInt(),
    spa: nonNegativeInt(),
    spd: nonNegativeInt(),
    spe: nonNegativeInt(),
  }),
);
export type StatBlock = Infer<typeof StatBlock>;

export const MoveSlot = defineRecord(
  "MoveSlot",
  z.object({
    moveId: positiveInt(),
    currentPp: nonNegativeInt(),
    maxPp: positiveInt(),
  }),
);
export type MoveSlot = Infer<typeof MoveSlot>;

/** One owned Pokémon, in the party or in a PC box. */
export const PokemonInstance = defineRecord(
  "PokemonInstance",
  z.object({
    id: uuid(),
    speciesId: speciesId(),
    nickname: text().nullable(),
    level: pokemonLevel(),
    exp: nonNegativeInt(),
    nextLevelExp: nonNegativeInt(),
    nature: textLength(1),
    abilityId: positiveInt(),
    gender: Gender.schema,
    isShiny: z.boolean(),
    pokeballItemId: positiveInt(),
    currentHp: nonNegativeInt(),
    maxHp: positiveInt(),
    statusCondition: text().nullable(),
    stats: StatBlock.schema,
    ivs: StatBlock.schema,
    evs: StatBlock.schema,
    moves: z.array(MoveSlot.schema),
    /** Move ids waiting for a learn decision. */
    pendingLearnMoves: z.array(positiveInt()),
    locationType: PokemonLocationType.schema,
    partySlot: partySlotIndex().nullable(),
    boxIndex: nonNegativeInt().nullable(),
    boxSlot: boxSlot().nullable(),
    metMapId: text().optional(),
    originalTrainerName: text().optional(),
    heldItemId: positiveInt().nullish(),
    friendship: intRange(0, 255).optional(),
    metLevel: pokemonLevel().optional(),
    particleEffect: text().nullish(),
    createdAtIso: text().optional(),
  }),
);
export type PokemonInstance = Infer<typeof PokemonInstance>;
