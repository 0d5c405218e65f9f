import { z } from "zod";
import { partySlotIndex, hotbarSlotIndex, pokemonLevel, SeatReservation, speciesId } from "./common";
import { BattleKind, BattleRole, Gender, LevelMode, MapId, PokemonLocationType } from "./enums";
import { BagItem, HotbarSlot } from "./rpg";
import {
  defineEnum,
  defineRecord,
  finiteNumber,
  type Infer,
  integer,
  intRange,
  listWithDefault,
  nonNegativeInt,
  numberRange,
  positiveInt,
  text,
  textLength,
  uuid,
} from "./validation";

/** One of the two fighting sides. */
export const BattleSide = defineEnum("BattleSide", ["p1", "p2"]);
export type BattleSide = (typeof BattleSide.values)[number];

export const BattleOutcome = defineEnum("BattleOutcome", [
  "p1_win",
  "p2_win",
  "wild_captured",
  "escaped",
  "blackout_respawn",
  "tie",
  "aborted",
]);
export type BattleOutcome = (typeof BattleOutcome.values)[number];

export const BattlePhase = defineEnum("BattlePhase", ["active", "finished"]);
export type BattlePhase = (typeof BattlePhase.values)[number];

/** What the battle waits for from this client. */
export const BattleRequestState = defineEnum("BattleRequestState", ["move", "switch", "wait", "finished"]);
export type BattleRequestState = (typeof BattleRequestState.values)[number];

const hpPercent = () => numberRange(0, 100);

export const PvpChallengeInvite = defineRecord(
  "PvpChallengeInvite",
  z.object({
    challengeId: textLength(8),
    challengerCharacterId: uuid(),
    targetCharacterId: uuid(),
    challengerName: textLength(1),
    targetName: textLength(1),
    levelMode: LevelMode.schema,
    /** Epoch milliseconds. */
    expiresAtMs: positiveInt(),
  }),
);
export type PvpChallengeInvite = Infer<typeof PvpChallengeInvite>;

export const BattleStarted = defineRecord(
  "BattleStarted",
  z.object({
    battleRoomId: textLength(1),
    battleTicket: textLength(8),
    seatReservation: SeatReservation.schema,
    kind: BattleKind.schema,
    role: BattleRole.schema,
    levelMode: LevelMode.schema.optional(),
    opponentName: textLength(1),
  }),
);
export type BattleStarted = Infer<typeof BattleStarted>;

export const BattleActiveSummary = defineRecord(
  "BattleActiveSummary",
  z.object({
    speciesId: speciesId(),
    displayName: textLength(1),
    types: listWithDefault(text()),
    level: pokemonLevel(),
    gender: Gender.schema,
    isShiny: z.boolean(),
    fainted: z.boolean(),
    hpPercent: hpPercent(),
    statusCondition: text().nullable(),
  }),
);
export type BattleActiveSummary = Infer<typeof BattleActiveSummary>;

export const BattleMoveOption = defineRecord(
  "BattleMoveOption",
  z.object({
    slotIndex: intRange(1, 4),
    moveId: positiveInt(),
    identifier: textLength(1),
    currentPp: nonNegativeInt(),
    maxPp: positiveInt(),
    disabled: z.boolean(),
  }),
);
export type BattleMoveOption = Infer<typeof BattleMoveOption>;

export const BattlePartyMember = defineRecord(
  "BattlePartyMember",
  z.object({
    id: text(),
    partySlotIndex: partySlotIndex(),
    speciesId: speciesId(),
    nickname: text().nullable(),
    level: pokemonLevel(),
    gender: Gender.schema,
    isShiny: z.boolean(),
    fainted: z.boolean(),
    active: z.boolean(),
    currentHp: nonNegativeInt(),
    maxHp: positiveInt(),
    hpPercent: hpPercent(),
    statusCondition: text().nullable(),
    moves: z.array(BattleMoveOption.schema),
  }),
);
export type BattlePartyMember = Infer<typeof BattlePartyMember>;

export const BattleEvolution = defineRecord(
  "BattleEvolution",
  z.object({
    pokemonId: uuid(),
    fromSpeciesId: speciesId(),
    toSpeciesId: speciesId(),
    level: pokemonLevel(),
  }),
);
export type BattleEvolution = Infer<typeof BattleEvolution>;

