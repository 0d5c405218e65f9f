// The overworld: map composition, images and the engine host. The host is
// exported lazily: the engine loads with the overworld, not with the first screen.
export { LazyOverworldCanvasHost as OverworldCanvasHost } from "./LazyOverworldCanvasHost";
export type { NearbyChatBubble, OverworldCallbacks, OverworldCanvasHostProps, OverworldCaptureHandle } from "./overworldTypes";
export { composeMapLayers, type ComposedMapLayers } from "./composeMapLayers";
export { drawFallbackTile } from "./fallbackTile";
export { forgetFailedAssetImages, loadAssetImage } from "./overworldImages";
