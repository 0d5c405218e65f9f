// The import wizard's state and the small rules its views and steps share.
import type { BakeAllSlotsRequest, BakeProgressPayload, CacheLockManifest, RomSlotId, RomSlotPick } from "../../bridge";
import { romSlotCatalog } from "../../contract/romSlotCatalog";

export interface RomImportWizardState {
  /** The versioned cache directory as the service names it. */
  cacheRootText: string;
  lockManifest: CacheLockManifest | null;
  slotPicks: Readonly<Partial<Record<RomSlotId, RomSlotPick>>>;
  slotErrors: Readonly<Partial<Record<RomSlotId, string>>>;
  /** Every slot whose pick is still running; a bake waits for all of them. */
  verifyingSlots: ReadonlySet<RomSlotId>;
  baking: boolean;
  /** The last progress event of the current or the last bake. */
  progress: BakeProgressPayload | null;
  /** The self-test number field's text, read by `readSelfTestSpecies`. */
  selfTestSpeciesText: string;
  selfTestShiny: boolean;
}

export const defaultCacheRootText = "AppLocalData/rom-cache/v1";
export const selfTestDefaultSpecies = 25;
export const selfTestMinSpecies = 1;
export const selfTestMaxSpecies = 649;

export const initialRomImportWizardState: RomImportWizardState = Object.freeze({
  cacheRootText: defaultCacheRootText,
  lockManifest: null,
  slotPicks: {},
  slotErrors: {},
  verifyingSlots: new Set<RomSlotId>(),
  baking: false,
  progress: null,
  selfTestSpeciesText: String(selfTestDefaultSpecies),
  selfTestShiny: false,
});

/** The species the self-test shows: the field as a decimal integer (empty reads as 25), clamped to 1-649. */
export function readSelfTestSpecies(text: string): number {
  const trimmed = text.trim();
  const parsed = trimmed === "" ? selfTestDefaultSpecies : Number.parseInt(trimmed, 10);
  const value = Number.isNaN(parsed) ? selfTestDefaultSpecies : parsed;
  return Math.min(selfTestMaxSpecies, Math.max(selfTestMinSpecies, value));
}

export function everyCatalogSlotPicked(picks: RomImportWizardState["slotPicks"]): boolean {
  return romSlotCatalog.every((row) => picks[row.slotId] !== undefined);
}

/** The bake's argument: each catalogue slot, in catalogue order, to its pick's location. */
export function buildBakeSlotUris(picks: RomImportWizardState["slotPicks"]): BakeAllSlotsRequest["slotUris"] {
  const entries = romSlotCatalog.map((row) => [row.slotId, picks[row.slotId]?.uriOrPath ?? ""] as const);
  return Object.fromEntries(entries) as BakeAllSlotsRequest["slotUris"];
}

/** The text of the shell's tab button that opens the wizard. */
export function romImportTabLabel(hasLockManifest: boolean): string {
  return hasLockManifest ? "5 卡带缓存自检 (已就绪)" : "5 卡带导入向导";
}
