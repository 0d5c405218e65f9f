import type { BattleKind } from "../../contract";
import { ModalFrame } from "../common";
import { forfeitDialogText } from "./battleTexts";

export interface ForfeitConfirmDialogProps {
  readonly kind: BattleKind;
  readonly onConfirm: () => void;
  readonly onCancel: () => void;
}

const title = "确认投降此对战？（词条 5039）";

/** Asks before a forfeit; Escape, the backdrop and "继续战斗" keep fighting. */
export function ForfeitConfirmDialog({ kind, onConfirm, onCancel }: ForfeitConfirmDialogProps) {
  return (
    <ModalFrame label={title} onClose={onCancel} captureEscape sizeClassName="max-h-[92dvh] max-w-md" cardClassName="border-rose-500/60">
      <h2 className="text-base font-bold text-rose-200">{title}</h2>
      <p className="mt-2 text-sm text-slate-300">{forfeitDialogText(kind)}</p>
      <div className="mt-4 flex justify-end gap-2">
        <button
          type="button"
          className="rounded-lg border border-slate-600 px-3 py-1.5 text-sm hover:bg-slate-800"
          onClick={onCancel}
        >
          继续战斗
        </button>
        <button
          type="button"
          className="rounded-lg bg-rose-600 px-3 py-1.5 text-sm font-semibold text-white hover:bg-rose-500"
          onClick={onConfirm}
        >
          确认投降
        </button>
      </div>
    </ModalFrame>
  );
}
