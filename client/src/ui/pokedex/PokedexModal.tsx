import { useEffect, useMemo, useState } from "react";
import type { PokedexEntry, PokedexOverview, SpeciesDetail } from "../../contract";
import { HudIcon } from "../../media";
import { fetchPokedex, fetchSpeciesDetail } from "../../net";
import { errorMessageOr, ModalFrame, runGuarded, useStaleGuard } from "../common";
import {
  dexListSpecies,
  type DexListSpecies,
  filterDexList,
  maxListedRows,
  padSpeciesId,
  type ProgressFilter,
  progressOf,
} from "./pokedexList";
import { SpeciesDetailPane } from "./SpeciesDetailPane";

export interface PokedexModalProps {
  readonly accessToken: string;
  readonly characterId: string;
  readonly initialSpeciesId?: number;
  readonly initialSummary?: PokedexOverview;
  readonly initialDetail?: SpeciesDetail;
  readonly onClose: () => void;
}

const progressFilters: readonly { value: ProgressFilter; label: string }[] = [
  { value: "all", label: "全部" },
  { value: "caught", label: "已捕获" },
  { value: "seen", label: "仅遇过" },
  { value: "unseen", label: "未发现" },
];

const generationFilters: readonly { value: number; label: string }[] = [
  { value: 0, label: "全部世代" },
  { value: 1, label: "Gen 1 关都" },
  { value: 2, label: "Gen 2 城都" },
  { value: 3, label: "Gen 3 丰缘" },
  { value: 4, label: "Gen 4 神奥" },
  { value: 5, label: "Gen 5 合众" },
];

function chipClass(active: boolean): string {
  return active
    ? "rounded-md border border-sky-400 bg-sky-500/20 px-2 py-1 text-xs text-sky-100"
    : "rounded-md border border-slate-700 bg-slate-800 px-2 py-1 text-xs text-slate-300 hover:bg-slate-700";
}

export function PokedexModal({
  accessToken,
  characterId,
  initialSpeciesId,
  initialSummary,
  initialDetail,
  onClose,
}: PokedexModalProps) {
  const [overview, setOverview] = useState<PokedexOverview | undefined>(initialSummary);
  const [selectedId, setSelectedId] = useState<number>(initialSpeciesId ?? 1);
  const [detail, setDetail] = useState<SpeciesDetail | undefined>(initialDetail);
  const [overviewLoading, setOverviewLoading] = useState(initialSummary === undefined);
  const [detailLoading, setDetailLoading] = useState(false);
  const [error, setError] = useState<string | undefined>();
  const [search, setSearch] = useState("");
  const [progress, setProgress] = useState<ProgressFilter>("all");
  const [generation, setGeneration] = useState(0);
  const overviewGuard = useStaleGuard();
  const detailGuard = useStaleGuard();

  useEffect(() => {
    if (initialSummary !== undefined) return;
    setOverviewLoading(true);
    setError(undefined);
    runGuarded(overviewGuard, () => fetchPokedex(accessToken, characterId), {
      onValue: (answer) => {
        setOverview(answer);
        const first = answer.entries[0];
        if (initialSpeciesId === undefined && first !== undefined) setSelectedId(first.speciesId);
      },
      onError: (failure) => setError(errorMessageOr(failure, "加载图鉴进度失败")),
      onSettled: () => setOverviewLoading(false),
    });
    return () => overviewGuard.invalidate();
  }, [accessToken, characterId, initialSummary, initialSpeciesId, overviewGuard]);

  useEffect(() => {
    if (initialDetail !== undefined && initialDetail.speciesId === selectedId) return;
    setDetailLoading(true);
    setError(undefined);
    runGuarded(detailGuard, () => fetchSpeciesDetail(accessToken, selectedId), {
      onValue: setDetail,
      onError: (failure) => setError(errorMessageOr(failure, "加载物种详情失败")),
      onSettled: () => setDetailLoading(false),
    });
    return () => detailGuard.invalidate();
  }, [accessToken, selectedId, initialDetail, detailGuard]);

  const entries = useMemo(
    () => new Map<number, PokedexEntry>((overview?.entries ?? []).map((entry) => [entry.speciesId, entry])),
    [overview],
  );
  const list = useMemo(
    () => filterDexList(dexListSpecies, entries, { generation, progress, search }),
    [entries, generation, progress, search],
  );

  return (
    <ModalFrame
      label="全国图鉴"
      onClose={onClose}
      captureEscape
      layerKind="world_window"
      backdropClassName="z-50 backdrop-blur-sm"
      cardClassName="max-w-6xl"
    >
      <header className="flex flex-wrap items-center justify-between gap-3 border-b border-slate-700 pb-3">
        <div className="flex items-center gap-2">
          <HudIcon kind="dex" size={22} />
          <div>
            <h2 className="text-lg font-semibold">全国图鉴（Gen 1–5 · #001–#649）</h2>
            <p className="text-xs text-slate-400">
              {`已遇 ${overview?.seenTotal ?? 0} / ${overview?.maxSpeciesId ?? 649} · 已捕获 ${overview?.caughtTotal ?? 0} · 闪光 ${overview?.shinyTotal ?? 0}`}
            </p>
          </div>
        </div>
        <button type="button" className="rounded-md bg-slate-700 px-3 py-1 text-sm hover:bg-slate-600" onClick={onClose}>
          关闭 (Esc)
        </button>
      </header>
      {error !== undefined ? (
        <p role="alert" className="mt-2 rounded-md bg-rose-950/60 px-3 py-1 text-sm text-rose-300">
          {error}
        </p>
      ) : null}
      <div className="mt-3 grid gap-4 md:grid-cols-[minmax(0,2fr)_minmax(0,3fr)]">
        <section className="flex min-h-0 flex-col gap-2">
          <input
            type="search"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            placeholder="搜索编号 / 中文名 / 英文名（如 25 / 皮卡丘）..."
            className="rounded-md border border-slate-700 bg-slate-950 px-3 py-1.5 text-sm"
          />
          <div className="flex flex-wrap gap-1">
            {progressFilters.map((filter) => (
              <button
                key={filter.value}
                type="button"
                aria-pressed={progress === filter.value}
                className={chipClass(progress === filter.value)}
                onClick={() => setProgress(filter.value)}
              >
                {filter.label}
              </button>
            ))}
          </div>
          <div role="group" aria-label="按世代筛选" className="flex flex-wrap gap-1">
            {generationFilters.map((filter) => (
              <button
                key={filter.value}
                type="button"
                aria-pressed={generation === filter.value}
                className={chipClass(generation === filter.value)}
                onClick={() => setGeneration(filter.value)}
              >
                {filter.label}
              </button>
            ))}
          </div>
          <SpeciesList
            loading={overviewLoading}
            rows={list.rows}
            matchCount={list.matchCount}
            entries={entries}
            selectedId={selectedId}
            onSelect={setSelectedId}
          />
        </section>
        <section className="min-h-0">
          {detail !== undefined ? (
            <SpeciesDetailPane
              detail={detail}
              entry={entries.get(detail.speciesId)}
              onSelectSpecies={setSelectedId}
            />
          ) : detailLoading ? (
            <p className="text-sm text-slate-400">正在加载 12 维图鉴详情...</p>
          ) : null}
        </section>
      </div>
    </ModalFrame>
  );
}

