import { useState } from "react";
import type { PokedexEntry, SpeciesDetail } from "../../contract";
import { toLocalAssetUrl } from "../../bridge";
import { audioManager, HudIcon } from "../../media";
import { padSpeciesId } from "./pokedexList";
import { evYieldText, genderRatioText, growthRateLabel, statBarPercent, statRows } from "./speciesDetailText";

export interface SpeciesDetailPaneProps {
  readonly detail: SpeciesDetail;
  readonly entry: PokedexEntry | undefined;
  readonly onSelectSpecies: (id: number) => void;
}

function Section({ title, aside, children }: { title: string; aside?: string; children: React.ReactNode }) {
  return (
    <section className="rounded-xl border border-slate-700 bg-slate-800/50 p-3">
      <div className="mb-2 flex items-center justify-between gap-2">
        <h4 className="text-sm font-semibold text-slate-200">{title}</h4>
        {aside !== undefined ? <span className="text-xs text-slate-400">{aside}</span> : null}
      </div>
      {children}
    </section>
  );
}

/** The battle front sprite from the cache, hidden when it cannot be loaded. */
export function SpeciesSprite({ speciesId, alt, className }: { speciesId: number; alt: string; className?: string }) {
  const [failedId, setFailedId] = useState<number | undefined>();
  if (failedId === speciesId) return null;
  return (
    <img
      src={toLocalAssetUrl(`sprites/battle/${speciesId}_front.webp`)}
      alt={alt}
      className={className ?? "h-24 w-24 [image-rendering:pixelated]"}
      onError={() => setFailedId(speciesId)}
    />
  );
}

function identityLine(detail: SpeciesDetail): string {
  let line = detail.genusZh;
  if (detail.isLegendary) line += " · 传说宝可梦";
  if (detail.isMythical) line += " · 幻之宝可梦";
  line += detail.hasHgssFollowerSprite ? " · 支持心金大世界跟随" : " · 暂不支持地面跟随";
  return line;
}

