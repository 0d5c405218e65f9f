import { z } from "zod";
import { BattleAction } from "./battle";
import { boxIndex, boxSlot, channelId, hotbarSlotIndex, replaceMoveSlotIndex, speciesId } from "./common";
import { defaultDndAutoReply, starterSpeciesIds } from "./constants";
import { ChatChannelOrAlias, Direction, HotbarSlotKind, LevelMode, PcSortCriterion, PcSortScope } from "./enums";
import {
  defineEnum,
  defineRecord,
  type Infer,
  intRange,
  nonNegativeInt,
  positiveInt,
  textLength,
  trimmedText,
  uuid,
} from "./validation";

// Payloads of the messages the client sends to its rooms.

export const MoveLearnDecision = defineEnum("MoveLearnDecision", ["replace", "skip"]);
export type MoveLearnDecision = (typeof MoveLearnDecision.values)[number];

/** `request_rpg_state`, `nurse_joy_heal`, `pc_open` and `logout` carry nothing. */
export const EmptyPayload = defineRecord("EmptyPayload", z.object({}));
export type EmptyPayload = Infer<typeof EmptyPayload>;

/** A payload that may name the NPC it concerns; an empty object satisfies it. */
export const NpcContextPayload = defineRecord(
  "NpcContextPayload",
  z.object({ npcLocalIndex: nonNegativeInt().optional() }),
);
export type NpcContextPayload = Infer<typeof NpcContextPayload>;

export const MovePayload = defineRecord(
  "MovePayload",
  z.object({
    seq: nonNegativeInt(),
    direction: Direction.schema,
    isRunning: z.boolean().default(false),
  }),
);
export type MovePayload = Infer<typeof MovePayload>;

export const SwitchChannelPayload = defineRecord(
  "SwitchChannelPayload",
  z.object({ targetChannelId: channelId() }),
);
export type SwitchChannelPayload = Infer<typeof SwitchChannelPayload>;

export const ClaimStarterPayload = defineRecord(
  "ClaimStarterPayload",
  z.object({ starterSpeciesId: z.literal(starterSpeciesIds) }),
);
export type ClaimStarterPayload = Infer<typeof ClaimStarterPayload>;

export const DevSetLeadPayload = defineRecord(
  "DevSetLeadPayload",
  z.object({ speciesId: speciesId(), isShiny: z.boolean().default(false) }),
);
export type DevSetLeadPayload = Infer<typeof DevSetLeadPayload>;

const hotbarTarget = { slotKind: HotbarSlotKind.schema, slotIndex: hotbarSlotIndex() };

export const HotbarRegisterPayload = defineRecord(
  "HotbarRegisterPayload",
  z.object({ ...hotbarTarget, itemId: positiveInt() }),
);
export type HotbarRegisterPayload = Infer<typeof HotbarRegisterPayload>;

export const HotbarUnregisterPayload = defineRecord("HotbarUnregisterPayload", z.object(hotbarTarget));
export type HotbarUnregisterPayload = Infer<typeof HotbarUnregisterPayload>;

export const HotbarTriggerPayload = defineRecord(
  "HotbarTriggerPayload",
  z.object({
    ...hotbarTarget,
    targetPokemonId: uuid().optional(),
    replaceMoveSlotIndex: replaceMoveSlotIndex().optional(),
  }),
);
export type HotbarTriggerPayload = Infer<typeof HotbarTriggerPayload>;

export const PokemonGiveItemPayload = defineRecord(
  "PokemonGiveItemPayload",
  z.object({ pokemonId: uuid(), itemId: positiveInt() }),
);
export type PokemonGiveItemPayload = Infer<typeof PokemonGiveItemPayload>;

export const PokemonTakeItemPayload = defineRecord("PokemonTakeItemPayload", z.object({ pokemonId: uuid() }));
export type PokemonTakeItemPayload = Infer<typeof PokemonTakeItemPayload>;

export const PcBatchMovePayload = defineRecord(
  "PcBatchMovePayload",
  z.object({
    pokemonIds: z.array(uuid()).min(1).max(30),
    targetBoxIndex: boxIndex(),
  }),
);
export type PcBatchMovePayload = Infer<typeof PcBatchMovePayload>;

export const PcSortBoxesPayload = defineRecord(
  "PcSortBoxesPayload",
  z.object({
    scope: PcSortScope.schema,
    boxIndex: boxIndex().optional(),
    criterion: PcSortCriterion.schema,
  }),
);
export type PcSortBoxesPayload = Infer<typeof PcSortBoxesPayload>;

export const PcRenameBoxPayload = defineRecord(
  "PcRenameBoxPayload",
  z.object({
    boxIndex: boxIndex(),
    name: trimmedText(1, 20, { tooShort: "箱子名称不能为空", tooLong: "箱子名称最多 20 字" }),
  }),
);
export type PcRenameBoxPayload = Infer<typeof PcRenameBoxPayload>;

export const InteractNpcPayload = defineRecord(
  "InteractNpcPayload",
  z.object({ npcLocalIndex: nonNegativeInt() }),
);
export type InteractNpcPayload = Infer<typeof InteractNpcPayload>;

/** Payload of both `mart_buy` and `mart_sell`. */
export const MartTradePayload = defineRecord(
  "MartTradePayload",
  z.object({ itemId: positiveInt(), quantity: intRange(1, 99) }),
);
export type MartTradePayload = Infer<typeof MartTradePayload>;

const pokemonPair = { firstPokemonId: uuid(), secondPokemonId: uuid() };

export const PartyReorderPayload = defineRecord("PartyReorderPayload", z.object(pokemonPair));
export type PartyReorderPayload = Infer<typeof PartyReorderPayload>;