interface SpeciesListProps {
  readonly loading: boolean;
  readonly rows: readonly DexListSpecies[];
  readonly matchCount: number;
  readonly entries: ReadonlyMap<number, PokedexEntry>;
  readonly selectedId: number;
  readonly onSelect: (id: number) => void;
}

function SpeciesList({ loading, rows, matchCount, entries, selectedId, onSelect }: SpeciesListProps) {
  if (loading) return <p className="text-sm text-slate-400">正在同步图鉴记录...</p>;
  if (rows.length === 0) return <p className="text-sm text-slate-400">无匹配物种</p>;
  return (
    <div className="flex max-h-[55dvh] flex-col gap-1 overflow-y-auto pr-1">
      <ul aria-label="物种列表" className="flex flex-col gap-1">
        {rows.map((row) => (
          <li key={row.id}>
            <SpeciesRow row={row} entry={entries.get(row.id)} selected={row.id === selectedId} onSelect={onSelect} />
          </li>
        ))}
      </ul>
      {matchCount > maxListedRows ? (
        <p className="text-xs text-amber-300">{`共 ${matchCount} 条结果，已显示前 200 条，请用搜索或世代筛选定位`}</p>
      ) : null}
    </div>
  );
}

function SpeciesRow({
  row,
  entry,
  selected,
  onSelect,
}: {
  row: DexListSpecies;
  entry: PokedexEntry | undefined;
  selected: boolean;
  onSelect: (id: number) => void;
}) {
  const progress = progressOf(entry);
  return (
    <button
      type="button"
      aria-current={selected ? "true" : undefined}
      onClick={() => onSelect(row.id)}
      className={`flex w-full items-center justify-between gap-2 rounded-md px-2 py-1 text-left text-sm ${
        selected ? "bg-sky-600/30 ring-1 ring-sky-400" : "bg-slate-800/60 hover:bg-slate-700"
      }`}
    >
      <span className="flex items-baseline gap-2">
        <span className="font-mono text-xs text-slate-400">{`#${padSpeciesId(row.id)}`}</span>
        <span>{row.nameZh}</span>
        <span className="text-xs text-slate-400">{row.nameEn}</span>
      </span>
      <span className="flex items-center gap-1 text-xs">
        {entry?.caughtShiny ? <span className="text-amber-300">★</span> : null}
        {progress === "caught" ? (
          <span className="rounded bg-emerald-600/40 px-1.5 text-emerald-100">已捕获</span>
        ) : progress === "seen" ? (
          <span className="rounded bg-sky-600/40 px-1.5 text-sky-100">已遇</span>
        ) : (
          <span className="text-slate-500">未发现</span>
        )}
      </span>
    </button>
  );
}
