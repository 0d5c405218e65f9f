import { describe, expect, it } from "vitest";
import { ChatChannel, ChatMessage, ChatTab, GmCommandResult } from "../../src/contract";
import * as fx from "./fixtures";
import { expectValid, withMember, withoutMember } from "./support";

describe("ChatMessage", () => {
  it.each(["world", "nearby", "team", "system_announce"])("keeps the channel %s as received", (channel) => {
    expect(expectValid(ChatMessage.check({ ...fx.chatMessage(), channel })).channel).toBe(channel);
  });

  it.each<[string, unknown, boolean]>([
    ["channel", "local", false],
    ["targetCharacterId", undefined, true],
    ["targetName", "小茂", true],
    ["targetName", "", false],
    ["guildTag", undefined, true],
    ["guildTag", "KANTOKNT", true],
    ["guildTag", "KANTOKNTX", false],
    ["senderCharacterId", null, true],
    ["senderCharacterId", undefined, false],
    ["senderName", "名".repeat(33), false],
    ["content", "", false],
    ["channelId", 0, false],
    ["mapId", "MAP_CERULEAN_CITY", false],
    ["sentAtEpochMs", -1, false],
  ])("%s = %s -> %s", (member, value, ok) => {
    const input = value === undefined ? withoutMember(fx.chatMessage(), [], member) : withMember(fx.chatMessage(), [], member, value);
    expect(ChatMessage.check(input).ok).toBe(ok);
  });
});

describe("ChatTab", () => {
  const tab = (fields: Record<string, unknown>) => ({ id: "custom-1", name: "交易与全服", channels: ["trade", "global"], ...fields });

  it.each<[string, Record<string, unknown>, boolean]>([
    ["every channel once", { channels: [...ChatChannel.values] }, true],
    ["the alias world", { channels: ["normal", "world"] }, false],
    ["no channel", { channels: [] }, false],
    ["twelve entries", { channels: [...ChatChannel.values, "normal"] }, false],
    ["id of 32", { id: "t".repeat(32) }, true],
    ["id of 33", { id: "t".repeat(33) }, false],
    ["empty id", { id: "" }, false],
  ])("%s -> %s", (_label, fields, ok) => {
    expect(ChatTab.check(tab(fields)).ok).toBe(ok);
  });
});

describe("GmCommandResult", () => {
  it("takes a result without audit id", () => {
    const result = { ok: false, verb: "//tp", code: "MAP_NOT_OPEN", message: "地图未开放" };
    expect(expectValid(GmCommandResult.check(result))).toEqual(result);
  });
});
