export { WorldHud, type WorldHudProps } from "./WorldHud";
export { ChatPanel, type ChatPanelProps, type SendChatOrGm, type WhisperTargetRequest } from "./ChatPanel";
