// The four service commands and the bake's progress event.

import type {
  BakeAllSlotsRequest,
  BakeProgressPayload,
  CacheLockManifest,
  RomCacheState,
  RomSlotId,
  VerifiedSlotRecord,
} from "./records";
import { isNativeRuntime, shellInvoke, shellListen, shellOpenFileDialog } from "./shell";

/** The members of a ROM slot catalogue row that the picker needs. */
export interface RomSlotPickerRow {
  slotId: RomSlotId;
  titleZhHans: string;
  titleEn: string;
  format: "gba" | "nds";
}

/** One picked slot: the text the file dialog answered, unchanged, and its verification. */
export interface RomSlotPick {
  uriOrPath: string;
  record: VerifiedSlotRecord;
}

export const bakeProgressEvent = "rom-bake-progress";

/** The cache state, or null outside the desktop shell (no command is called). */
export async function fetchRomCacheState(): Promise<RomCacheState | null> {
  if (!isNativeRuntime()) return null;
  return (await shellInvoke("get_rom_cache_state")) as RomCacheState;
}

/** Asks the user for one slot's ROM and verifies it; null when the dialog was cancelled. */
export async function pickAndVerifyRomSlot(row: RomSlotPickerRow): Promise<RomSlotPick | null> {
  const answer = await shellOpenFileDialog({
    multiple: false,
    directory: false,
    title: "选择 " + row.titleZhHans + " (." + row.format + ")",
    filters: [{ name: row.titleEn + " ROM", extensions: [row.format] }],
  });
  if (typeof answer !== "string" || answer === "") return null;
  const record = (await shellInvoke("verify_single_rom_slot", {
    slotId: row.slotId,
    uriOrPath: answer,
  })) as VerifiedSlotRecord;
  return { uriOrPath: answer, record };
}

/**
 * Bakes all five slots. The progress listener is in place before the bake
 * starts and is removed once the bake answers or fails.
 */
export async function bakeAllRomSlots(
  slotUris: BakeAllSlotsRequest["slotUris"],
  onProgress: (payload: BakeProgressPayload) => void,
): Promise<CacheLockManifest> {
  const unlisten = await shellListen(bakeProgressEvent, (event) => {
    onProgress(event.payload as BakeProgressPayload);
  });
  try {
    const request: BakeAllSlotsRequest = { slotUris };
    return (await shellInvoke("bake_all_rom_slots", { request })) as CacheLockManifest;
  } finally {
    try {
      await unlisten();
    } catch {
      // The page-side handler is already detached; a failed unlisten must not
      // replace the bake's own outcome.
    }
  }
}

/** Removes the baked cache; does nothing outside the desktop shell. */
export async function clearRomCache(): Promise<void> {
  if (!isNativeRuntime()) return;
  await shellInvoke("clear_rom_cache");
}
