export { WorldView } from "./WorldView";
export type {
  ChatBubble,
  OverworldCaptureHandle,
  RpgHubTab,
  WhisperRequest,
  WorldSessionCommands,
  WorldViewProps,
  WorldWindowFlags,
} from "./worldViewProps";
