export { errorMessageOr } from "./errorMessage";
export { useEscapeKeyCapture } from "./escapeCapture";
export { ModalFrame, type ModalFrameProps } from "./ModalFrame";
export {
  createModalLayerStack,
  ModalLayerProvider,
  type ModalLayerStack,
  useModalLayer,
  useModalLayerStack,
} from "./modalLayers";
export { type SingleFlight, useSingleFlight } from "./singleFlight";
export { createStaleGuard, type GuardedHandlers, runGuarded, type StaleGuard, useStaleGuard } from "./staleGuard";
export { hpBarTone } from "./hpBarTone";
export { type LongPress, longPressDelayMs, useLongPress } from "./longPress";
export { battleFrontSpritePath, PixelImage, type PixelImageProps } from "./PixelImage";
