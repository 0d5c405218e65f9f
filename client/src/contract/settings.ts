import { z } from "zod";
import { ChatTab } from "./chat";
import { defaultDndAutoReply } from "./constants";
import {
  defineEnum,
  defineRecord,
  groupWithDefaults,
  type Infer,
  numberRange,
  textLength,
} from "./validation";

// ---- settings pages ----

export const SettingsPageId = defineEnum("SettingsPageId", [
  "video",
  "sound",
  "control",
  "gameplay",
  "other",
  "language",
  "chat",
  "utilities",
  "interface",
  "integrations",
]);
export type SettingsPageId = (typeof SettingsPageId.values)[number];

/** How much of a settings page works in this client. */
export const SettingsPageAvailability = defineEnum("SettingsPageAvailability", ["full", "partial", "deferred"]);
export type SettingsPageAvailability = (typeof SettingsPageAvailability.values)[number];

export interface SettingsPage {
  readonly id: SettingsPageId;
  readonly labelZh: string;
  readonly shortLabelZh: string;
  readonly stringId: number;
  readonly availability: SettingsPageAvailability;
}

function settingsPage(
  id: SettingsPageId,
  labelZh: string,
  stringId: number,
  availability: SettingsPageAvailability,
): SettingsPage {
  return Object.freeze({ id, labelZh, shortLabelZh: labelZh, stringId, availability });
}

/** The pages of the settings window, in display order. */
export const SettingsPage: readonly SettingsPage[] = Object.freeze([
  settingsPage("video", "影像", 1201, "partial"),
  settingsPage("sound", "声音", 1202, "partial"),
  settingsPage("control", "控制", 1203, "full"),
  settingsPage("gameplay", "游戏", 1204, "full"),
  settingsPage("other", "其他", 1205, "partial"),
  settingsPage("language", "语言", 1206, "deferred"),
  settingsPage("chat", "聊天", 1208, "partial"),
  settingsPage("utilities", "工具", 1209, "deferred"),
  settingsPage("interface", "界面", 1210, "full"),
  settingsPage("integrations", "联动", 1211, "deferred"),
]);

// ---- member vocabularies ----

/** The interface scales offered, in display order. */
export const uiScaleOptions = [0.85, 1, 1.15, 1.25] as const;
export type UiScale = (typeof uiScaleOptions)[number];
export const uiScaleMessage = "uiScale must be one of 0.85, 1, 1.15, 1.25";

export const ThemeTone = defineEnum("ThemeTone", ["slate_night", "kanto_classic", "high_contrast"]);
export type ThemeTone = (typeof ThemeTone.values)[number];

export const OnScreenControlsMode = defineEnum("OnScreenControlsMode", ["auto", "always", "off"]);
export type OnScreenControlsMode = (typeof OnScreenControlsMode.values)[number];

export const TextSpeed = defineEnum("TextSpeed", ["normal", "fast"]);
export type TextSpeed = (typeof TextSpeed.values)[number];

export const DamagePercentageLevel = defineEnum("DamagePercentageLevel", [0, 1, 2]);
export type DamagePercentageLevel = (typeof DamagePercentageLevel.values)[number];

export const ClientLocale = defineEnum("ClientLocale", ["zh-Hans"]);
export type ClientLocale = (typeof ClientLocale.values)[number];

// ---- the settings record ----

/** A bounded list that is filled with a new empty list when absent. */
function boundedListWithDefault<T extends z.ZodType>(item: T, max: number) {
  return z.array(item).max(max).default(() => []);
}

const VideoSettings = z.object({
  uiScale: z.literal(uiScaleOptions, { error: uiScaleMessage }).default(1),
  fullscreen: z.boolean().default(false),
  showFpsCounter: z.boolean().default(false),
  battleBackgroundEnabled: z.boolean().default(true),
});

const SoundSettings = z.object({
  masterVolume: numberRange(0, 1).default(0.75),
  sfxVolume: numberRange(0, 1).default(0.7),
  muteOnUnfocus: z.boolean().default(true),
});

const MobileSettings = z.object({
  showOnScreenControls: OnScreenControlsMode.schema.default("auto"),
  dpadScale: numberRange(0.8, 1.4).default(1),
  dpadDeadzoneRadius: numberRange(0.1, 0.4).default(0.2),
  dpadStickyStrength: numberRange(0, 1).default(0.35),
  abScale: numberRange(0.8, 1.4).default(1),
  abReversed: z.boolean().default(false),
  hotbarVertical: z.boolean().default(false),
  hotbarSwapParty: z.boolean().default(false),
  notchSafeArea: z.boolean().default(true),
});