export function SpeciesDetailPane({ detail, entry, onSelectSpecies }: SpeciesDetailPaneProps) {
  return (
    <div className="flex max-h-[62dvh] flex-col gap-3 overflow-y-auto pr-1">
      <section className="flex flex-wrap items-start justify-between gap-3 rounded-xl border border-slate-700 bg-slate-800/50 p-3">
        <div className="flex items-center gap-3">
          <SpeciesSprite speciesId={detail.speciesId} alt={detail.nameZh} />
          <div>
            <p className="font-mono text-xs text-slate-400">{`#${padSpeciesId(detail.speciesId)}`}</p>
            <h3 className="text-xl font-semibold">{detail.nameZh}</h3>
            <p className="text-sm text-slate-400">
              {detail.nameEn} <span className="ml-1 rounded bg-slate-700 px-1.5 text-xs">{`Gen ${detail.generation}`}</span>
            </p>
            <p className="mt-1 text-xs text-slate-300">{identityLine(detail)}</p>
            <div className="mt-1 flex gap-1">
              {detail.types.map((type) => (
                <span key={type} className="rounded bg-indigo-700/50 px-2 text-xs">
                  {type}
                </span>
              ))}
            </div>
          </div>
        </div>
        <div className="flex flex-col items-end gap-1">
          <button
            type="button"
            className="flex items-center gap-1 rounded-md bg-sky-700 px-3 py-1 text-sm hover:bg-sky-600"
            onClick={() => audioManager.playCryAudio(`audio/cries/${detail.speciesId}.wav`)}
          >
            <HudIcon kind="sound" size={14} /> 试听叫声
          </button>
          {entry !== undefined ? (
            <span className="text-xs text-slate-400">{`遇过 ${entry.seenCount} 次 · 捕获 ${entry.caughtCount} 次`}</span>
          ) : null}
        </div>
      </section>

      <Section title="种族值（Base Stats）" aside={`总和 BST ${detail.baseStatTotal}`}>
        <ul className="flex flex-col gap-1">
          {statRows.map((row) => (
            <li key={row.key} className="grid grid-cols-[3rem_2.5rem_1fr] items-center gap-2 text-xs">
              <span className="text-slate-300">{row.label}</span>
              <span className="text-right font-mono">{detail.baseStats[row.key]}</span>
              <span className="h-2 rounded bg-slate-700">
                <span
                  data-testid={`stat-bar-${row.key}`}
                  className={`block h-2 rounded ${row.bar}`}
                  style={{ width: `${statBarPercent(detail.baseStats[row.key])}%` }}
                />
              </span>
            </li>
          ))}
        </ul>
      </Section>

      <Section title="特性（含隐藏特性）">
        <div className="flex flex-wrap gap-1">
          {detail.abilities.map((ability) => (
            <span
              key={`${ability.nameEn}-${ability.isHidden}`}
              className={`rounded px-2 py-0.5 text-xs ${ability.isHidden ? "bg-amber-600/40 text-amber-100" : "bg-slate-700"}`}
            >
              {ability.isHidden ? `${ability.nameZh}（梦特）` : ability.nameZh}
            </span>
          ))}
        </div>
      </Section>

      <Section title="培育与生态档案">
        <ul className="flex flex-col gap-1 text-xs text-slate-300">
          <li>{`蛋组：${detail.eggGroups.length > 0 ? detail.eggGroups.join(" / ") : "未发现"}`}</li>
          <li>{`性别比：${genderRatioText(detail.genderRate)} · 捕获率：${detail.captureRate}`}</li>
          <li>{`身高 ${detail.heightM}m · 体重 ${detail.weightKg}kg · 成长：${growthRateLabel(detail.growthRateId)}`}</li>
          <li>{`基础经验：${detail.baseExpYield} · 努力值产出：${evYieldText(detail.evYield)}`}</li>
        </ul>
      </Section>

      <Section title="进化树（Gen 1–5）">
        <div className="flex flex-wrap gap-1">
          {detail.evolutionNodes.map((node) => (
            <button
              key={node.speciesId}
              type="button"
              aria-current={node.speciesId === detail.speciesId ? "true" : undefined}
              onClick={() => onSelectSpecies(node.speciesId)}
              className={`rounded-md px-2 py-1 text-xs ${
                node.speciesId === detail.speciesId ? "bg-sky-600/40 ring-1 ring-sky-400" : "bg-slate-700 hover:bg-slate-600"
              }`}
            >
              {`#${padSpeciesId(node.speciesId)} ${node.nameZh}`}
            </button>
          ))}
        </div>
        {detail.evolutionEdges.length > 0 ? (
          <ul className="mt-2 flex flex-col gap-0.5 text-xs text-slate-300">
            {detail.evolutionEdges.map((edge) => (
              <li key={`${edge.fromSpeciesId}-${edge.toSpeciesId}-${edge.conditionZh}`}>
                {`${edge.fromNameZh} → ${edge.toNameZh}（${edge.conditionZh}）`}
              </li>
            ))}
          </ul>
        ) : (
          <p className="mt-2 text-xs text-slate-400">该物种在 Gen 1–5 无进化链分支。</p>
        )}
      </Section>

      <Section title="关都开放地图分布">
        {detail.wildHabitats.length > 0 ? (
          <ul className="flex flex-col gap-0.5 text-xs">
            {detail.wildHabitats.map((habitat) => (
              <li key={`${habitat.mapId}-${habitat.minLevel}-${habitat.maxLevel}`} className="flex justify-between gap-2">
                <span>{habitat.mapNameZh}</span>
                <span className="font-mono text-slate-400">
                  {`Lv.${habitat.minLevel}–${habitat.maxLevel} (${habitat.ratePercent}%)`}
                </span>
              </li>
            ))}
          </ul>
        ) : (
          <p className="text-xs text-slate-400">当前开放 5 图区域无野生草丛分布（可能为御三家/进化/后续地区物种）。</p>
        )}
      </Section>

      <Section title="代表升级招式">
        <ul className="flex max-h-[9rem] flex-col gap-0.5 overflow-y-auto text-xs">
          {detail.levelUpMoves.map((move) => (
            <li key={`${move.moveId}-${move.learnLevel}`} className="flex justify-between gap-2">
              <span>
                <span className="mr-2 font-mono text-slate-400">{`Lv.${move.learnLevel}`}</span>
                {move.moveNameZh}
              </span>
              <span className="text-slate-400">{move.moveType}</span>
            </li>
          ))}
        </ul>
      </Section>
    </div>
  );
}