export const BattleLevelUp = defineRecord(
  "BattleLevelUp",
  z.object({
    pokemonId: uuid(),
    speciesId: speciesId(),
    fromLevel: pokemonLevel(),
    toLevel: pokemonLevel(),
    expGained: nonNegativeInt(),
    autoLearnedMoveIds: z.array(positiveInt()),
    queuedPendingMoveIds: z.array(positiveInt()),
  }),
);
export type BattleLevelUp = Infer<typeof BattleLevelUp>;

/** The Pokémon caught in a won wild battle and where it was put. */
export const CapturedPokemonSummary = defineRecord(
  "CapturedPokemonSummary",
  z.object({
    pokemonId: uuid(),
    speciesId: speciesId(),
    level: pokemonLevel(),
    isShiny: z.boolean(),
    locationType: PokemonLocationType.schema,
    partySlot: integer().nullable(),
    boxIndex: integer().nullable(),
    boxSlot: integer().nullable(),
  }),
);
export type CapturedPokemonSummary = Infer<typeof CapturedPokemonSummary>;

export const BattleSettlement = defineRecord(
  "BattleSettlement",
  z.object({
    outcome: BattleOutcome.schema,
    winnerRole: BattleSide.schema.nullable(),
    goldAwarded: nonNegativeInt(),
    badgeAwarded: text().nullable(),
    rewardItemAwarded: positiveInt().nullable(),
    capturedPokemon: CapturedPokemonSummary.schema.nullable(),
    levelUps: z.array(BattleLevelUp.schema),
    evolutions: z.array(BattleEvolution.schema),
    blackoutRespawnMapId: MapId.schema.nullable(),
  }),
);
export type BattleSettlement = Infer<typeof BattleSettlement>;

export const BattleDamageEvent = defineRecord(
  "BattleDamageEvent",
  z.object({
    seq: nonNegativeInt(),
    turn: nonNegativeInt(),
    side: BattleSide.schema,
    targetSpeciesId: speciesId(),
    targetName: textLength(1),
    deltaPercent: finiteNumber(),
    remainingHpPercent: hpPercent(),
  }),
);
export type BattleDamageEvent = Infer<typeof BattleDamageEvent>;

/** The whole battle as the battle room sends it after every change. */
export const BattleState = defineRecord(
  "BattleState",
  z.object({
    battleRoomId: textLength(1),
    kind: BattleKind.schema,
    phase: BattlePhase.schema,
    role: BattleRole.schema,
    levelMode: LevelMode.schema.optional(),
    turn: nonNegativeInt(),
    startedAtEpochMs: positiveInt().optional(),
    p1Name: text(),
    p2Name: text(),
    p1TotalCount: positiveInt(),
    p2TotalCount: positiveInt(),
    p1RemainingCount: nonNegativeInt(),
    p2RemainingCount: nonNegativeInt(),
    p1Active: BattleActiveSummary.schema.nullable(),
    p2Active: BattleActiveSummary.schema.nullable(),
    requestState: BattleRequestState.schema,
    canEscape: z.boolean(),
    canUseBag: z.boolean(),
    canForfeit: z.boolean().default(false),
    minForfeitTurn: positiveInt().default(2),
    ownParty: z.array(BattlePartyMember.schema).optional(),
    usableBagItems: z.array(BagItem.schema).optional(),
    battleHotbarSlots: z.array(HotbarSlot.schema).optional(),
    lastTurnDamageEvents: listWithDefault(BattleDamageEvent.schema),
    spectatorCount: nonNegativeInt(),
    turnDeadlineAtMs: positiveInt().nullable(),
    eventsLog: z.array(text()),
    settlement: BattleSettlement.schema.nullable(),
  }),
);
export type BattleState = Infer<typeof BattleState>;

/** The client's choice for the current turn, sent as `battle_action` to the battle room. */
export const BattleAction = defineRecord(
  "BattleAction",
  z.discriminatedUnion("actionType", [
    z.object({ actionType: z.literal("move"), moveSlotIndex: intRange(1, 4) }),
    z.object({ actionType: z.literal("switch"), partySlotIndex: partySlotIndex() }),
    z.object({
      actionType: z.literal("bag_item"),
      itemId: positiveInt(),
      targetPartySlotIndex: partySlotIndex().optional(),
    }),
    z.object({
      actionType: z.literal("hotbar_slot"),
      slotIndex: hotbarSlotIndex(),
      targetPartySlotIndex: partySlotIndex().optional(),
    }),
    z.object({ actionType: z.literal("run") }),
    z.object({ actionType: z.literal("forfeit") }),
  ]),
);
export type BattleAction = Infer<typeof BattleAction>;
