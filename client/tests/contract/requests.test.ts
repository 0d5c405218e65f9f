import { describe, expect, it } from "vitest";
import type { z } from "zod";
import {
  AccountCredentials,
  BlockCharacterRequest,
  type ContractRecord,
  CreateCharacterRequest,
  CreateGuildRequest,
  DeleteCharacterRequest,
  InviteToGuildRequest,
  PcRenameBoxPayload,
  RespondFriendRequestRequest,
  RespondGuildInviteRequest,
  SendFriendRequestRequest,
  SetGuildMemberRoleRequest,
  TransferGuildLeaderRequest,
  UpdateGuildMotdRequest,
  UpdateSocialPreferencesRequest,
  UpdateTrainerCardRequest,
  WorldEnterRequest,
} from "../../src/contract";
import { ids } from "./fixtures";
import { expectFirstIssue, expectValid } from "./support";

type AnyRecord = ContractRecord<z.ZodType>;

const password = "correct horse";
const login = (username: string, pass = password) => ({ username, password: pass });
const newCharacter = (fields: Record<string, unknown>) => ({ name: "小赤", avatarPreset: "red_male", ...fields });
const astralLetter = "𠀀"; // a letter outside the BMP: two UTF-16 units

describe("first issue text of the request records", () => {
  it.each<[string, AnyRecord, unknown, string]>([
    ["username of two letters inside spaces", AccountCredentials, login("  ab  "), "用户名至少 3 个字符"],
    ["empty username: the length issue comes first", AccountCredentials, login(""), "用户名至少 3 个字符"],
    ["username of 25 letters", AccountCredentials, login("a".repeat(25)), "用户名最多 24 个字符"],
    ["overlong username with bad characters", AccountCredentials, login("a-".repeat(13)), "用户名最多 24 个字符"],
    ["username with a hyphen", AccountCredentials, login("ash-01"), "用户名仅允许英文字母、数字与下划线"],
    ["username with an inner space", AccountCredentials, login("ash 01"), "用户名仅允许英文字母、数字与下划线"],
    ["username of two emoji (four units)", AccountCredentials, login("😀😀"), "用户名仅允许英文字母、数字与下划线"],
    ["password of seven spaces", AccountCredentials, login("ash_01", " ".repeat(7)), "密码长度至少 8 位"],
    ["password of 129 characters", AccountCredentials, login("ash_01", "p".repeat(129)), "密码长度最多 128 位"],
    ["character name of one character", CreateCharacterRequest, newCharacter({ name: " 赤 " }), "角色昵称至少 2 个字符"],
    ["character name of 17 characters", CreateCharacterRequest, newCharacter({ name: "赤".repeat(17) }), "角色昵称最多 16 个字符"],
    [
      "character name of nine astral letters (18 units)",
      CreateCharacterRequest,
      newCharacter({ name: astralLetter.repeat(9) }),
      "角色昵称最多 16 个字符",
    ],
    [
      "character name with an inner space",
      CreateCharacterRequest,
      newCharacter({ name: "小 赤" }),
      "角色昵称仅允许中英文、数字、下划线或连字符",
    ],
    [
      "character name with punctuation",
      CreateCharacterRequest,
      newCharacter({ name: "小赤！" }),
      "角色昵称仅允许中英文、数字、下划线或连字符",
    ],
    ["rival name of spaces", CreateCharacterRequest, newCharacter({ rivalName: "   " }), "宿敌名称至少 1 个字符"],
    ["rival name of 17 characters", CreateCharacterRequest, newCharacter({ rivalName: "绿".repeat(17) }), "宿敌名称最多 16 个字符"],
    [
      "rival name with a dot",
      CreateCharacterRequest,
      newCharacter({ rivalName: "Mr.Blue" }),
      "宿敌名称仅允许中英文、数字、下划线或连字符",
    ],
    ["confirm name of one character", DeleteCharacterRequest, { confirmName: "赤" }, "角色昵称至少 2 个字符"],
    ["confirm name of 17 characters", DeleteCharacterRequest, { confirmName: "a".repeat(17) }, "角色昵称最多 16 个字符"],
    ["confirm name with a slash", DeleteCharacterRequest, { confirmName: "小/赤" }, "角色昵称仅允许中英文、数字、下划线或连字符"],
    ["box name of spaces", PcRenameBoxPayload, { boxIndex: 0, name: " \u3000 " }, "箱子名称不能为空"],
    ["box name of 21 characters", PcRenameBoxPayload, { boxIndex: 0, name: "箱".repeat(21) }, "箱子名称最多 20 字"],
    ["motto of 121 characters", UpdateTrainerCardRequest, { motto: "签".repeat(121) }, "个性签名最多 120 字"],
    ["no preference given", UpdateSocialPreferencesRequest, { unrelated: true }, "至少需要提供一项防打扰偏好设置"],
    ["friend request without target", SendFriendRequestRequest, {}, "必须指定目标角色 ID 或角色名"],
    ["block without target", BlockCharacterRequest, { reason: "刷屏" }, "必须指定待拉黑的目标角色 ID 或角色名"],
    ["guild invite without target", InviteToGuildRequest, {}, "必须指定被邀请角色 ID 或角色名"],
  ])("%s", (_label, record, input, message) => {
    expect(expectFirstIssue(record.check(input)).message).toBe(message);
  });
});

