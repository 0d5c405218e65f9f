import { HudIcon } from "../../media";
import { HubOverlay, hubLayerZ } from "./HubOverlay";
import type { PendingMoveLearn } from "./hubRules";
import { moveName, pokemonName } from "./names";

export interface MoveLearnDialogProps {
  readonly pending: PendingMoveLearn;
  readonly sendPending: boolean;
  readonly onReplace: (slotIndex: number) => void;
  readonly onSkip: () => void;
}

/** Shown while a party member waits to learn a move; only a decision closes it. */
export function MoveLearnDialog({ pending, sendPending, onReplace, onSkip }: MoveLearnDialogProps) {
  const { mon, moveId } = pending;
  const move = moveName(moveId);
  return (
    <HubOverlay
      label="升级习得新招式！"
      onClose={() => undefined}
      z={hubLayerZ.notice}
      closeOnBackdrop={false}
      escapable={false}
      cardClassName="max-w-md"
    >
      <h3 className="mb-2 flex items-center gap-2 font-semibold">
        <HudIcon kind="repel" size={18} />
        升级习得新招式！
      </h3>
      <p className="text-sm">
        {`${pokemonName(mon)} 想要学习新招式 「${move}」，但已经记住了 4 个招式。请选择一个招式遗忘并替换，或放弃学习：`}
      </p>
      <div className="mt-3 grid grid-cols-2 gap-2">
        {mon.moves.map((slot, index) => (
          <button
            key={`${slot.moveId}-${index}`}
            type="button"
            className="rounded-lg border border-slate-600 bg-slate-800 px-3 py-2 text-left disabled:opacity-40"
            disabled={sendPending}
            onClick={() => onReplace(index)}
          >
            <span className="block font-medium">{moveName(slot.moveId)}</span>
            <span className="block text-xs text-slate-400">{`PP ${slot.currentPp}/${slot.maxPp}`}</span>
          </button>
        ))}
      </div>
      <button
        type="button"
        className="mt-3 w-full rounded-lg border border-slate-600 px-3 py-2 disabled:opacity-40"
        disabled={sendPending}
        onClick={onSkip}
      >
        {`放弃学习「${move}」`}
      </button>
    </HubOverlay>
  );
}
