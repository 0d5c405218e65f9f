// The keep-or-revert question after a change of full screen or interface scale.
import { useEffect, useRef } from "react";
import { HudIcon } from "../../media";

export const confirmRevertTitle = "影像模式已更新，请确认是否保留这些设置";
export const confirmRevertSummary = "你刚刚修改了全屏模式或界面缩放比例，请确认当前画面显示清晰且可正常点击。";

export interface ConfirmRevertDialogProps {
  readonly open: boolean;
  readonly remainingSeconds: number;
  readonly summaryText: string;
  readonly onKeep: () => void;
  readonly onRevert: () => void;
}

export function ConfirmRevertDialog({ open, remainingSeconds, summaryText, onKeep, onRevert }: ConfirmRevertDialogProps) {
  const dialogRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (open) dialogRef.current?.focus({ preventScroll: true });
  }, [open]);
  if (!open) return null;
  const seconds = Math.max(0, remainingSeconds);
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-slate-950/60 p-4 backdrop-blur-sm">
      <div
        ref={dialogRef}
        role="alertdialog"
        tabIndex={-1}
        aria-modal="true"
        aria-labelledby="settings-revert-title"
        aria-describedby="settings-revert-summary"
        className="flex w-full max-w-md flex-col gap-3 rounded-xl border border-amber-500/60 bg-slate-900 p-5 shadow-2xl outline-none"
      >
        <h3 id="settings-revert-title" className="flex items-center gap-2 text-base font-semibold text-amber-200">
          <HudIcon kind="stopwatch" size={18} />
          {confirmRevertTitle}
        </h3>
        <p id="settings-revert-summary" className="text-sm text-slate-200">
          {summaryText}
        </p>
        <p className="text-sm text-slate-300">{"若画面异常或无响应，将在 " + seconds + " 秒后自动还原至上次可用配置。"}</p>
        <div className="flex justify-end gap-2">
          <button
            type="button"
            className="rounded-lg border border-slate-600 px-3 py-1.5 text-sm text-slate-200 hover:bg-slate-800"
            onClick={onRevert}
          >
            立即还原
          </button>
          <button
            type="button"
            className="rounded-lg bg-indigo-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-indigo-500"
            onClick={onKeep}
          >
            {"保留设置 (" + seconds + "s)"}
          </button>
        </div>
      </div>
    </div>
  );
}
