// The import wizard's steps: start, pick, bake, clear and the cry self-test. The
// owner of the page's state calls this hook and hands its result to `RomImportWizard`.
import { useEffect, useRef, useState } from "react";
import {
  bakeAllRomSlots,
  clearRomCache,
  fetchRomCacheState,
  formatRomExtractorError,
  isNativeRuntime,
  pickAndVerifyRomSlot,
  toLocalAssetUrl,
  type RomSlotId,
} from "../../bridge";
import { romSlotCatalog } from "../../contract/romSlotCatalog";
import { audioManager } from "../../media";
import {
  buildBakeSlotUris,
  everyCatalogSlotPicked,
  initialRomImportWizardState,
  readSelfTestSpecies,
  type RomImportWizardState,
} from "./romImportState";

export type RomImportShellTab = "rom_cache" | "online_lobby";

export interface RomImportWizardHost {
  /** The page's shared error banner; null clears it. */
  setErrorBanner(text: string | null): void;
  /** Asks the page to show one of its top tabs. */
  onSelectTab(tab: RomImportShellTab): void;
}

export interface RomImportWizardController {
  state: RomImportWizardState;
  nativeRuntime: boolean;
  onPickSlot(slotId: RomSlotId): void;
  onBake(): void;
  onClearCache(): void;
  onPlayCry(): void;
  onSelfTestSpeciesTextChange(text: string): void;
  onSelfTestShinyChange(shiny: boolean): void;
}

export const audioUnsupportedText = "当前运行环境不支持音频播放";

function withEntry<Value>(
  map: Readonly<Partial<Record<RomSlotId, Value>>>,
  slotId: RomSlotId,
  value: Value | undefined,
): Partial<Record<RomSlotId, Value>> {
  const next = { ...map };
  if (value === undefined) delete next[slotId];
  else next[slotId] = value;
  return next;
}

export function useRomImportWizard(host: RomImportWizardHost): RomImportWizardController {
  const [state, setState] = useState<RomImportWizardState>(initialRomImportWizardState);
  const hostRef = useRef(host);
  hostRef.current = host;
  // The guards live in refs as well, so that two clicks in one tick cannot both pass.
  const bakingRef = useRef(false);
  const verifyingRef = useRef(new Set<RomSlotId>());
  const nativeRuntime = isNativeRuntime();

  const update = (change: (previous: RomImportWizardState) => Partial<RomImportWizardState>) => {
    setState((previous) => ({ ...previous, ...change(previous) }));
  };
  const publishVerifying = () => {
    const verifyingSlots = new Set(verifyingRef.current);
    update(() => ({ verifyingSlots }));
  };

  useEffect(() => {
    let mounted = true;
    fetchRomCacheState().then(
      (answer) => {
        if (!mounted || answer === null) return;
        update(() => ({ cacheRootText: answer.cacheRootDir, lockManifest: answer.existingLock }));
        if (answer.existingLock !== null) hostRef.current.onSelectTab("online_lobby");
      },
      (error: unknown) => {
        if (mounted) hostRef.current.setErrorBanner(formatRomExtractorError(error));
      },
    );
    return () => {
      mounted = false;
    };
  }, []);

  const onPickSlot = (slotId: RomSlotId) => {
    const row = romSlotCatalog.find((candidate) => candidate.slotId === slotId);
    if (!nativeRuntime || row === undefined || bakingRef.current || verifyingRef.current.has(slotId)) return;
    hostRef.current.setErrorBanner(null);
    verifyingRef.current.add(slotId);
    publishVerifying();
    update((previous) => ({ slotErrors: withEntry(previous.slotErrors, slotId, undefined) }));
    void (async () => {
      try {
        const pick = await pickAndVerifyRomSlot(row);
        if (pick !== null) update((previous) => ({ slotPicks: withEntry(previous.slotPicks, slotId, pick) }));
      } catch (error) {
        const text = formatRomExtractorError(error);
        update((previous) => ({ slotErrors: withEntry(previous.slotErrors, slotId, text) }));
      } finally {
        verifyingRef.current.delete(slotId);
        publishVerifying();
      }
    })();
  };

  const onBake = () => {
    const ready = nativeRuntime && everyCatalogSlotPicked(state.slotPicks);
    if (!ready || bakingRef.current || verifyingRef.current.size > 0) return;
    const slotUris = buildBakeSlotUris(state.slotPicks);
    hostRef.current.setErrorBanner(null);
    bakingRef.current = true;
    update(() => ({ baking: true }));
    void (async () => {
      try {
        const lockManifest = await bakeAllRomSlots(slotUris, (progress) => update(() => ({ progress })));
        update(() => ({ lockManifest }));
        hostRef.current.onSelectTab("online_lobby");
      } catch (error) {
        hostRef.current.setErrorBanner(formatRomExtractorError(error));
      } finally {
        bakingRef.current = false;
        update(() => ({ baking: false }));
      }
    })();
  };

  const onClearCache = () => {
    // The clear button lives in the ready view, which a running bake never shows;
    // the guard keeps a clear off the cache a bake is writing all the same.
    if (bakingRef.current) return;
    hostRef.current.setErrorBanner(null);
    void (async () => {
      try {
        await clearRomCache();
        update(() => ({ lockManifest: null, progress: null }));
        hostRef.current.onSelectTab("rom_cache");
      } catch (error) {
        hostRef.current.setErrorBanner(formatRomExtractorError(error));
      }
    })();
  };

  const onPlayCry = () => {
    const species = readSelfTestSpecies(state.selfTestSpeciesText);
    const audio = audioManager.playCryAudio(toLocalAssetUrl("audio/cries/" + species + ".wav"));
    if (audio === undefined) hostRef.current.setErrorBanner(audioUnsupportedText);
  };

  return {
    state,
    nativeRuntime,
    onPickSlot,
    onBake,
    onClearCache,
    onPlayCry,
    onSelfTestSpeciesTextChange: (selfTestSpeciesText) => update(() => ({ selfTestSpeciesText })),
    onSelfTestShinyChange: (selfTestShiny) => update(() => ({ selfTestShiny })),
  };
}
