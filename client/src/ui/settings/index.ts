export { SettingsModal, type SettingsModalProps } from "./SettingsModal";
export { ConfirmRevertDialog, type ConfirmRevertDialogProps } from "./ConfirmRevertDialog";
export { DeferredSettingRow, type DeferredSettingRowProps } from "./DeferredSettingRow";
export type { CapturedKeyEvent } from "./useKeyCapture";
export type { CaptureTarget } from "./bindingEdits";
export { parseKeywordText, keywordTextOf } from "./keywordText";
export { revertGuardedSave, type PendingRevert, type RevertedRecords } from "./guardedRevert";
