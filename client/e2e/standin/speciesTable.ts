import { readFileSync } from "node:fs";
import type { DexSpeciesEntry, OfflineDexData } from "../../src/contract/gameDataTypes";

// The client's embedded species table, read from its JSON (the bundler's text import is not available here).
const table = JSON.parse(
  readFileSync(new URL("../../src/contract/generated/offlineDexData.json", import.meta.url), "utf8"),
) as OfflineDexData;

export function speciesEntry(speciesId: number): DexSpeciesEntry | undefined {
  return table.species[String(speciesId)];
}
