import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import type { DexSpeciesEntry, OfflineDexData } from "../../src/contract/gameDataTypes";

// The client's embedded species table, read from its JSON (the bundler's text import is not available here).
// The module's folder: Node gives import.meta.dirname; the unit-test runner too, where import.meta.url is no file URL.
const table = JSON.parse(
  readFileSync(resolve(import.meta.dirname, "../../src/contract/generated/offlineDexData.json"), "utf8"),
) as OfflineDexData;

export function speciesEntry(speciesId: number): DexSpeciesEntry | undefined {
  return table.species[String(speciesId)];
}
