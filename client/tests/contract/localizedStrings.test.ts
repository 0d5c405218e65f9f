import { describe, expect, it } from "vitest";
import { offlineDexData } from "../../src/contract/gameData";
import { lookupLocalizedString, type StringPackOverrides } from "../../src/contract/localizedStrings";

const zhPack: StringPackOverrides = {
  locale: "zh-Hans",
  overrides: {
    species: { "25": "电耗子", "1": "" },
    systemMessages: { NURSE_JOY_FAST_HEAL: "⚡ 满血满PP！" },
  },
};
const enPack: StringPackOverrides = { locale: "en", overrides: { species: { "25": "Sparky" } } };

describe("lookupLocalizedString", () => {
  it.each([
    ["species by number", "species", 25, "zh-Hans", undefined, "皮卡丘"],
    ["species by text id, English", "species", "25", "en", undefined, "Pikachu"],
    ["move", "moves", 33, "zh-Hans", undefined, "撞击"],
    ["ability", "abilities", 65, "en", undefined, "Overgrow"],
    ["item", "items", 1, "zh-Hans", undefined, "大师球"],
    ["absent item 543", "items", 543, "zh-Hans", undefined, "543"],
    ["unknown species", "species", 9999, "zh-Hans", undefined, "9999"],
    ["system message", "systemMessages", "MAP_BOUNDARY_CLOSED_PHASE1", "en", undefined, "The road ahead is under maintenance. Phase 1 ends at Pewter Gym."],
    ["unknown system message", "systemMessages", "NO_SUCH_KEY", "zh-Hans", undefined, "NO_SUCH_KEY"],
    ["inherited property is no entry", "species", "constructor", "zh-Hans", undefined, "constructor"],
    ["prototype key is no entry", "systemMessages", "__proto__", "en", undefined, "__proto__"],
    ["pack of the same locale", "species", 25, "zh-Hans", zhPack, "电耗子"],
    ["pack system message", "systemMessages", "NURSE_JOY_FAST_HEAL", "zh-Hans", zhPack, "⚡ 满血满PP！"],
    ["empty override ignored", "species", 1, "zh-Hans", zhPack, "妙蛙种子"],
    ["pack without the key", "species", 4, "zh-Hans", zhPack, "小火龙"],
    ["pack without the table", "moves", 33, "zh-Hans", zhPack, "撞击"],
    ["pack of another locale ignored", "species", 25, "zh-Hans", enPack, "皮卡丘"],
    ["English pack for English", "species", 25, "en", enPack, "Sparky"],
    ["pack override for an unknown id", "species", 9999, "en", { locale: "en", overrides: { species: { "9999": "Missing" } } }, "Missing"],
    ["inherited override is none", "species", "toString", "zh-Hans", zhPack, "toString"],
  ] as const)("%s", (_label, table, id, locale, pack, text) => {
    expect(lookupLocalizedString(offlineDexData, table, id, locale, pack)).toBe(text);
  });

  it("looks up in Simplified Chinese by default", () => {
    expect(lookupLocalizedString(offlineDexData, "species", 7)).toBe("杰尼龟");
  });
});
