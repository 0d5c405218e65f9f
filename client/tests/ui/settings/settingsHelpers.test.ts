import { describe, expect, it } from "vitest";
import {
  type ChatTab,
  type ClientSettings,
  defaultClientSettings,
  type KeybindAction,
  type KeybindingConfig,
  keybindingPreset,
  validateKeybindingConfig,
} from "../../../src/contract";
import { assignKeyToSlot, type CaptureTarget, clearLastKey } from "../../../src/ui/settings/bindingEdits";
import { type PendingRevert, revertGuardedSave } from "../../../src/ui/settings/guardedRevert";
import { keywordTextOf, parseKeywordText } from "../../../src/ui/settings/keywordText";

describe("parseKeywordText", () => {
  const words = (count: number) => Array.from({ length: count }, (_, index) => "词" + index);
  it.each([
    ["three separators and an empty piece", "闪光, 尼比道馆，，皮卡丘\n", ["闪光", "尼比道馆", "皮卡丘"]],
    ["line breaks of every kind", "a\r\nb\rc\nd", ["a", "b", "c", "d"]],
    ["blank pieces", " , \n ，", []],
    ["an empty text", "", []],
    ["a 33-unit piece dropped, a 32-unit piece kept", "x".repeat(33) + "," + "y".repeat(32), ["y".repeat(32)]],
    // An astral character is two UTF-16 units: 16 of them fill the 32 units.
    ["length counted in UTF-16 units", "😀".repeat(17) + ",", []],
    ["25 keywords keep the first 24", words(25).join(","), words(24)],
    ["pieces counted after dropping", ",".repeat(30) + words(24).join(","), words(24)],
  ])("%s", (_name, text, expected) => {
    expect(parseKeywordText(text)).toEqual(expected);
  });

  it("round-trips the joined text", () => {
    expect(parseKeywordText(keywordTextOf(["闪光", "皮卡丘"]))).toEqual(["闪光", "皮卡丘"]);
  });
});

describe("binding edits", () => {
  const withKeys = (keys: string[]): KeybindingConfig => {
    const config = keybindingPreset("quillet_classic");
    return { ...config, bindings: { ...config.bindings, key_x: keys } };
  };
  it.each<[string, string[], 0 | 1, string[]]>([
    ["primary replaces the first key", ["KeyS", "KeyQ"], 0, ["KeyK", "KeyQ"]],
    ["primary of an empty list", [], 0, ["KeyK"]],
    ["secondary of an empty list becomes the first key", [], 1, ["KeyK"]],
    ["secondary appends to one key", ["KeyS"], 1, ["KeyS", "KeyK"]],
    ["secondary replaces the second key", ["KeyS", "KeyQ"], 1, ["KeyS", "KeyK"]],
    ["empty entries are dropped", ["", "KeyQ"], 1, ["KeyQ", "KeyK"]],
  ])("%s", (_name, keys, slotIndex, expected) => {
    const target: CaptureTarget = { actionId: "key_x", slotIndex };
    expect(assignKeyToSlot(withKeys(keys), target, "KeyK").bindings.key_x).toEqual(expected);
  });

  it.each([
    [["KeyS", "KeyQ"], ["KeyS"]],
    [["KeyS"], []],
    [[], []],
  ])("clearing the last key of %j leaves %j", (keys, expected) => {
    expect(clearLastKey(withKeys(keys), "key_x").bindings.key_x).toEqual(expected);
  });
});

