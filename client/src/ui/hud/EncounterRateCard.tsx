import {
  baseEncounterRate,
  type CustomStringPack,
  listEncounterPools,
  lookupLocalizedString,
  type MergedEncounterSlot,
} from "../../contract";
import { findGoldenMapRow, offlineDexData } from "../../contract/gameData";
import { toLocalAssetUrl } from "../../bridge";

export interface EncounterRateCardProps {
  readonly mapId: string;
  readonly nativeRuntime: boolean;
  readonly cacheReady: boolean;
  readonly customStringPack?: CustomStringPack;
}

const poolLabels: Readonly<Record<string, string>> = {
  land: "草丛",
  water: "水面",
  fishing_old_rod: "破钓竿",
  fishing_good_rod: "好钓竿",
  fishing_super_rod: "超级钓竿",
};

/** The merged encounter rows of a map, as the card lists them. */
export function encounterRowsOf(mapId: string): MergedEncounterSlot[] {
  return listEncounterPools(findGoldenMapRow(mapId));
}

function levelText(row: MergedEncounterSlot): string {
  return row.maxLevel > row.minLevel ? `Lv.${row.minLevel}–${row.maxLevel}` : `Lv.${row.minLevel}`;
}

interface EncounterTileProps {
  readonly row: MergedEncounterSlot;
  readonly showSprite: boolean;
  readonly customStringPack?: CustomStringPack;
}

function EncounterTile({ row, showSprite, customStringPack }: EncounterTileProps) {
  const name = lookupLocalizedString(offlineDexData, "species", row.speciesId, "zh-Hans", customStringPack);
  return (
    <li className="flex items-center gap-2 rounded-md border border-slate-700 bg-slate-900/70 px-2 py-1.5">
      {showSprite ? (
        <img
          src={toLocalAssetUrl(`sprites/battle/${row.speciesId}_front.webp`)}
          alt={name}
          className="h-10 w-10 shrink-0 object-contain"
          style={{ imageRendering: "pixelated" }}
        />
      ) : (
        <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded bg-slate-800 text-[0.625rem] text-slate-400">
          #{row.speciesId}
        </span>
      )}
      <span className="min-w-0 text-xs">
        <span className="block truncate font-semibold text-slate-100">{name}</span>
        <span className="block text-amber-200">{row.totalRatePercent}%</span>
        <span className="block text-slate-400">
          {poolLabels[row.poolType] ?? row.poolType} · {levelText(row)}
        </span>
      </span>
    </li>
  );
}

export function EncounterRateCard({ mapId, nativeRuntime, cacheReady, customStringPack }: EncounterRateCardProps) {
  const mapRow = findGoldenMapRow(mapId);
  const rows = listEncounterPools(mapRow);
  const mapName = mapRow?.name["zh-Hans"] ?? mapId;
  return (
    <section aria-label="本图野生掉率卡" className="rounded-lg border border-slate-700 bg-slate-950/80 p-2">
      <header className="mb-1.5 flex flex-wrap items-center justify-between gap-2 text-xs">
        <span className="font-semibold text-slate-100">{mapName} · 权威野生宝可梦掉率分布</span>
        <span className="text-slate-300">草丛基础遇敌率：{baseEncounterRate(mapRow)}</span>
      </header>
      {rows.length === 0 ? (
        <p className="text-xs text-slate-400">当前城镇/室内安全区无野生宝可梦草丛或水面遭遇。</p>
      ) : (
        <ul className="grid grid-cols-2 gap-1.5 sm:grid-cols-3 lg:grid-cols-4">
          {rows.map((row) => (
            <EncounterTile
              key={`${row.poolType}-${row.speciesId}`}
              row={row}
              showSprite={nativeRuntime && cacheReady}
              customStringPack={customStringPack}
            />
          ))}
        </ul>
      )}
    </section>
  );
}
