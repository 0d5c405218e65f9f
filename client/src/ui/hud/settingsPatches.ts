// The settings records the HUD's changes produce. A change that would make the record
// fail its check is refused as a whole, so the held settings stay storable.
import { type ChatSettings, ClientSettings, type QolPrefs } from "../../contract";

export type SettingsPatchResult =
  | { readonly ok: true; readonly settings: ClientSettings }
  | { readonly ok: false };

function checked(candidate: unknown): SettingsPatchResult {
  const result = ClientSettings.check(candidate);
  return result.ok ? { ok: true, settings: result.value } : { ok: false };
}

/** The quick preferences written back into the settings, each member only when given. */
export function applyQolPrefsPatch(settings: ClientSettings, patch: Partial<QolPrefs>): SettingsPatchResult {
  const gameplay = { ...settings.gameplay };
  const mobile = { ...settings.mobile };
  if (patch.fastTextSkipJoyDialogue !== undefined) {
    gameplay.fastTextSkipJoyDialogue = patch.fastTextSkipJoyDialogue;
    gameplay.textSpeed = patch.fastTextSkipJoyDialogue ? "fast" : "normal";
  }
  if (patch.showShinyCounterHud !== undefined) gameplay.showShinyCounterHud = patch.showShinyCounterHud;
  if (patch.showEncounterRateCard !== undefined) gameplay.showEncounterRateCard = patch.showEncounterRateCard;
  if (patch.virtualTouchControlsMode !== undefined) mobile.showOnScreenControls = patch.virtualTouchControlsMode;
  return checked({ ...settings, gameplay, mobile });
}

/** The chat group with the patch merged in. */
export function applyChatSettingsPatch(settings: ClientSettings, patch: Partial<ChatSettings>): SettingsPatchResult {
  return checked({ ...settings, chat: { ...settings.chat, ...patch } });
}

/** Whether a chat change concerns do-not-disturb, which the server must hear about. */
export function touchesChatDnd(patch: Partial<ChatSettings>): boolean {
  return Object.hasOwn(patch, "dndEnabled") || Object.hasOwn(patch, "dndAutoReply");
}
