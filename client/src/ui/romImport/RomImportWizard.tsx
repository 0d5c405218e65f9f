// The ROM import wizard: the import view until a lock manifest is held, then the ready view.
import { RomCacheReadyView } from "./RomCacheReadyView";
import { RomImportView } from "./RomImportView";
import type { RomImportWizardController } from "./useRomImportWizard";

export type RomImportWizardProps = RomImportWizardController;

export function RomImportWizard(props: RomImportWizardProps) {
  const { state } = props;
  return state.lockManifest === null ? (
    <RomImportView {...props} />
  ) : (
    <RomCacheReadyView {...props} lockManifest={state.lockManifest} />
  );
}
