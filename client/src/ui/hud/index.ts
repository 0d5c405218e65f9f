export { WorldHud, type WorldHudProps } from "./WorldHud";
export { ChatPanel, type ChatPanelProps, type SendChatOrGm, type WhisperTargetRequest } from "./ChatPanel";
export type { FeedItem } from "./feedItem";
export {
  applyChatSettingsPatch,
  applyQolPrefsPatch,
  type SettingsPatchResult,
  touchesChatDnd,
} from "./settingsPatches";
