export { errorMessageOr } from "./errorMessage";
export { whereaboutsText } from "./whereabouts";
export { useEscapeKeyCapture } from "./escapeCapture";
export { ModalFrame, type ModalFrameProps } from "./ModalFrame";
export {
  createModalLayerStack,
  ModalLayerProvider,
  type ModalLayerKind,
  type ModalLayerStack,
  useModalLayer,
  useModalLayerStack,
} from "./modalLayers";
export { type SingleFlight, useSingleFlight } from "./singleFlight";
export {
  type ServerChange,
  type ServerRecordOptions,
  type ServerRecordWindow,
  useServerRecord,
} from "./useServerRecord";
export { createStaleGuard, type GuardedHandlers, runGuarded, type StaleGuard, useStaleGuard } from "./staleGuard";
export {
  ChangeButton,
  type ChangeButtonProps,
  ErrorLine,
  TextActionForm,
  type TextActionFormProps,
  windowButtonClass,
  windowDangerButtonClass,
  windowFieldClass,
  WindowHeader,
  type WindowHeaderProps,
  windowPrimaryButtonClass,
  windowRowClass,
} from "./windowParts";
export { type HpBarTone, hpBarTone } from "./hpBarTone";
export { type LongPress, longPressDelayMs, useLongPress } from "./longPress";
export { battleFrontSpritePath, PixelImage, type PixelImageProps } from "./PixelImage";
