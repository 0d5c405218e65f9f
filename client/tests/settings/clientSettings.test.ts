import { describe, expect, it } from "vitest";
import {
  ClientSettings,
  defaultClientSettings,
  migrateQolPrefsToSettings,
  needsRevertConfirmation,
  qolPrefsFromSettings,
  SettingsPage,
  uiScaleOptions,
} from "../../src/contract";
import { expectFirstIssue, expectValid } from "../contract/support";

describe("ClientSettings defaults", () => {
  it("parses an empty object to every default", () => {
    const settings = expectValid(ClientSettings.check({}));
    expect(settings).toEqual(defaultClientSettings());
    expect(settings.version).toBe(1);
    expect(settings.video).toEqual({ uiScale: 1, fullscreen: false, showFpsCounter: false, battleBackgroundEnabled: true });
    expect(settings.sound).toEqual({ masterVolume: 0.75, sfxVolume: 0.7, muteOnUnfocus: true });
    expect(settings.mobile).toMatchObject({ showOnScreenControls: "auto", dpadDeadzoneRadius: 0.2, dpadStickyStrength: 0.35 });
    expect(settings.gameplay).toMatchObject({ textSpeed: "normal", showDamagePercentageLevel: 1, autoSprint: true });
    expect(settings.language).toEqual({ locale: "zh-Hans" });
    expect(settings.chat).toMatchObject({
      chatOpacity: 0.9,
      dndAutoReply: "当前忙碌中，稍后回复。",
      wordPingKeywords: [],
      customTabs: [],
    });
    expect(settings.interface).toEqual({ hideGui: false, hudOpacity: 1, showSelfName: true, themeTone: "slate_night" });
  });

  it("gives every parse its own lists and groups", () => {
    const first = defaultClientSettings();
    const second = defaultClientSettings();
    first.chat.wordPingKeywords.push("闪光");
    first.video.fullscreen = true;
    expect(second.chat.wordPingKeywords).toEqual([]);
    expect(second.video.fullscreen).toBe(false);
    expect(defaultClientSettings().chat.wordPingKeywords).toEqual([]);
  });

  it("fills the missing members of a partial group", () => {
    const settings = expectValid(ClientSettings.check({ version: 1, sound: { masterVolume: 0.2 } }));
    expect(settings.sound).toEqual({ masterVolume: 0.2, sfxVolume: 0.7, muteOnUnfocus: true });
    expect(settings.video.uiScale).toBe(1);
  });
});

describe("ClientSettings bounds", () => {
  it.each([1.1, 0.8, 1.2, "1", null])("uiScale %s fails with the fixed message", (uiScale) => {
    const issue = expectFirstIssue(ClientSettings.check({ video: { uiScale } }));
    expect(issue.path).toEqual(["video", "uiScale"]);
    expect(issue.message).toBe("uiScale must be one of 0.85, 1, 1.15, 1.25");
  });

  it.each(uiScaleOptions)("uiScale %s passes", (uiScale) => {
    expect(expectValid(ClientSettings.check({ video: { uiScale } })).video.uiScale).toBe(uiScale);
  });

  const keywords = (count: number, length = 2) => Array.from({ length: count }, (_, i) => `${i}`.padEnd(length, "词"));
  const tab = (id: string) => ({ id, name: "交易", channels: ["trade"] });

  it.each<[string, unknown, boolean]>([
    ["version 2", { version: 2 }, false],
    ["masterVolume 1", { sound: { masterVolume: 1 } }, true],
    ["masterVolume 1.01", { sound: { masterVolume: 1.01 } }, false],
    ["sfxVolume -0.1", { sound: { sfxVolume: -0.1 } }, false],
    ["dpadScale 0.79", { mobile: { dpadScale: 0.79 } }, false],
    ["dpadDeadzoneRadius 0.4", { mobile: { dpadDeadzoneRadius: 0.4 } }, true],
    ["showOnScreenControls never", { mobile: { showOnScreenControls: "never" } }, false],
    ["textSpeed slow", { gameplay: { textSpeed: "slow" } }, false],
    ["showDamagePercentageLevel 2", { gameplay: { showDamagePercentageLevel: 2 } }, true],
    ["showDamagePercentageLevel 1.5", { gameplay: { showDamagePercentageLevel: 1.5 } }, false],
    ["showDamagePercentageLevel 3", { gameplay: { showDamagePercentageLevel: 3 } }, false],
    ["locale en", { language: { locale: "en" } }, false],
    ["chatOpacity 0.29", { chat: { chatOpacity: 0.29 } }, false],
    ["24 keywords", { chat: { wordPingKeywords: keywords(24) } }, true],
    ["25 keywords", { chat: { wordPingKeywords: keywords(25) } }, false],
    ["keyword of 32 units", { chat: { wordPingKeywords: keywords(1, 32) } }, true],
    ["keyword of 33 units", { chat: { wordPingKeywords: keywords(1, 33) } }, false],
    ["keyword of 17 emoji (34 units)", { chat: { wordPingKeywords: ["😀".repeat(17)] } }, false],
    ["empty keyword", { chat: { wordPingKeywords: [""] } }, false],
    ["empty auto-reply", { chat: { dndAutoReply: "" } }, true],
    ["auto-reply of 121", { chat: { dndAutoReply: "忙".repeat(121) } }, false],
    ["8 custom tabs", { chat: { customTabs: keywords(8).map(tab) } }, true],
    ["9 custom tabs", { chat: { customTabs: keywords(9).map(tab) } }, false],
    ["a custom tab without channels", { chat: { customTabs: [{ ...tab("t"), channels: [] }] } }, false],
    ["hudOpacity 0.39", { interface: { hudOpacity: 0.39 } }, false],
    ["themeTone kanto_classic", { interface: { themeTone: "kanto_classic" } }, true],
    ["themeTone sepia", { interface: { themeTone: "sepia" } }, false],
    ["a group of null", { video: null }, false],
  ])("%s -> %s", (_label, input, ok) => {
    expect(ClientSettings.check(input).ok).toBe(ok);
  });

  it("drops members it does not know", () => {
    const settings = expectValid(ClientSettings.check({ extra: 1, video: { extra: 2 } }));
    expect(settings).not.toHaveProperty("extra");
    expect(settings.video).not.toHaveProperty("extra");
  });
});

