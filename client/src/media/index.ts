export type { AudioSettings, UiCueKind, UiCueTone } from "./audioManager";
export { AudioManager, audioManager, defaultAudioSettings, uiCueDurationSeconds, uiCueTones } from "./audioManager";
export type { HudIconKind, HudIconProps } from "./HudIcon";
export { HudIcon, hudIconKinds, isHudIconImplemented } from "./HudIcon";
export type { FullscreenResult } from "./fullscreen";
export { applyFullscreenPreference, browserFullscreenRefusedNote } from "./fullscreen";
export { isCoarsePointerDevice } from "./pointer";
export type { AppInfo } from "./appInfo";
export { buildAppInfo } from "./appInfo";
