import { useState } from "react";
import type { BagItem, PokemonInstance, SpeciesDetail } from "../../contract";
import {
  builtinName,
  friendshipOf,
  giveCandidates,
  metPlaceName,
  padSpeciesId,
  statLabelTable,
  statTotal,
} from "./summaryTarget";

const cardClass = "rounded-lg border border-slate-700 bg-slate-950/50 p-3 text-sm";

function totalsOf(mon: PokemonInstance) {
  return { iv: statTotal(mon.ivs), ev: statTotal(mon.evs) };
}

export interface OverviewTabProps {
  readonly mon: PokemonInstance;
  readonly bagItems: readonly BagItem[];
  readonly onGiveHeldItem: ((pokemonId: string, itemId: number) => void) | undefined;
  readonly onTakeHeldItem: ((pokemonId: string) => void) | undefined;
}

export function OverviewTab({ mon, bagItems, onGiveHeldItem, onTakeHeldItem }: OverviewTabProps) {
  const friendship = friendshipOf(mon);
  const totals = totalsOf(mon);
  return (
    <div className="space-y-3">
      <section className={cardClass}>
        <div className="flex justify-between">
          <span>亲密度（Friendship）</span>
          <span className="font-mono">{friendship.value + " / 255"}</span>
        </div>
        <div className="mt-1 h-2 overflow-hidden rounded bg-slate-800">
          <div
            data-testid="summary-friendship-bar"
            className="h-full bg-pink-400"
            style={{ width: friendship.percent + "%" }}
          />
        </div>
        <p className="mt-1 text-xs text-slate-400">出战胜场与升级自动提升亲密度，满值 255。</p>
      </section>

      <section className={`${cardClass} space-y-1`}>
        <p>{"质子特效：" + (mon.particleEffect ? mon.particleEffect : "无（特效槽位就绪）")}</p>
        <p>
          {"球种：" +
            builtinName("items", mon.pokeballItemId) +
            " · 初遇等级：Lv." +
            (mon.metLevel ?? mon.level)}
        </p>
        <p>{"遇见地点：" + metPlaceName(mon.metMapId)}</p>
        {mon.createdAtIso !== undefined ? <p>{"捕获日期：" + mon.createdAtIso.slice(0, 10)}</p> : null}
      </section>

      <HeldItemCard mon={mon} bagItems={bagItems} onGiveHeldItem={onGiveHeldItem} onTakeHeldItem={onTakeHeldItem} />

      <section className={cardClass}>
        <div className="flex flex-wrap justify-between gap-2">
          <span>六维能力 / 个体值 (IV) / 努力值 (EV)</span>
          <span className="text-xs text-slate-400">
            {"IV 合计 " + totals.iv + "/186 · EV 合计 " + totals.ev + "/510"}
          </span>
        </div>
        <div className="mt-2 grid grid-cols-3 gap-2">
          {statLabelTable.map((row) => (
            <div key={row.key} className="rounded border border-slate-800 bg-slate-900 p-2">
              <div className="text-xs text-slate-400">{row.label}</div>
              <div className="font-mono text-base">{mon.stats[row.key]}</div>
              <div className="text-xs text-amber-300">{"IV " + mon.ivs[row.key]}</div>
              <div className="text-xs text-sky-300">{"EV " + mon.evs[row.key]}</div>
            </div>
          ))}
        </div>
      </section>
    </div>
  );
}

function HeldItemCard({ mon, bagItems, onGiveHeldItem, onTakeHeldItem }: OverviewTabProps) {
  const [chosenItemId, setChosenItemId] = useState("");
  const heldItemId = mon.heldItemId ?? null;
  return (
    <section className={`${cardClass} space-y-2`}>
      <div className="flex justify-between gap-2">
        <span>携带道具（实战生效）</span>
        <span>{heldItemId !== null ? builtinName("items", heldItemId) : "未携带"}</span>
      </div>
      {onGiveHeldItem ? (
        <div className="flex flex-wrap gap-2">
          <select
            aria-label="选择背包道具交给它携带..."
            className="min-w-0 flex-1 rounded border border-slate-600 bg-slate-900 px-2 py-1"
            value={chosenItemId}
            onChange={(event) => setChosenItemId(event.target.value)}
          >
            <option value="">选择背包道具交给它携带...</option>
            {giveCandidates(bagItems).map((item) => (
              <option key={item.itemId} value={String(item.itemId)}>
                {builtinName("items", item.itemId) + " (×" + item.quantity + ")"}
              </option>
            ))}
          </select>
          <button
            type="button"
            disabled={chosenItemId === ""}
            className="rounded bg-emerald-600 px-2 py-1 text-white disabled:opacity-40"
            onClick={() => {
              onGiveHeldItem(mon.id, Number(chosenItemId));
              setChosenItemId("");
            }}
          >
            给予/更换
          </button>
        </div>
      ) : null}
      {onTakeHeldItem && heldItemId !== null ? (
        <button
          type="button"
          className="rounded border border-slate-600 px-2 py-1 hover:bg-slate-800"
          onClick={() => onTakeHeldItem(mon.id)}
        >
          取下道具
        </button>
      ) : null}
    </section>
  );
}

