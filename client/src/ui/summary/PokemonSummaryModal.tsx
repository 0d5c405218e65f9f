import { useState } from "react";
import type { BagItem } from "../../contract";
import { HudIcon } from "../../media";
import { hpBarTone, ModalFrame } from "../common";
import { EvolutionTab, MovesTab, OverviewTab, StatsTab } from "./summaryTabs";
import {
  builtinName,
  genderMark,
  hpPercentOf,
  padSpeciesId,
  shownName,
  type SummaryTarget,
} from "./summaryTarget";
import { useSpeciesDetail } from "./useSpeciesDetail";

export type SummaryTab = "overview" | "stats" | "moves" | "evolution";

const summaryTabs: readonly { readonly id: SummaryTab; readonly label: string }[] = [
  { id: "overview", label: "总览与携带" },
  { id: "stats", label: "六维 / IV / EV" },
  { id: "moves", label: "已掌握招式" },
  { id: "evolution", label: "进化树与百科" },
];

export interface PokemonSummaryModalProps {
  readonly target: SummaryTarget;
  readonly accessToken?: string;
  readonly bagItems?: readonly BagItem[];
  readonly onGiveHeldItem?: (pokemonId: string, itemId: number) => void;
  readonly onTakeHeldItem?: (pokemonId: string) => void;
  readonly onClose: () => void;
}

/** The detail window of one Pokemon; it closes alone on Escape, above whatever opened it. */
export function PokemonSummaryModal({
  target,
  accessToken,
  bagItems = [],
  onGiveHeldItem,
  onTakeHeldItem,
  onClose,
}: PokemonSummaryModalProps) {
  const [tab, setTab] = useState<SummaryTab>("overview");
  const { mon } = target;
  const species = useSpeciesDetail(accessToken, mon.speciesId);
  const title = "#" + padSpeciesId(mon.speciesId) + " " + shownName(mon.speciesId, mon.nickname) + " " + genderMark(mon.gender);

  return (
    <ModalFrame
      label={title}
      onClose={onClose}
      captureEscape
      sizeClassName="max-h-[90vh] max-w-xl"
      cardClassName="space-y-3"
    >
      <header className="flex items-start justify-between gap-3">
        <div className="min-w-0">
          <h2 className="flex flex-wrap items-center gap-2 text-lg font-semibold">
            <HudIcon kind="summary" size={18} />
            <span>{title}</span>
            {mon.isShiny ? <span className="text-amber-300">★ 闪光</span> : null}
          </h2>
          <p className="text-sm text-slate-300">{"Lv." + mon.level + levelLineTail(target)}</p>
        </div>
        <button
          type="button"
          className="shrink-0 rounded-md border border-slate-600 px-2 py-1 text-sm hover:bg-slate-800"
          onClick={onClose}
        >
          关闭 (Esc)
        </button>
      </header>

      <div role="tablist" className="flex flex-wrap gap-1">
        {summaryTabs.map((entry) => (
          <button
            key={entry.id}
            type="button"
            role="tab"
            aria-selected={tab === entry.id}
            className={`rounded-md px-2 py-1 text-sm ${
              tab === entry.id ? "bg-sky-600 text-white" : "bg-slate-800 text-slate-300 hover:bg-slate-700"
            }`}
            onClick={() => setTab(entry.id)}
          >
            {entry.label}
          </button>
        ))}
      </div>

      <HpBox target={target} />

      <div role="tabpanel">
        {tab === "overview" && target.kind === "instance" ? (
          <OverviewTab
            mon={target.mon}
            bagItems={bagItems}
            onGiveHeldItem={onGiveHeldItem}
            onTakeHeldItem={onTakeHeldItem}
          />
        ) : null}
        {tab === "stats" && target.kind === "instance" ? <StatsTab mon={target.mon} /> : null}
        {tab === "moves" ? <MovesTab moves={target.mon.moves} /> : null}
        {tab === "evolution" ? (
<EvolutionTab speciesId={mon.speciesId} detail={species.detail} loading={species.loading} />
        ) : null}
      </div>
    </ModalFrame>
  );
}

function levelLineTail(target: SummaryTarget): string {
  if (target.kind === "battle_own") return " · 战斗中己方资料预览";
  const { mon } = target;
  return (
    " · 性格 " +
    mon.nature +
    " · 特性 " +
    builtinName("abilities", mon.abilityId) +
    " · 初训家 " +
    (mon.originalTrainerName ?? "本人")
  );
}

function HpBox({ target }: { target: SummaryTarget }) {
  const { mon } = target;
  const percent = hpPercentOf(mon.currentHp, mon.maxHp);
  return (
    <section className="rounded-lg border border-slate-700 bg-slate-950/60 p-3 text-sm">
      <div className="flex items-center justify-between">
        <span className="text-slate-300">当前体力</span>
        <span className="font-mono">{mon.currentHp + " / " + mon.maxHp + " (" + percent + "%)"}</span>
      </div>
      <div className="mt-1 h-2 overflow-hidden rounded bg-slate-800">
        <div
          data-testid="summary-hp-bar"
          className={`h-full ${hpBarTone(percent)}`}
          style={{ width: percent + "%" }}
        />
      </div>
      {target.kind === "instance" ? (
        <div className="mt-1 flex justify-between text-xs text-slate-400">
          <span>{"当前经验：" + target.mon.exp}</span>
          <span>{"下一级需：" + target.mon.nextLevelExp}</span>
        </div>
      ) : null}
    </section>
  );
}
