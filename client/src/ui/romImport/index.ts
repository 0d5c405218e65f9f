export { RomImportWizard } from "./RomImportWizard";
export type { RomImportWizardProps } from "./RomImportWizard";
export { useRomImportWizard, audioUnsupportedText } from "./useRomImportWizard";
export type { RomImportShellTab, RomImportWizardController, RomImportWizardHost } from "./useRomImportWizard";
export {
  buildBakeSlotUris,
  defaultCacheRootText,
  everyCatalogSlotPicked,
  initialRomImportWizardState,
  readSelfTestSpecies,
  romImportTabLabel,
} from "./romImportState";
export type { RomImportWizardState } from "./romImportState";
