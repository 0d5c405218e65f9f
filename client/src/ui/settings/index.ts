export { SettingsModal } from "./SettingsModal";
export type { CapturedKeyEvent, SettingsModalProps } from "./SettingsModal";
