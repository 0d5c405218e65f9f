import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { builtinStringPack, ClientSettings, defaultClientSettings, keybindingPreset } from "../../src/contract";
import {
  clearClientSettings,
  clearCustomStringPack,
  clearKeybindingConfig,
  loadClientSettings,
  loadCustomStringPack,
  loadKeybindingConfig,
  saveClientSettings,
  saveCustomStringPack,
  saveKeybindingConfig,
  serverEndpointOverrideStorageKey,
} from "../../src/storage";
import { expectValid } from "../contract/support";

const SETTINGS = "tessarel:settings:v1";
const QOL = "tessarel:qol-prefs:v1";
const KEYS = "tessarel:keybindings:v1";
const PACK = "tessarel:custom-string-pack:v1";

const json = (value: unknown) => JSON.stringify(value);
const settingsWith = (input: unknown) => expectValid(ClientSettings.check(input));

function store(entries: Record<string, string>): void {
  for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
}

function storedJson(key: string): unknown {
  const text = localStorage.getItem(key);
  return text === null ? null : JSON.parse(text);
}

function refuseStorage(method: "getItem" | "setItem" | "removeItem"): void {
  vi.spyOn(Storage.prototype, method).mockImplementation(() => {
    throw new DOMException("refused", method === "setItem" ? "QuotaExceededError" : "SecurityError");
  });
}

beforeEach(() => localStorage.clear());
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("loadClientSettings", () => {
  const stored = settingsWith({ video: { uiScale: 1.25 }, mobile: { showOnScreenControls: "off" } });

  it.each<[string, Record<string, string>, ClientSettings]>([
    ["nothing stored", {}, defaultClientSettings()],
    ["valid settings", { [SETTINGS]: json(stored) }, stored],
    [
      "valid settings beside a different mirror",
      { [SETTINGS]: json(stored), [QOL]: json({ virtualTouchControlsMode: "always" }) },
      stored,
    ],
    ["settings with only a version", { [SETTINGS]: json({ version: 1 }) }, defaultClientSettings()],
    [
      "invalid settings and a mirror",
      { [SETTINGS]: json({ video: { uiScale: 1.1 } }), [QOL]: json({ virtualTouchControlsMode: "always" }) },
      settingsWith({ mobile: { showOnScreenControls: "always" } }),
    ],
    [
      "only a mirror with fast text",
      { [QOL]: json({ fastTextSkipJoyDialogue: true }) },
      settingsWith({ gameplay: { fastTextSkipJoyDialogue: true, textSpeed: "fast" } }),
    ],
    [
      "settings text that is not JSON, and a mirror",
      { [SETTINGS]: "{video:", [QOL]: json({ virtualTouchControlsMode: "always" }) },
      defaultClientSettings(),
    ],
    ["a mirror text that is not JSON", { [QOL]: "nope" }, defaultClientSettings()],
    ["a mirror that does not validate", { [QOL]: json({ virtualTouchControlsMode: 3 }) }, defaultClientSettings()],
  ])("%s", (_label, entries, expected) => {
    store(entries);
    expect(loadClientSettings()).toEqual(expected);
  });

  it("answers the defaults when storage refuses reads, and without a page window", () => {
    store({ [SETTINGS]: json(stored) });
    refuseStorage("getItem");
    expect(loadClientSettings()).toEqual(defaultClientSettings());
    vi.restoreAllMocks();
    vi.stubGlobal("window", undefined);
    expect(loadClientSettings()).toEqual(defaultClientSettings());
  });

  it("leaves an unusable record stored", () => {
    store({ [SETTINGS]: json({ video: { uiScale: 1.1 } }) });
    loadClientSettings();
    expect(storedJson(SETTINGS)).toEqual({ video: { uiScale: 1.1 } });
  });
});