const GameplaySettings = z.object({
  textSpeed: TextSpeed.schema.default("normal"),
  fastTextSkipJoyDialogue: z.boolean().default(false),
  autoSprint: z.boolean().default(true),
  showDamagePercentageLevel: DamagePercentageLevel.schema.default(1),
  fastBattleReplay: z.boolean().default(false),
  alwaysShowBattleInfo: z.boolean().default(false),
  showShinyCounterHud: z.boolean().default(true),
  showEncounterRateCard: z.boolean().default(false),
});

const LanguageSettings = z.object({
  locale: ClientLocale.schema.default("zh-Hans"),
});

const ChatSettings = z.object({
  showTimestamps: z.boolean().default(true),
  showChannelPrefix: z.boolean().default(true),
  showChatBubbles: z.boolean().default(true),
  chatOpacity: numberRange(0.3, 1).default(0.9),
  wordPingKeywords: boundedListWithDefault(textLength(1, 32), 24),
  dndEnabled: z.boolean().default(false),
  dndAutoReply: textLength(0, 120).default(defaultDndAutoReply),
  customTabs: boundedListWithDefault(ChatTab.schema, 8),
});

const InterfaceSettings = z.object({
  hideGui: z.boolean().default(false),
  hudOpacity: numberRange(0.4, 1).default(1),
  showSelfName: z.boolean().default(true),
  themeTone: ThemeTone.schema.default("slate_night"),
});

export const ClientSettings = defineRecord(
  "ClientSettings",
  z.object({
    version: z.literal(1).default(1),
    video: groupWithDefaults(VideoSettings),
    sound: groupWithDefaults(SoundSettings),
    mobile: groupWithDefaults(MobileSettings),
    gameplay: groupWithDefaults(GameplaySettings),
    language: groupWithDefaults(LanguageSettings),
    chat: groupWithDefaults(ChatSettings),
    interface: groupWithDefaults(InterfaceSettings),
  }),
);
export type ClientSettings = Infer<typeof ClientSettings>;
export type VideoSettings = ClientSettings["video"];
export type SoundSettings = ClientSettings["sound"];
export type MobileSettings = ClientSettings["mobile"];
export type GameplaySettings = ClientSettings["gameplay"];
export type LanguageSettings = ClientSettings["language"];
export type ChatSettings = ClientSettings["chat"];
export type InterfaceSettings = ClientSettings["interface"];

/** A new settings record with every default. */
export function defaultClientSettings(): ClientSettings {
  return ClientSettings.parse({});
}

/** Changes to these take effect at once and are confirmed or rolled back by the user. */
export function needsRevertConfirmation(previous: ClientSettings, next: ClientSettings): boolean {
  return previous.video.fullscreen !== next.video.fullscreen || previous.video.uiScale !== next.video.uiScale;
}

// ---- the older quality-of-life record ----

export const QolPrefs = defineRecord(
  "QolPrefs",
  z.object({
    fastTextSkipJoyDialogue: z.boolean().default(false),
    showShinyCounterHud: z.boolean().default(true),
    showEncounterRateCard: z.boolean().default(false),
    virtualTouchControlsMode: OnScreenControlsMode.schema.default("auto"),
  }),
);
export type QolPrefs = Infer<typeof QolPrefs>;

export function qolPrefsFromSettings(settings: ClientSettings): QolPrefs {
  return {
    fastTextSkipJoyDialogue: settings.gameplay.fastTextSkipJoyDialogue,
    showShinyCounterHud: settings.gameplay.showShinyCounterHud,
    showEncounterRateCard: settings.gameplay.showEncounterRateCard,
    virtualTouchControlsMode: settings.mobile.showOnScreenControls,
  };
}

/**
 * Carries a stored quality-of-life record into settings. A value that is not a
 * valid record leaves the base as it is.
 */
export function migrateQolPrefsToSettings(
  stored: unknown,
  base: ClientSettings = defaultClientSettings(),
): ClientSettings {
  const prefs = QolPrefs.check(stored);
  if (!prefs.ok) return base;
  const { fastTextSkipJoyDialogue, showShinyCounterHud, showEncounterRateCard, virtualTouchControlsMode } =
    prefs.value;
  return ClientSettings.parse({
    ...base,
    gameplay: {
      ...base.gameplay,
      fastTextSkipJoyDialogue,
      showShinyCounterHud,
      showEncounterRateCard,
      textSpeed: fastTextSkipJoyDialogue ? "fast" : base.gameplay.textSpeed,
    },
    mobile: { ...base.mobile, showOnScreenControls: virtualTouchControlsMode },
  });
}
