// The embedded game data tables. The JSON is bundled as text and parsed once, so the
// compiler types it through the declared interfaces instead of inferring the files.
import dexDataText from "./generated/offlineDexData.json?raw";
import mapCatalogText from "./generated/goldenMapCatalog.json?raw";
import type { GoldenMapCatalogRow, OfflineDexData } from "./gameDataTypes";

export const offlineDexData: OfflineDexData = JSON.parse(dexDataText) as OfflineDexData;

export const goldenMapCatalog: readonly GoldenMapCatalogRow[] = JSON.parse(mapCatalogText) as GoldenMapCatalogRow[];

const offlineMapLabel = "离线";

export function findGoldenMapRow(mapId: string | null | undefined): GoldenMapCatalogRow | undefined {
  return goldenMapCatalog.find((row) => row.mapId === mapId);
}

/**
 * The Chinese display name of a map: the catalogue name, else the id itself, and
 * "离线" when no map id is given.
 */
export function lookupMapDisplayName(mapId: string | null | undefined): string {
  if (!mapId) return offlineMapLabel;
  return findGoldenMapRow(mapId)?.name["zh-Hans"] ?? mapId;
}