export function StatsTab({ mon }: { mon: PokemonInstance }) {
  const totals = totalsOf(mon);
  return (
    <section className={cardClass}>
      <div className="flex flex-wrap justify-between gap-2">
        <span>实数 / 个体值 (IV) / 努力值 (EV)</span>
        <span className="text-xs text-slate-400">{"IV " + totals.iv + "/186 · EV " + totals.ev + "/510"}</span>
      </div>
      <ul className="mt-2 space-y-1">
        {statLabelTable.map((row) => (
          <li key={row.key} className="grid grid-cols-[3rem_3rem_3.5rem_3.5rem_1fr] items-center gap-2">
            <span className="text-slate-400">{row.label}</span>
            <span className="font-mono">{mon.stats[row.key]}</span>
            <span className="text-xs text-amber-300">{"IV " + mon.ivs[row.key]}</span>
            <span className="text-xs text-sky-300">{"EV " + mon.evs[row.key]}</span>
            <span className="h-2 overflow-hidden rounded bg-slate-800">
              <span
                className="block h-full bg-amber-400"
                style={{ width: Math.min(100, Math.round((mon.ivs[row.key] / 31) * 100)) + "%" }}
              />
            </span>
          </li>
        ))}
      </ul>
    </section>
  );
}

interface MoveWithPp {
  readonly moveId: number;
  readonly currentPp: number;
  readonly maxPp: number;
}

export function MovesTab({ moves }: { moves: readonly MoveWithPp[] }) {
  return (
    <section className={cardClass}>
      <h3 className="mb-2">已掌握招式</h3>
      <ul className="grid grid-cols-2 gap-2">
        {moves.map((move, index) => (
          <li key={index} className="rounded border border-slate-800 bg-slate-900 p-2">
            <div>{builtinName("moves", move.moveId)}</div>
            <div className="text-xs text-slate-400">{"PP " + move.currentPp + "/" + move.maxPp}</div>
          </li>
        ))}
      </ul>
    </section>
  );
}

export interface EvolutionTabProps {
  readonly speciesId: number;
  readonly detail: SpeciesDetail | null;
  readonly loading: boolean;
}

export function EvolutionTab({ speciesId, detail, loading }: EvolutionTabProps) {
  return (
    <section className={`${cardClass} space-y-2`}>
      <h3>进化树与物种档案（Gen 1–5）</h3>
      {detail ? (
        <>
          <ul className="flex flex-wrap gap-2">
            {detail.evolutionNodes.map((node) => (
              <li
                key={node.speciesId}
                aria-current={node.speciesId === speciesId ? "true" : undefined}
                className={`rounded-full border px-2 py-0.5 text-xs ${
                  node.speciesId === speciesId
                    ? "border-amber-400 bg-amber-400/20 text-amber-200"
                    : "border-slate-600 text-slate-300"
                }`}
              >
                {"#" + padSpeciesId(node.speciesId) + " " + node.nameZh}
              </li>
            ))}
          </ul>
          {detail.evolutionEdges.length > 0 ? (
            <ul className="space-y-0.5">
              {detail.evolutionEdges.map((edge, index) => (
                <li key={index}>{edge.fromNameZh + " → " + edge.toNameZh + "（" + edge.conditionZh + "）"}</li>
              ))}
            </ul>
          ) : (
            <p>该物种在 Gen 1–5 无进一步进化。</p>
          )}
          <p className="text-xs text-slate-400">
            {"种族值总和 BST " +
              detail.baseStatTotal +
              " · 蛋组：" +
              detail.eggGroups.join(" / ") +
              " · 捕获率 " +
              detail.captureRate}
          </p>
        </>
      ) : loading ? (
        <p>正在加载进化链数据...</p>
      ) : (
        <p>离线预览模式暂无服务端进化链详情（联网登录后自动展示）。</p>
      )}
    </section>
  );
}
