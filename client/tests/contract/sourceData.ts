// Locates the published source datasets; tests that need them skip when they are absent.
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { parseCsv, resolveDataDir } from "../../scripts/generate-game-data.mjs";

export const sourceDataDir = resolveDataDir();
export const hasSourceData = existsSync(join(sourceDataDir, "pokeapi"));

export function readSourceCsv(...parts: string[]): Record<string, string>[] {
  return parseCsv(readFileSync(join(sourceDataDir, ...parts), "utf8"));
}
