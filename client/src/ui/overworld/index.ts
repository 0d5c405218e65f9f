// Stand-in until the overworld lands: the host's props, and a host that draws an empty frame.
export { OverworldCanvasHost } from "./OverworldCanvasHostStub";
export type { NearbyChatBubble, OverworldCallbacks, OverworldCanvasHostProps, OverworldCaptureHandle } from "./overworldTypes";
