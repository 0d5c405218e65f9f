export { WorldView } from "./WorldView";
export { WorldToolbar, type WorldToolbarProps } from "./WorldToolbar";
export { WorldFooter, type WorldFooterProps } from "./WorldFooter";
export { DevLeadPanel, type DevLeadPanelProps } from "./DevLeadPanel";
export { StarterDialog, type StarterDialogProps } from "./StarterDialog";
export type {
  ChatBubble,
  OverworldCaptureHandle,
  RpgHubTab,
  WhisperRequest,
  WorldSessionCommands,
  WorldViewProps,
  WorldWindowFlags,
} from "./worldViewProps";
