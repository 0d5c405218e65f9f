import { describe, expect, it } from "vitest";
import { formatRomExtractorError, formatRomExtractorErrorDetail } from "../../src/bridge/errorText";

const hackLead = "检测到民间魔改 Hack ROM（图形表与原版不同构）：";
const wrongSlotLead = "卡带型号与当前槽位不匹配：";

describe("formatRomExtractorError", () => {
  // The error values exactly as the service's JSON form arrives in the page.
  it.each([
    ['{"code":"IO","message":"No such file or directory (os error 2)"}', "[IO] No such file or directory (os error 2)"],
    ['{"code":"IO","message":""}', "[IO] "],
    ['{"code":"STREAM_TOO_SMALL","message":100}', "[STREAM_TOO_SMALL] 100"],
    ['{"code":"INVALID_GAME_CODE"}', "[INVALID_GAME_CODE] "],
    [
      '{"code":"WRONG_SLOT_GAME_CODE","message":{"actual_code":"IPKE","expected_prefixes":"IRB/IRA","slot_id":"slot3_black_white"}}',
      wrongSlotLead + "[slot3_black_white] 期望前缀 IRB/IRA，实际读取 IPKE",
    ],
    [
      '{"code":"HACK_ROM_GRAPHICS_TAMPERED","message":{"reason":"tileset anchor mismatch","slot_id":"slot1_firered"}}',
      hackLead + "[slot1_firered] tileset anchor mismatch",
    ],
    ['{"code":"CORRUPT_COMPRESSION","message":"LZ10 back-reference before output start"}', "[CORRUPT_COMPRESSION] LZ10 back-reference before output start"],
    ['{"code":"CORRUPT_CONTAINER","message":{"container":"NARC","reason":"missing GMIF chunk magic"}}', "[CORRUPT_CONTAINER] missing GMIF chunk magic"],
    ['{"code":"WEBP_ENCODE","message":"RGBA buffer of 12 bytes does not match 2x2"}', "[WEBP_ENCODE] RGBA buffer of 12 bytes does not match 2x2"],
    ['{"code":"PATH_TRAVERSAL_BLOCKED","message":"local-asset://localhost/../x"}', "[PATH_TRAVERSAL_BLOCKED] local-asset://localhost/../x"],
    // shapes the service does not send still give one line
    ['{"code":"HACK_ROM_GRAPHICS_TAMPERED"}', hackLead],
    ['{"code":"WRONG_SLOT_GAME_CODE","message":{"expected_prefixes":"BPE","actual_code":"BPRE"}}', wrongSlotLead + "期望前缀 BPE，实际读取 BPRE"],
    ['{"code":"NEW_CODE","message":{"a":1,"b":[2,"x"]}}', '[NEW_CODE] {"a":1,"b":[2,"x"]}'],
    ['{"code":7,"message":null}', "[7] null"],
  ])("%s", (json, expected) => {
    expect(formatRomExtractorError(JSON.parse(json))).toBe(expected);
  });

  it.each<[string, unknown, string]>([
    ["a shell text", "Command no_such_command not found", "Command no_such_command not found"],
    ["an argument that fails to decode", "invalid args `request` for command `bake_all_rom_slots`: missing field `slotUris`", "invalid args `request` for command `bake_all_rom_slots`: missing field `slotUris`"],
    ["a page error", new TypeError("Failed to fetch"), "Failed to fetch"],
    ["a number", 42, "42"],
    ["undefined", undefined, "undefined"],
    ["null", null, "null"],
    ["an object without code", { reason: "x" }, "[object Object]"],
  ])("%s is shown as it is", (_name, value, expected) => {
    expect(formatRomExtractorError(value)).toBe(expected);
  });

  it("takes a page error's inherited code for no service code", () => {
    const error = new DOMException("The operation was aborted.", "AbortError");
    expect(formatRomExtractorError(error)).toBe("The operation was aborted.");
  });
});

describe("formatRomExtractorErrorDetail", () => {
  it.each<[string, unknown, string]>([
    ["a text", "boom", "boom"],
    ["a reason with a slot", { slot_id: "slot2_emerald", reason: "r" }, "[slot2_emerald] r"],
    ["a reason without a slot", { container: "NitroFS", reason: "r" }, "r"],
    ["a slot id that is not a text", { slot_id: 3, reason: "r" }, "r"],
    ["a reason before the prefix fields", { reason: "r", expected_prefixes: "BPR", actual_code: "AXVE" }, "r"],
    ["a non-text reason falls to the prefix fields", { slot_id: "s", reason: 1, expected_prefixes: "BPR", actual_code: "AXVE" }, "[s] 期望前缀 BPR，实际读取 AXVE"],
    ["prefixes without a code", { expected_prefixes: "BPR" }, '{"expected_prefixes":"BPR"}'],
    ["an array", [1, "a"], '[1,"a"]'],
    ["a number", 100, "100"],
    ["a boolean", false, "false"],
    ["null", null, "null"],
  ])("%s", (_name, value, expected) => {
    expect(formatRomExtractorErrorDetail(value)).toBe(expected);
  });

  it("does not fail on a value without a JSON form", () => {
    const cyclic: Record<string, unknown> = {};
    cyclic["self"] = cyclic;
    expect(formatRomExtractorErrorDetail(cyclic)).toBe("[object Object]");
    expect(formatRomExtractorErrorDetail({ big: 1n })).toBe("[object Object]");
  });
});