describe("accepted request bodies, normalised", () => {
  it.each<[string, AnyRecord, unknown, unknown]>([
    ["username trimmed", AccountCredentials, login(" red_01 "), login("red_01")],
    ["password of eight spaces kept as typed", AccountCredentials, login("red_01", " ".repeat(8)), login("red_01", " ".repeat(8))],
    [
      "character name of letters, digits, _ and -, with defaults",
      CreateCharacterRequest,
      { name: " 小赤_a-1 ", avatarPreset: "leaf_female", surplus: 1 },
      { name: "小赤_a-1", avatarPreset: "leaf_female", rivalName: "青绿", startingRegion: "kanto" },
    ],
    [
      "character name of eight astral letters (16 units)",
      CreateCharacterRequest,
      newCharacter({ name: astralLetter.repeat(8), rivalName: " Gary " }),
      { name: astralLetter.repeat(8), avatarPreset: "red_male", rivalName: "Gary", startingRegion: "kanto" },
    ],
    [
      "world entry with the default channel",
      WorldEnterRequest,
      { characterId: ids.character },
      { characterId: ids.character, preferredChannelId: 1 },
    ],
    [
      "world entry with a queue ticket",
      WorldEnterRequest,
      { characterId: ids.character, preferredChannelId: 99, queueTicketId: "qt-00000001" },
      { characterId: ids.character, preferredChannelId: 99, queueTicketId: "qt-00000001" },
    ],
    ["motto trimmed", UpdateTrainerCardRequest, { motto: ` ${"签".repeat(120)} ` }, { motto: "签".repeat(120) }],
    ["favourite species cleared", UpdateTrainerCardRequest, { favoriteSpeciesId: null }, { favoriteSpeciesId: null }],
    ["an empty trainer card update", UpdateTrainerCardRequest, {}, {}],
    [
      "one preference",
      UpdateSocialPreferencesRequest,
      { autoRejectDuelRequests: false },
      { autoRejectDuelRequests: false },
    ],
    [
      "friend request by trimmed name",
      SendFriendRequestRequest,
      { targetCharacterName: " 小茂 " },
      { targetCharacterName: "小茂" },
    ],
    [
      "block by id, reason defaults to empty",
      BlockCharacterRequest,
      { targetCharacterId: ids.otherCharacter },
      { targetCharacterId: ids.otherCharacter, reason: "" },
    ],
    [
      "guild created with trimmed members, motto defaults to empty",
      CreateGuildRequest,
      { name: " 关都探险队 ", tag: " KT " },
      { name: "关都探险队", tag: "KT", motto: "" },
    ],
    ["guild motto emptied", UpdateGuildMotdRequest, { motto: "   " }, { motto: "" }],
    ["friend request withdrawn", RespondFriendRequestRequest, { action: "cancel" }, { action: "cancel" }],
    ["guild invite declined", RespondGuildInviteRequest, { action: "decline" }, { action: "decline" }],
    ["member made officer", SetGuildMemberRoleRequest, { role: "officer" }, { role: "officer" }],
    [
      "leadership handed over",
      TransferGuildLeaderRequest,
      { targetCharacterId: ids.otherCharacter },
      { targetCharacterId: ids.otherCharacter },
    ],
  ])("%s", (_label, record, input, expected) => {
    expect(expectValid(record.check(input))).toEqual(expected);
  });
});

describe("refused request bodies", () => {
  it.each<[string, AnyRecord, unknown, readonly (string | number)[]]>([
    ["friend request by a name of spaces fails on the name", SendFriendRequestRequest, { targetCharacterName: "  " }, ["targetCharacterName"]],
    ["friend request by a bad id", SendFriendRequestRequest, { targetCharacterId: "小茂" }, ["targetCharacterId"]],
    ["guild invite by a name of 17", InviteToGuildRequest, { targetCharacterName: "茂".repeat(17) }, ["targetCharacterName"]],
    ["block reason of 121", BlockCharacterRequest, { targetCharacterName: "x", reason: "r".repeat(121) }, ["reason"]],
    ["guild tag of one character after trimming", CreateGuildRequest, { name: "关都探险队", tag: " K " }, ["tag"]],
    ["guild tag of five", CreateGuildRequest, { name: "关都探险队", tag: "KANTO" }, ["tag"]],
    ["guild name of 25", CreateGuildRequest, { name: "队".repeat(25), tag: "KT" }, ["name"]],
    ["guild motto of 201", UpdateGuildMotdRequest, { motto: "m".repeat(201) }, ["motto"]],
    ["leader is not an assignable role", SetGuildMemberRoleRequest, { role: "leader" }, ["role"]],
    ["friend answer outside its three", RespondFriendRequestRequest, { action: "ignore" }, ["action"]],
    ["guild answer cannot cancel", RespondGuildInviteRequest, { action: "cancel" }, ["action"]],
    ["favourite species 650", UpdateTrainerCardRequest, { favoriteSpeciesId: 650 }, ["favoriteSpeciesId"]],
    ["preference that is not a boolean", UpdateSocialPreferencesRequest, { autoRejectGuildInvites: "yes" }, ["autoRejectGuildInvites"]],
    ["unknown starting region", CreateCharacterRequest, newCharacter({ startingRegion: "johto" }), ["startingRegion"]],
    ["rival name null", CreateCharacterRequest, newCharacter({ rivalName: null }), ["rivalName"]],
    ["channel 100", WorldEnterRequest, { characterId: ids.character, preferredChannelId: 100 }, ["preferredChannelId"]],
    ["queue ticket of 7", WorldEnterRequest, { characterId: ids.character, queueTicketId: "qt-0001" }, ["queueTicketId"]],
    ["queue ticket of 65", WorldEnterRequest, { characterId: ids.character, queueTicketId: "q".repeat(65) }, ["queueTicketId"]],
  ])("%s", (_label, record, input, path) => {
    expect(expectFirstIssue(record.check(input)).path).toEqual(path);
  });
});
