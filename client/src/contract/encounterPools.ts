// The wild encounter summary of a map: slots merged by species, pools in a fixed order.
import type { EncounterSlot, MapEncounters } from "./gameDataTypes";

export type EncounterPoolType = "land" | "water" | "fishing_old_rod" | "fishing_good_rod" | "fishing_super_rod";

export interface MergedEncounterSlot {
  readonly poolType: string;
  readonly speciesId: number;
  /** Sum of the species' slot weights, rounded half up to one decimal. */
  readonly totalRatePercent: number;
  readonly minLevel: number;
  readonly maxLevel: number;
}

/** The part of a map catalogue row the encounter summary reads. */
export interface EncounterSource {
  readonly encounters: MapEncounters;
}

type SlotFields = Pick<EncounterSlot, "speciesId" | "minLevel" | "maxLevel" | "weightPercent">;

function roundHalfUpToTenth(value: number): number {
  // toPrecision removes binary noise such as 11.499999999999998 for 1.15 × 10.
  return Math.round(Number.parseFloat((value * 10).toPrecision(12))) / 10;
}

export function mergeEncounterSlots(poolType: string, slots: readonly SlotFields[]): MergedEncounterSlot[] {
  const groups = new Map<number, { rate: number; minLevel: number; maxLevel: number }>();
  for (const slot of slots) {
    const group = groups.get(slot.speciesId);
    if (group) {
      group.rate += slot.weightPercent;
      group.minLevel = Math.min(group.minLevel, slot.minLevel);
      group.maxLevel = Math.max(group.maxLevel, slot.maxLevel);
    } else {
      groups.set(slot.speciesId, { rate: slot.weightPercent, minLevel: slot.minLevel, maxLevel: slot.maxLevel });
    }
  }
  return [...groups]
    .map(([speciesId, group]) => ({
      poolType,
      speciesId,
      totalRatePercent: roundHalfUpToTenth(group.rate),
      minLevel: group.minLevel,
      maxLevel: group.maxLevel,
    }))
    .sort((a, b) => b.totalRatePercent - a.totalRatePercent || a.speciesId - b.speciesId);
}

const fishingPoolTypes: readonly { readonly poolType: EncounterPoolType; readonly matches: (slot: EncounterSlot) => boolean }[] = [
  { poolType: "fishing_old_rod", matches: (slot) => slot.rodGroup === "old_rod" || slot.rodGroup === undefined },
  { poolType: "fishing_good_rod", matches: (slot) => slot.rodGroup === "good_rod" },
  { poolType: "fishing_super_rod", matches: (slot) => slot.rodGroup === "super_rod" },
];

/** Land, water, then fishing per rod group; slots without a rod group count as old rod. */
export function listEncounterPools(row: EncounterSource | null | undefined): MergedEncounterSlot[] {
  if (!row) return [];
  const { land, water, fishing } = row.encounters;
  const merged = [...mergeEncounterSlots("land", land?.slots ?? []), ...mergeEncounterSlots("water", water?.slots ?? [])];
  for (const { poolType, matches } of fishingPoolTypes) {
    merged.push(...mergeEncounterSlots(poolType, (fishing?.slots ?? []).filter(matches)));
  }
  return merged;
}

/** The base encounter rate shown for a map: its land pool's rate, 0 without one. */
export function baseEncounterRate(row: EncounterSource | null | undefined): number {
  return row?.encounters.land?.encounterRate ?? 0;
}
