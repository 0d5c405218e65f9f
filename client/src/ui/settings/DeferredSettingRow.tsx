// A setting that is not available yet: dimmed, with its phase and the reason.
import { HudIcon } from "../../media";

export interface DeferredSettingRowProps {
  readonly label: string;
  readonly phase: string;
  readonly reason: string;
}

export function DeferredSettingRow({ label, phase, reason }: DeferredSettingRowProps) {
  return (
    <div
      className="flex items-start justify-between gap-3 rounded-lg border border-dashed border-slate-800 bg-slate-900/40 px-3 py-2 opacity-60"
      title={reason}
      data-testid="deferred-setting-row"
    >
      <div className="flex min-w-0 flex-col gap-1">
        <span className="flex flex-wrap items-center gap-2 text-sm text-slate-300">
          <HudIcon kind="lock" size={14} />
          <span>{label}</span>
          <span className="rounded bg-slate-700/70 px-1.5 py-0.5 text-[10px] text-slate-200">{phase}</span>
        </span>
        <span className="text-xs text-slate-500">{reason}</span>
      </div>
      <span className="shrink-0 rounded bg-slate-800 px-2 py-0.5 text-[10px] text-slate-400">未开放</span>
    </div>
  );
}

/** A page made only of deferred rows. */
export function DeferredRowsPage({ rows }: { rows: readonly DeferredSettingRowProps[] }) {
  return (
    <div className="flex flex-col gap-2">
      {rows.map((row) => (
        <DeferredSettingRow key={row.label} {...row} />
      ))}
    </div>
  );
}
