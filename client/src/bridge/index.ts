export type {
  BakeAllSlotsRequest,
  BakeProgressPayload,
  CacheAssetCounts,
  CacheLockManifest,
  RomCacheState,
  RomSlotId,
  SamplePreviewAssets,
  VerificationTier,
  VerifiedSlotRecord,
} from "./records";
export type {
  ShellBridge,
  ShellEvent,
  ShellFileFilter,
  ShellOpenFileDialogOptions,
  ShellUnlisten,
} from "./shell";
export {
  NotNativeRuntimeError,
  isNativeRuntime,
  shellInvoke,
  shellListen,
  shellOpenFileDialog,
  shellSetFullscreen,
} from "./shell";
export { toLocalAssetUrl } from "./localAssetUrl";
export { formatRomExtractorError, formatRomExtractorErrorDetail } from "./errorText";
export type { RomSlotPick, RomSlotPickerRow } from "./romCommands";
export { bakeAllRomSlots, bakeProgressEvent, clearRomCache, fetchRomCacheState, pickAndVerifyRomSlot } from "./romCommands";
