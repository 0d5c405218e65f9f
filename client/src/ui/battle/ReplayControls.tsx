import type { BattleReplay } from "./battleReplay";

export interface ReplayControlsProps {
  readonly replay: BattleReplay;
  readonly onTogglePlay: () => void;
  readonly onPrevious: () => void;
  readonly onNext: () => void;
  readonly onClose: () => void;
}

const buttonClass = "rounded-md border border-slate-600 px-2 py-1 text-xs hover:bg-slate-800 disabled:opacity-40";

export function ReplayControls({ replay, onTogglePlay, onPrevious, onNext, onClose }: ReplayControlsProps) {
  const count = replay.frames.length;
  return (
    <div className="flex flex-wrap items-center gap-2 rounded-lg border border-indigo-400/30 bg-indigo-950/40 px-2 py-1.5 text-slate-200">
      <button type="button" className={buttonClass} onClick={onTogglePlay}>
        {replay.playing ? "暂停回放" : "播放回放"}
      </button>
      <button type="button" className={buttonClass} disabled={replay.index <= 0} onClick={onPrevious}>
        上一帧
      </button>
      <button type="button" className={buttonClass} disabled={replay.index >= count - 1} onClick={onNext}>
        下一帧
      </button>
      <span className="text-xs">{"帧 " + (replay.index + 1) + " / " + count + "（仅内存安全脱敏帧）"}</span>
      <button type="button" className={`${buttonClass} ml-auto`} onClick={onClose}>
        关闭回放
      </button>
    </div>
  );
}
