// Records the native service hands to the page as JSON (command answers,
// the bake argument and the progress event payload).
import type { RomSlotId, VerificationTier } from "../contract/enums";

export type { RomSlotId, VerificationTier };

export interface VerifiedSlotRecord {
  slotId: RomSlotId;
  /** The 4-character header game code. */
  gameCode: string;
  /** Unsigned 8-bit. */
  revision: number;
  /** Image size in bytes. */
  byteLength: number;
  /** 40 lower-case hexadecimal digits. */
  sha1Hex: string;
  tier: VerificationTier;
  anchorFingerprint: string;
}

export interface CacheAssetCounts {
  kantoTilesets: number;
  kantoOverworldSprites: number;
  kantoItemIcons: number;
  hoennTilesets: number;
  battleSpritesSpecies: number;
  followerSpritesSpecies: number;
  criesWavCount: number;
  sinnohReserveIcons: number;
}

/** "local-asset" URLs of sample baked files. */
export interface SamplePreviewAssets {
  kantoGeneralBottomUrl: string;
  kantoGeneralTopUrl: string;
  playerRedOverworldUrl: string;
  pokeBallIconUrl: string;
  pikachuBattleFrontUrl: string;
  pikachuBattleShinyUrl: string;
  pikachuFollowerNormalUrl: string;
  pikachuFollowerShinyUrl: string;
  pikachuCryWavUrl: string;
}

/** The content of "cache-lock.json" and the answer of `bake_all_rom_slots`. */
export interface CacheLockManifest {
  extractorVersion: number;
  ready: boolean;
  slots: Partial<Record<RomSlotId, VerifiedSlotRecord>>;
  assetCounts: CacheAssetCounts;
  samplePreviewAssets: SamplePreviewAssets;
}

/** The answer of `get_rom_cache_state`. */
export interface RomCacheState {
  /** Always 1. */
  cacheProtocolVersion: number;
  /** The versioned cache directory's path. */
  cacheRootDir: string;
  /** Null when there is no valid lock. */
  existingLock: CacheLockManifest | null;
}

/** The `request` argument of `bake_all_rom_slots`; the command needs all five slots. */
export interface BakeAllSlotsRequest {
  slotUris: Record<RomSlotId, string>;
}

/** The payload of the "rom-bake-progress" event. */
export interface BakeProgressPayload {
  slotId: RomSlotId;
  /** A Chinese status text. */
  phase: string;
  completedUnits: number;
  totalUnits: number;
  /** 0 to 100. */
  overallPercent: number;
}