describe("needsRevertConfirmation", () => {
  const withVideo = (video: Partial<ClientSettings["video"]>) => {
    const settings = defaultClientSettings();
    Object.assign(settings.video, video);
    return settings;
  };

  it.each<[string, ClientSettings, boolean]>([
    ["same settings", defaultClientSettings(), false],
    ["volumes only", expectValid(ClientSettings.check({ sound: { masterVolume: 0.1, sfxVolume: 0.2 } })), false],
    ["fps counter only", withVideo({ showFpsCounter: true }), false],
    ["uiScale 1 to 1.15", withVideo({ uiScale: 1.15 }), true],
    ["fullscreen on", withVideo({ fullscreen: true }), true],
  ])("%s -> %s", (_label, next, expected) => {
    expect(needsRevertConfirmation(defaultClientSettings(), next)).toBe(expected);
  });
});

describe("QolPrefs migration", () => {
  it("mirrors exactly the four preferences", () => {
    const settings = expectValid(
      ClientSettings.check({
        gameplay: { fastTextSkipJoyDialogue: true, showShinyCounterHud: false, showEncounterRateCard: true },
        mobile: { showOnScreenControls: "off" },
      }),
    );
    expect(qolPrefsFromSettings(settings)).toEqual({
      fastTextSkipJoyDialogue: true,
      showShinyCounterHud: false,
      showEncounterRateCard: true,
      virtualTouchControlsMode: "off",
    });
  });

  it("takes fast text and the touch mode from the stored record", () => {
    const migrated = migrateQolPrefsToSettings({ fastTextSkipJoyDialogue: true, virtualTouchControlsMode: "off" });
    expect(migrated.gameplay.textSpeed).toBe("fast");
    expect(migrated.gameplay.fastTextSkipJoyDialogue).toBe(true);
    expect(migrated.mobile.showOnScreenControls).toBe("off");
  });

  it("keeps the base's text speed and other members when fast text is off", () => {
    const base = expectValid(
      ClientSettings.check({ gameplay: { textSpeed: "fast", showShinyCounterHud: false }, sound: { masterVolume: 0.3 } }),
    );
    const migrated = migrateQolPrefsToSettings({ fastTextSkipJoyDialogue: false, showEncounterRateCard: true }, base);
    expect(migrated.gameplay).toMatchObject({ textSpeed: "fast", showEncounterRateCard: true, showShinyCounterHud: true });
    expect(migrated.sound.masterVolume).toBe(0.3);
    expect(base.gameplay.showEncounterRateCard).toBe(false);
  });

  it.each<[string, unknown]>([
    ["a text", "fast"],
    ["null", null],
    ["an unknown touch mode", { virtualTouchControlsMode: "sometimes" }],
    ["a wrongly typed flag", { fastTextSkipJoyDialogue: "yes" }],
  ])("answers the base for %s", (_label, stored) => {
    const base = expectValid(ClientSettings.check({ gameplay: { textSpeed: "fast" } }));
    expect(migrateQolPrefsToSettings(stored, base)).toBe(base);
  });
});

describe("SettingsPage", () => {
  it("lists the ten pages in order without string id 1207", () => {
    expect(SettingsPage.map((page) => [page.id, page.stringId, page.availability])).toEqual([
      ["video", 1201, "partial"],
      ["sound", 1202, "partial"],
      ["control", 1203, "full"],
      ["gameplay", 1204, "full"],
      ["other", 1205, "partial"],
      ["language", 1206, "deferred"],
      ["chat", 1208, "partial"],
      ["utilities", 1209, "deferred"],
      ["interface", 1210, "full"],
      ["integrations", 1211, "deferred"],
    ]);
    expect(SettingsPage.every((page) => page.shortLabelZh === page.labelZh)).toBe(true);
  });
});