describe("revertGuardedSave", () => {
  type SettingsEdit = (settings: ClientSettings) => void;
  const settingsWith = (base: ClientSettings, edit: SettingsEdit): ClientSettings => {
    const copy = structuredClone(base);
    edit(copy);
    return copy;
  };
  const bindingsWith = (base: KeybindingConfig, keys: Partial<Record<KeybindAction, string[]>>): KeybindingConfig => ({
    ...base,
    bindings: { ...base.bindings, ...keys },
  });

  const tradeTab: ChatTab = { id: "tab-1", name: "交易", channels: ["trade"] };
  const before = defaultClientSettings();
  const saved = settingsWith(before, (s) => {
    s.video.uiScale = 1.15;
    s.sound.masterVolume = 0.2;
    s.chat.wordPingKeywords = ["闪光"];
  });
  const classic = keybindingPreset("quillet_classic");
  const savedBindings = bindingsWith(classic, { open_bag: ["KeyK"] });
  const pending: PendingRevert = {
    previousSettings: before,
    previousKeybindings: classic,
    nextSettings: saved,
    nextKeybindings: savedBindings,
    remainingSeconds: 0,
  };

  it.each<[string, SettingsEdit, SettingsEdit]>([
    [
      "every field of the save goes back when nothing changed since",
      () => undefined,
      () => undefined,
    ],
    [
      "fields changed elsewhere meanwhile stay",
      (s) => {
        s.interface.hideGui = true;
        s.chat.dndEnabled = true;
        s.chat.customTabs = [tradeTab];
        s.gameplay.showShinyCounterHud = false;
      },
      (s) => {
        s.interface.hideGui = true;
        s.chat.dndEnabled = true;
        s.chat.customTabs = [tradeTab];
        s.gameplay.showShinyCounterHud = false;
      },
    ],
    [
      "a saved field changed again meanwhile keeps the newer value",
      (s) => {
        s.sound.masterVolume = 0.5;
        s.chat.wordPingKeywords = ["闪光", "皮卡丘"];
      },
      (s) => {
        s.sound.masterVolume = 0.5;
        s.chat.wordPingKeywords = ["闪光", "皮卡丘"];
      },
    ],
  ])("%s", (_name, meanwhile, expectedEdit) => {
    const current = settingsWith(saved, meanwhile);
    const expected = settingsWith(before, expectedEdit);
    expect(revertGuardedSave(pending, current, savedBindings).settings).toEqual(expected);
  });

  it("reverts the scale while the custom tabs and do-not-disturb made meanwhile survive", () => {
    const current = settingsWith(saved, (s) => {
      s.chat.dndEnabled = true;
      s.chat.dndAutoReply = "稍后";
    });
    const { settings } = revertGuardedSave(pending, current, savedBindings);
    expect(settings.video.uiScale).toBe(1);
    expect(settings.chat.dndEnabled).toBe(true);
    expect(settings.chat.dndAutoReply).toBe("稍后");
  });

  it.each<[string, Partial<Record<KeybindAction, string[]>>, Partial<Record<KeybindAction, string[]>>]>([
    ["a binding of the save goes back", {}, { open_bag: ["KeyB"] }],
    ["a binding changed meanwhile stays", { open_bag: ["KeyL"] }, { open_bag: ["KeyL"] }],
    ["another action changed meanwhile stays", { open_codex: ["KeyM"] }, { open_bag: ["KeyB"], open_codex: ["KeyM"] }],
    // The old key of open_bag was taken by open_codex meanwhile: open_bag keeps its key.
    ["a revert that would clash keeps the current keys", { open_codex: ["KeyB"] }, { open_bag: ["KeyK"], open_codex: ["KeyB"] }],
  ])("%s", (_name, meanwhile, expected) => {
    const current = bindingsWith(savedBindings, meanwhile);
    const { keybindings } = revertGuardedSave(pending, saved, current);
    expect(keybindings.bindings).toEqual(bindingsWith(current, expected).bindings);
    expect(validateKeybindingConfig(keybindings).ok).toBe(true);
  });

  it("reverts a swap of two keys made by the save", () => {
    const swapped = bindingsWith(classic, { open_bag: ["KeyN"], open_codex: ["KeyB"] });
    const swap: PendingRevert = { ...pending, nextKeybindings: swapped };
    const { keybindings } = revertGuardedSave(swap, saved, swapped);
    expect(keybindings.bindings.open_bag).toEqual(["KeyB"]);
    expect(keybindings.bindings.open_codex).toEqual(["KeyN"]);
  });

  it("reverts the preset only when it is still the saved one", () => {
    const wasd = keybindingPreset("wasd_modern");
    const presetSave: PendingRevert = { ...pending, nextKeybindings: wasd };
    expect(revertGuardedSave(presetSave, saved, wasd).keybindings).toEqual(classic);
    const meanwhile = { ...wasd, presetId: "quillet_classic" as const };
    expect(revertGuardedSave(presetSave, saved, meanwhile).keybindings.presetId).toBe("quillet_classic");
  });
});
