import { describe, expect, it } from "vitest";
import type { z } from "zod";
import {
  BagDestroyPayload,
  BagUseItemPayload,
  ChatSendPayload,
  ChatSetDndPayload,
  ClaimStarterPayload,
  type ContractRecord,
  DevSetLeadPayload,
  EmptyPayload,
  HotbarTriggerPayload,
  MartTradePayload,
  MovePayload,
  NpcContextPayload,
  PartySetFollowerPayload,
  PcBatchMovePayload,
  PcSortBoxesPayload,
  PcTransferPayload,
  PvpChallengeRespondPayload,
  PvpChallengeSendPayload,
  ResolveMoveLearnPayload,
  SpectateBattlePayload,
  SwitchChannelPayload,
} from "../../src/contract";
import { ids } from "./fixtures";
import { expectFirstIssue, expectValid } from "./support";

type AnyRecord = ContractRecord<z.ZodType>;

const batchOf30 = { pokemonIds: Array<string>(30).fill(ids.pokemon), targetBoxIndex: 31 };

describe("world room payloads the client sends", () => {
  it.each<[string, AnyRecord, unknown, unknown]>([
    ["step, walking by default", MovePayload, { seq: 0, direction: "up" }, { seq: 0, direction: "up", isRunning: false }],
    ["starter 7", ClaimStarterPayload, { starterSpeciesId: 7 }, { starterSpeciesId: 7 }],
    ["dev lead, not shiny by default", DevSetLeadPayload, { speciesId: 649 }, { speciesId: 649, isShiny: false }],
    [
      "hotbar trigger replacing move slot 0",
      HotbarTriggerPayload,
      { slotKind: "battle", slotIndex: 1, replaceMoveSlotIndex: 0 },
      { slotKind: "battle", slotIndex: 1, replaceMoveSlotIndex: 0 },
    ],
    ["batch of 30", PcBatchMovePayload, batchOf30, batchOf30],
    ["sort all boxes", PcSortBoxesPayload, { scope: "all_boxes", criterion: "iv_total" }, { scope: "all_boxes", criterion: "iv_total" }],
    [
      "deposit without a place",
      PcTransferPayload,
      { operation: "deposit_to_box", pokemonId: ids.pokemon },
      { operation: "deposit_to_box", pokemonId: ids.pokemon },
    ],
    [
      "swap drops members of other operations",
      PcTransferPayload,
      { operation: "swap", firstPokemonId: ids.pokemon, secondPokemonId: ids.otherPokemon, boxIndex: 2 },
      { operation: "swap", firstPokemonId: ids.pokemon, secondPokemonId: ids.otherPokemon },
    ],
    ["hide follower", PartySetFollowerPayload, { action: "hide", pokemonId: ids.pokemon }, { action: "hide" }],
    ["use an item without target", BagUseItemPayload, { itemId: 76 }, { itemId: 76 }],
    ["buy 99", MartTradePayload, { itemId: 4, quantity: 99 }, { itemId: 4, quantity: 99 }],
    ["destroy 9999", BagDestroyPayload, { itemId: 4, quantity: 9999 }, { itemId: 4, quantity: 9999 }],
    [
      "skip a move",
      ResolveMoveLearnPayload,
      { pokemonId: ids.pokemon, moveId: 52, decision: "skip" },
      { pokemonId: ids.pokemon, moveId: 52, decision: "skip" },
    ],
    [
      "challenge at level 50 by default",
      PvpChallengeSendPayload,
      { targetCharacterId: ids.otherCharacter },
      { targetCharacterId: ids.otherCharacter, levelMode: "flat_50" },
    ],
    ["spectate by room", SpectateBattlePayload, { battleRoomId: "b" }, { battleRoomId: "b" }],
    [
      "chat on the alias world",
      ChatSendPayload,
      { channel: "world", content: "大家好" },
      { channel: "world", content: "大家好" },
    ],
    [
      "whisper",
      ChatSendPayload,
      { channel: "whisper", content: "嗨", targetCharacterName: "小茂" },
      { channel: "whisper", content: "嗨", targetCharacterName: "小茂" },
    ],
    ["do not disturb with the default reply", ChatSetDndPayload, { enabled: true }, { enabled: true, autoReply: "当前忙碌中，稍后回复。" }],
    ["an empty payload drops what it is given", EmptyPayload, { npcLocalIndex: 2 }, {}],
    ["NPC context satisfied by an empty object", NpcContextPayload, {}, {}],
    ["NPC context with an index", NpcContextPayload, { npcLocalIndex: 0 }, { npcLocalIndex: 0 }],
  ])("%s", (_label, record, input, expected) => {
    expect(expectValid(record.check(input))).toEqual(expected);
  });

  it.each<[string, AnyRecord, unknown, readonly (string | number)[]]>([
    ["step with a negative sequence", MovePayload, { seq: -1, direction: "up" }, ["seq"]],
    ["channel 0", SwitchChannelPayload, { targetChannelId: 0 }, ["targetChannelId"]],
    ["starter 25", ClaimStarterPayload, { starterSpeciesId: 25 }, ["starterSpeciesId"]],
    ["hotbar slot 10", HotbarTriggerPayload, { slotKind: "general", slotIndex: 10 }, ["slotIndex"]],
    ["replace move slot 4", BagUseItemPayload, { itemId: 1, replaceMoveSlotIndex: 4 }, ["replaceMoveSlotIndex"]],
    ["target that is not a uuid", BagUseItemPayload, { itemId: 1, targetPokemonId: "p1" }, ["targetPokemonId"]],
    ["empty batch", PcBatchMovePayload, { pokemonIds: [], targetBoxIndex: 0 }, ["pokemonIds"]],
    ["batch of 31", PcBatchMovePayload, { pokemonIds: Array(31).fill(ids.pokemon), targetBoxIndex: 0 }, ["pokemonIds"]],
    ["box 32", PcBatchMovePayload, { pokemonIds: [ids.pokemon], targetBoxIndex: 32 }, ["targetBoxIndex"]],
    ["deposit into slot 30", PcTransferPayload, { operation: "deposit_to_box", pokemonId: ids.pokemon, boxSlot: 30 }, ["boxSlot"]],
    ["unknown transfer", PcTransferPayload, { operation: "release", pokemonId: ids.pokemon }, ["operation"]],
    ["set follower without id", PartySetFollowerPayload, { action: "set" }, ["pokemonId"]],
    ["buy 100", MartTradePayload, { itemId: 4, quantity: 100 }, ["quantity"]],
    ["destroy 10000", BagDestroyPayload, { itemId: 4, quantity: 10000 }, ["quantity"]],
    ["learn decision keep", ResolveMoveLearnPayload, { pokemonId: ids.pokemon, moveId: 1, decision: "keep" }, ["decision"]],
    ["challenge at an unknown level mode", PvpChallengeSendPayload, { targetCharacterId: ids.otherCharacter, levelMode: "flat_100" }, ["levelMode"]],
    ["challenge id of 7", PvpChallengeRespondPayload, { challengeId: "duel-01", accept: true }, ["challengeId"]],
    ["chat of 257 units", ChatSendPayload, { channel: "normal", content: "x".repeat(257) }, ["content"]],
    ["chat on an unknown channel", ChatSendPayload, { channel: "local", content: "x" }, ["channel"]],
    ["whisper target of 33", ChatSendPayload, { channel: "whisper", content: "x", targetCharacterName: "n".repeat(33) }, ["targetCharacterName"]],
    ["auto-reply of 121", ChatSetDndPayload, { enabled: true, autoReply: "忙".repeat(121) }, ["autoReply"]],
  ])("refuses %s", (_label, record, input, path) => {
    expect(expectFirstIssue(record.check(input)).path).toEqual(path);
  });
});
