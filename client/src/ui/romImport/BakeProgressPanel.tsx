// The held bake progress: its phase, its percentage and a bar.
import type { BakeProgressPayload } from "../../bridge";

export function BakeProgressPanel({ progress }: { progress: BakeProgressPayload }) {
  return (
    <section className="flex flex-col gap-2 rounded-xl border border-slate-700 bg-slate-800/70 p-4" data-testid="bake-progress">
      <div className="flex justify-between gap-3 text-sm">
        <span className="text-slate-200">{progress.phase}</span>
        <span className="font-mono text-slate-300">{progress.overallPercent + "%"}</span>
      </div>
      <div className="h-2 overflow-hidden rounded-full bg-slate-700">
        <div
          role="progressbar"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={progress.overallPercent}
          className="h-full rounded-full bg-emerald-500 transition-[width] duration-150"
          style={{ width: progress.overallPercent + "%" }}
        />
      </div>
    </section>
  );
}