export const PcTransferPayload = defineRecord(
  "PcTransferPayload",
  z.discriminatedUnion("operation", [
    z.object({
      operation: z.literal("deposit_to_box"),
      pokemonId: uuid(),
      boxIndex: boxIndex().optional(),
      boxSlot: boxSlot().optional(),
    }),
    z.object({ operation: z.literal("withdraw_to_party"), pokemonId: uuid() }),
    z.object({ operation: z.literal("swap"), ...pokemonPair }),
  ]),
);
export type PcTransferPayload = Infer<typeof PcTransferPayload>;

export const BagUseItemPayload = defineRecord(
  "BagUseItemPayload",
  z.object({
    itemId: positiveInt(),
    targetPokemonId: uuid().optional(),
    replaceMoveSlotIndex: replaceMoveSlotIndex().optional(),
  }),
);
export type BagUseItemPayload = Infer<typeof BagUseItemPayload>;

export const BagDestroyPayload = defineRecord(
  "BagDestroyPayload",
  z.object({ itemId: positiveInt(), quantity: intRange(1, 9999) }),
);
export type BagDestroyPayload = Infer<typeof BagDestroyPayload>;

export const PartyReleasePayload = defineRecord("PartyReleasePayload", z.object({ pokemonId: uuid() }));
export type PartyReleasePayload = Infer<typeof PartyReleasePayload>;

export const PartySetFollowerPayload = defineRecord(
  "PartySetFollowerPayload",
  z.discriminatedUnion("action", [
    z.object({ action: z.literal("set"), pokemonId: uuid() }),
    z.object({ action: z.literal("hide") }),
  ]),
);
export type PartySetFollowerPayload = Infer<typeof PartySetFollowerPayload>;

export const ResolveMoveLearnPayload = defineRecord(
  "ResolveMoveLearnPayload",
  z.object({
    pokemonId: uuid(),
    moveId: positiveInt(),
    decision: MoveLearnDecision.schema,
    replaceSlotIndex: replaceMoveSlotIndex().optional(),
  }),
);
export type ResolveMoveLearnPayload = Infer<typeof ResolveMoveLearnPayload>;

export const PvpChallengeSendPayload = defineRecord(
  "PvpChallengeSendPayload",
  z.object({ targetCharacterId: uuid(), levelMode: LevelMode.schema.default("flat_50") }),
);
export type PvpChallengeSendPayload = Infer<typeof PvpChallengeSendPayload>;

export const PvpChallengeRespondPayload = defineRecord(
  "PvpChallengeRespondPayload",
  z.object({ challengeId: textLength(8), accept: z.boolean() }),
);
export type PvpChallengeRespondPayload = Infer<typeof PvpChallengeRespondPayload>;

export const SpectateBattlePayload = defineRecord(
  "SpectateBattlePayload",
  z.object({ targetCharacterId: uuid().optional(), battleRoomId: textLength(1).optional() }),
);
export type SpectateBattlePayload = Infer<typeof SpectateBattlePayload>;

export const ChatSendPayload = defineRecord(
  "ChatSendPayload",
  z.object({
    channel: ChatChannelOrAlias.schema,
    content: textLength(1, 256),
    targetCharacterName: textLength(1, 32).optional(),
  }),
);
export type ChatSendPayload = Infer<typeof ChatSendPayload>;

export const ChatSetDndPayload = defineRecord(
  "ChatSetDndPayload",
  z.object({ enabled: z.boolean(), autoReply: textLength(0, 120).default(defaultDndAutoReply) }),
);
export type ChatSetDndPayload = Infer<typeof ChatSetDndPayload>;

/** The payload record of every message the client sends to the world room, by message type. */
export const worldRoomClientPayloads = {
  move: MovePayload,
  switch_channel: SwitchChannelPayload,
  claim_starter: ClaimStarterPayload,
  dev_set_lead: DevSetLeadPayload,
  hotbar_register: HotbarRegisterPayload,
  hotbar_unregister: HotbarUnregisterPayload,
  hotbar_trigger: HotbarTriggerPayload,
  pokemon_give_item: PokemonGiveItemPayload,
  pokemon_take_item: PokemonTakeItemPayload,
  pc_batch_move: PcBatchMovePayload,
  pc_sort_boxes: PcSortBoxesPayload,
  pc_rename_box: PcRenameBoxPayload,
  interact_npc: InteractNpcPayload,
  mart_buy: MartTradePayload,
  mart_sell: MartTradePayload,
  party_reorder: PartyReorderPayload,
  pc_transfer: PcTransferPayload,
  bag_use_item: BagUseItemPayload,
  bag_destroy: BagDestroyPayload,
  party_release: PartyReleasePayload,
  party_set_follower: PartySetFollowerPayload,
  resolve_move_learn: ResolveMoveLearnPayload,
  pvp_challenge_send: PvpChallengeSendPayload,
  pvp_challenge_respond: PvpChallengeRespondPayload,
  spectate_battle: SpectateBattlePayload,
  chat_send: ChatSendPayload,
  chat_set_dnd: ChatSetDndPayload,
  request_rpg_state: EmptyPayload,
  nurse_joy_heal: EmptyPayload,
  pc_open: EmptyPayload,
  logout: EmptyPayload,
} as const;
export type WorldRoomClientMessage = keyof typeof worldRoomClientPayloads;

/** The payload record of the one message the client sends to a battle room. */
export const battleRoomClientPayloads = {
  battle_action: BattleAction,
} as const;
export type BattleRoomClientMessage = keyof typeof battleRoomClientPayloads;