describe("saveClientSettings", () => {
  it("writes the settings and a mirror of exactly four members", () => {
    const settings = settingsWith({
      gameplay: { fastTextSkipJoyDialogue: true, showEncounterRateCard: true },
      mobile: { showOnScreenControls: "always" },
    });
    saveClientSettings(settings);
    expect(storedJson(SETTINGS)).toEqual(settings);
    expect(storedJson(QOL)).toStrictEqual({
      fastTextSkipJoyDialogue: true,
      showShinyCounterHud: true,
      showEncounterRateCard: true,
      virtualTouchControlsMode: "always",
    });
    expect(loadClientSettings()).toEqual(settings);
  });

  it("writes nothing for an invalid record", () => {
    const settings = defaultClientSettings();
    store({ [SETTINGS]: json(settings) });
    const invalid = { ...settings, video: { ...settings.video, uiScale: 1.1 } } as unknown as ClientSettings;
    expect(() => saveClientSettings(invalid)).not.toThrow();
    expect(storedJson(SETTINGS)).toEqual(settings);
    expect(localStorage.getItem(QOL)).toBeNull();
  });

  it("swallows a full or refused storage", () => {
    refuseStorage("setItem");
    expect(() => saveClientSettings(defaultClientSettings())).not.toThrow();
  });

  it("is cleared together with its mirror, leaving the other keys", () => {
    saveClientSettings(defaultClientSettings());
    store({ [PACK]: json(builtinStringPack), [serverEndpointOverrideStorageKey]: "{}" });
    clearClientSettings();
    expect([SETTINGS, QOL].map((key) => localStorage.getItem(key))).toEqual([null, null]);
    expect(localStorage.getItem(PACK)).not.toBeNull();
    expect(localStorage.getItem("tessarel:server-endpoint-override:v1")).toBe("{}");
    refuseStorage("removeItem");
    expect(() => clearClientSettings()).not.toThrow();
  });
});

describe("key bindings", () => {
  const classic = keybindingPreset("quillet_classic");

  it.each<[string, string | null]>([
    ["nothing stored", null],
    ["text that is not JSON", "[["],
    ["three keys for one action", json({ presetId: "quillet_classic", bindings: { key_a: ["KeyZ", "Space", "Enter"] } })],
    ["an unknown preset", json({ presetId: "arcade" })],
  ])("loads the classic preset for %s", (_label, text) => {
    if (text !== null) store({ [KEYS]: text });
    expect(loadKeybindingConfig()).toEqual(classic);
  });

  it("round-trips a saved config, and loads the classic preset when reads fail", () => {
    const modern = keybindingPreset("wasd_modern");
    saveKeybindingConfig(modern);
    expect(storedJson(KEYS)).toEqual(modern);
    expect(loadKeybindingConfig()).toEqual(modern);
    refuseStorage("getItem");
    expect(loadKeybindingConfig()).toEqual(classic);
  });

  it("saves conflicting bindings (the window checks them) but not an invalid record", () => {
    const conflicting = keybindingPreset("quillet_classic");
    conflicting.bindings.open_bag = ["KeyX"];
    saveKeybindingConfig(conflicting);
    expect(loadKeybindingConfig().bindings.open_bag).toEqual(["KeyX"]);

    const invalid = keybindingPreset("quillet_classic");
    invalid.bindings.up = ["ArrowUp", "KeyW", "KeyI"];
    saveKeybindingConfig(invalid);
    expect(loadKeybindingConfig().bindings.up).toEqual(["ArrowUp"]);
  });

  it("is cleared", () => {
    saveKeybindingConfig(classic);
    clearKeybindingConfig();
    expect(localStorage.getItem(KEYS)).toBeNull();
  });
});

describe("custom string pack", () => {
  it.each<[string, string | null]>([
    ["nothing stored", null],
    ["text that is not JSON", "{"],
    ["a pack without a name", json({ ...builtinStringPack, packName: "" })],
  ])("loads none for %s", (_label, text) => {
    if (text !== null) store({ [PACK]: text });
    expect(loadCustomStringPack()).toBeUndefined();
    if (text !== null) expect(localStorage.getItem(PACK)).toBe(text);
  });

  it("saves, loads and clears a pack", () => {
    saveCustomStringPack(builtinStringPack);
    expect(loadCustomStringPack()).toEqual(builtinStringPack);
    clearCustomStringPack();
    expect(localStorage.getItem(PACK)).toBeNull();
    vi.stubGlobal("window", undefined);
    expect(loadCustomStringPack()).toBeUndefined();
  });
});
