// The summary record the client shows at start.
import { starterSpeciesIds } from "../contract/constants";
import { goldenMapCatalog, offlineDexData } from "../contract/gameData";
import type { DexLocale } from "../contract/gameDataTypes";
import { lookupLocalizedString } from "../contract/localizedStrings";
import { romSlotCatalog } from "../contract/romSlotCatalog";

const cacheProtocolVersion = 1;

export interface AppInfo {
  cacheProtocolVersion: number;
  romSlotCount: number;
  goldenMapCount: number;
  speciesCount: number;
  starterPreviewNames: string[];
}

export function buildAppInfo(locale: DexLocale = "zh-Hans"): AppInfo {
  return {
    cacheProtocolVersion,
    romSlotCount: romSlotCatalog.length,
    goldenMapCount: goldenMapCatalog.length,
    speciesCount: Object.keys(offlineDexData.species).length,
    starterPreviewNames: starterSpeciesIds.map((id) => lookupLocalizedString(offlineDexData, "species", id, locale)),
  };
}
