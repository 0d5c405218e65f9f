import { describe, expect, it } from "vitest";
import { builtinStringPack, CustomStringPack, stringPackOverride } from "../../src/contract";
import { expectValid } from "../contract/support";

const pack = (fields: Record<string, unknown>) => ({ packName: "测试包", locale: "zh-Hans", overrides: {}, ...fields });

describe("CustomStringPack", () => {
  it("accepts the built-in sample pack as it is", () => {
    expect(expectValid(CustomStringPack.check(builtinStringPack))).toEqual(builtinStringPack);
    expect(builtinStringPack.overrides.systemMessages?.["NURSE_JOY_FAST_HEAL"]).toBe("⚡ 满血满PP！");
  });

  it.each<[string, Record<string, unknown>, boolean]>([
    ["a name of 64", { packName: "包".repeat(64) }, true],
    ["a name of 65", { packName: "包".repeat(65) }, false],
    ["a name of 33 emoji (66 units)", { packName: "😀".repeat(33) }, false],
    ["an empty name", { packName: "" }, false],
    ["locale en", { locale: "en" }, true],
    ["locale ja", { locale: "ja" }, false],
    ["no overrides", { overrides: undefined }, false],
    ["a species name of 64", { overrides: { species: { "25": "皮".repeat(64) } } }, true],
    ["a species name of 65", { overrides: { species: { "25": "皮".repeat(65) } } }, false],
    ["an empty item name", { overrides: { items: { "1": "" } } }, false],
    ["a numeric move name", { overrides: { moves: { "33": 33 } } }, false],
    ["a system message of 256", { overrides: { systemMessages: { KEY: "字".repeat(256) } } }, true],
    ["a system message of 257", { overrides: { systemMessages: { KEY: "字".repeat(257) } } }, false],
  ])("%s -> %s", (_label, fields, ok) => {
    expect(CustomStringPack.check(pack(fields)).ok).toBe(ok);
  });
});

describe("stringPackOverride", () => {
  const stored = expectValid(
    CustomStringPack.check(
      JSON.parse(
        '{"packName":"p","locale":"zh-Hans","overrides":{"species":{"25":"电耗子","constructor":"构造"},' +
          '"moves":{"__proto__":"原型","toString":"串"},"__proto__":{"species":{"1":"污染"}}}}',
      ),
    ),
  );

  it.each<[string, Parameters<typeof stringPackOverride>[1], string | number, string | undefined]>([
    ["a held species by number", "species", 25, "电耗子"],
    ["a held species by text", "species", "25", "电耗子"],
    ["constructor when the pack holds it", "species", "constructor", "构造"],
    ["a species the pack lacks", "species", 1, undefined],
    ["toString when the pack holds it", "moves", "toString", "串"],
    ["constructor when the pack lacks it", "moves", "constructor", undefined],
    ["__proto__ of a table", "moves", "__proto__", undefined],
    ["hasOwnProperty of a table", "moves", "hasOwnProperty", undefined],
    ["a table the pack lacks", "items", "constructor", undefined],
    ["system messages the pack lacks", "systemMessages", "NURSE_JOY_FAST_HEAL", undefined],
  ])("%s", (_label, table, key, expected) => {
    expect(stringPackOverride(stored, table, key)).toBe(expected);
  });

  it("reads the built-in pack's system messages", () => {
    expect(stringPackOverride(builtinStringPack, "systemMessages", "MAP_WARP_LOCKED_PHASE1")).toBe("🔒 二期开放");
  });

  it("leaves the prototypes of the parsed pack untouched", () => {
    expect(Object.getPrototypeOf(stored.overrides.moves)).toBe(Object.prototype);
    expect(({} as Record<string, unknown>)["species"]).toBeUndefined();
  });
});
