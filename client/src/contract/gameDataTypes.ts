// Shapes of the embedded game data tables (generated JSON under ./generated).
import type { LocalizedText } from "./common";
import type { GoldenRegion, MapId } from "./enums";

/** A name in both locales of the dictionary. */
export type LocalizedName = Readonly<LocalizedText>;

export type DexLocale = keyof LocalizedName;

export interface DexSpeciesEntry {
  readonly id: number;
  readonly identifier: string;
  readonly generation: number;
  readonly captureRate: number;
  /** -1 for genderless, else the female share in eighths. */
  readonly genderRate: number;
  readonly isLegendary: boolean;
  readonly isMythical: boolean;
  readonly hasHgssFollowerSprite: boolean;
  readonly names: LocalizedName;
  readonly genus: LocalizedName;
}

export type MoveDamageClass = "physical" | "special" | "status";

export interface DexMoveEntry {
  readonly id: number;
  readonly identifier: string;
  readonly generation: number;
  /** Type chart id 1-17; a few moves carry 18, which has no chart entry. */
  readonly typeId: number;
  readonly power: number | null;
  readonly pp: number;
  readonly accuracy: number | null;
  readonly priority: number;
  readonly damageClass: MoveDamageClass;
  readonly names: LocalizedName;
}

export interface DexAbilityEntry {
  readonly id: number;
  readonly identifier: string;
  readonly generation: number;
  readonly names: LocalizedName;
}

export interface DexItemEntry {
  readonly id: number;
  readonly identifier: string;
  readonly categoryId: number;
  readonly cost: number;
  readonly names: LocalizedName;
}

export type SystemMessageKey =
  | "MAP_WARP_LOCKED_PHASE1"
  | "MAP_BOUNDARY_CLOSED_PHASE1"
  | "NURSE_JOY_FAST_HEAL"
  | "FOLLOWER_GEN5_FALLBACK_HINT";

/** Tables keyed by the entry id in decimal. */
export type DexTable<Entry> = Readonly<Record<string, Entry>>;

export interface OfflineDexData {
  readonly schemaVersion: 1;
  readonly sourceMode: "external_offline_sources";
  readonly maxSpeciesId: number;
  readonly species: DexTable<DexSpeciesEntry>;
  readonly moves: DexTable<DexMoveEntry>;
  readonly abilities: DexTable<DexAbilityEntry>;
  readonly items: DexTable<DexItemEntry>;
  readonly systemMessages: Readonly<Record<string, LocalizedName>>;
}

export type RodGroup = "old_rod" | "good_rod" | "super_rod";

export interface EncounterSlot {
  readonly slotIndex: number;
  readonly speciesId: number;
  readonly speciesIdentifier: string;
  readonly pretSpeciesSymbol: string;
  readonly minLevel: number;
  readonly maxLevel: number;
  /** Integer percent of the pool (fishing: of the slot's rod group). */
  readonly weightPercent: number;
  readonly rodGroup?: RodGroup;
}

export interface EncounterPool {
  readonly encounterRate: number;
  readonly slots: readonly EncounterSlot[];
}

export interface MapEncounters {
  readonly land?: EncounterPool;
  readonly water?: EncounterPool;
  readonly fishing?: EncounterPool;
}

export interface GoldenMapCatalogRow {
  readonly mapId: MapId;
  readonly directoryName: string;
  readonly goldenRegion: GoldenRegion;
  readonly name: LocalizedName;
  readonly width: number;
  readonly height: number;
  readonly mapType: string;
  readonly weather: string;
  readonly allowRunning: boolean;
  readonly allowCycling: boolean;
  readonly primaryTileset: string;
  readonly secondaryTileset: string;
  readonly openWarpCount: number;
  readonly lockedWarpCount: number;
  readonly openConnectionCount: number;
  readonly closedBoundaryCount: number;
  readonly encounters: MapEncounters;
}
