import type { BattleSettlement, BattleState } from "../../contract";
import { HudIcon } from "../../media";
import { settlementView } from "./battleTexts";

export interface SettlementPanelProps {
  readonly settlement: BattleSettlement;
  readonly state: Pick<BattleState, "p1Name" | "p2Name">;
  readonly frameCount: number;
  readonly onStartReplay: () => void;
  readonly onLeave: () => void;
}

export function SettlementPanel({ settlement, state, frameCount, onStartReplay, onLeave }: SettlementPanelProps) {
  const view = settlementView(settlement, state);
  return (
    <div className="rounded-xl border border-emerald-500/30 bg-emerald-950/40 p-3" data-testid="battle-settlement">
      <div className="flex items-center gap-2 text-lg font-bold text-emerald-100">
        <HudIcon kind={view.icon} size={20} />
        <span>{view.headline}</span>
      </div>
      <ul className="mt-2 space-y-1 text-sm text-slate-200">
        {view.lines.map((line) => (
          <li key={line.text} className="flex items-center gap-1.5">
            {line.trophy ? <HudIcon kind="trophy" size={14} className="text-amber-300" /> : null}
            {line.text}
          </li>
        ))}
      </ul>
      <div className="mt-3 flex flex-wrap justify-end gap-2">
        {frameCount > 1 ? (
          <button
            type="button"
            className="rounded-lg border border-slate-500 px-3 py-1.5 text-sm hover:bg-slate-800"
            onClick={onStartReplay}
          >
            {"快速回放 (" + frameCount + " 帧)"}
          </button>
        ) : null}
        <button
          type="button"
          className="rounded-lg bg-emerald-600 px-3 py-1.5 text-sm font-semibold text-white hover:bg-emerald-500"
          onClick={onLeave}
        >
          确认并返回大世界
        </button>
      </div>
    </div>
  );
}
