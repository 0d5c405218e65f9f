import type { PokedexEntry } from "../../contract";
import { offlineDexData } from "../../contract/gameData";

export type ProgressFilter = "all" | "caught" | "seen" | "unseen";

/** A species of the embedded dictionary as the list shows it. */
export interface DexListSpecies {
  readonly id: number;
  readonly generation: number;
  readonly nameZh: string;
  readonly nameEn: string;
  readonly nameZhLower: string;
  readonly nameEnLower: string;
  readonly idText: string;
}

export const maxListedRows = 200;

/** Every species of the dictionary in id order, built once. */
export const dexListSpecies: readonly DexListSpecies[] = Object.values(offlineDexData.species)
  .map((species) => ({
    id: species.id,
    generation: species.generation,
    nameZh: species.names["zh-Hans"],
    nameEn: species.names.en,
    nameZhLower: species.names["zh-Hans"].toLowerCase(),
    nameEnLower: species.names.en.toLowerCase(),
    idText: String(species.id),
  }))
  .sort((a, b) => a.id - b.id);

export type EntryProgress = "caught" | "seen" | "unseen";

/** An entry counts as caught only with a real caught time; any other entry is seen. */
export function progressOf(entry: PokedexEntry | undefined): EntryProgress {
  if (entry === undefined) return "unseen";
  return entry.caughtAtIso !== null && entry.caughtAtIso !== "" ? "caught" : "seen";
}

export interface DexFilters {
  readonly generation: number;
  readonly progress: ProgressFilter;
  readonly search: string;
}

export interface DexListResult {
  readonly rows: readonly DexListSpecies[];
  readonly matchCount: number;
}

export function filterDexList(
  species: readonly DexListSpecies[],
  entries: ReadonlyMap<number, PokedexEntry>,
  filters: DexFilters,
): DexListResult {
  const query = filters.search.trim().toLowerCase();
  const matches = species.filter((row) => {
    if (filters.generation !== 0 && row.generation !== filters.generation) return false;
    if (filters.progress !== "all" && progressOf(entries.get(row.id)) !== filters.progress) return false;
    if (query === "") return true;
    return row.idText.includes(query) || row.nameZhLower.includes(query) || row.nameEnLower.includes(query);
  });
  return { rows: matches.slice(0, maxListedRows), matchCount: matches.length };
}

export function padSpeciesId(id: number): string {
  return String(id).padStart(3, "0");
}
