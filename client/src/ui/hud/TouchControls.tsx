import type { CSSProperties } from "react";
import type { Direction, MobileSettings } from "../../contract";
import { HudIcon, type HudIconKind } from "../../media";

export interface TouchControlsProps {
  readonly mobileSettings: MobileSettings;
  readonly virtualRunHeld: boolean;
  readonly allowRunningOnMap: boolean;
  readonly onVirtualDirectionChange: (direction: Direction | null) => void;
  readonly onToggleVirtualRun: () => void;
  readonly onTriggerVirtualActionA: () => void;
}

interface PadButton {
  readonly direction: Direction;
  readonly label: string;
  readonly icon: HudIconKind;
  readonly cell: string;
}

const padButtons: readonly PadButton[] = [
  { direction: "up", label: "向上移动", icon: "chevron-up", cell: "col-start-2 row-start-1" },
  { direction: "left", label: "向左移动", icon: "chevron-left", cell: "col-start-1 row-start-2" },
  { direction: "right", label: "向右移动", icon: "chevron-right", cell: "col-start-3 row-start-2" },
  { direction: "down", label: "向下移动", icon: "chevron-down", cell: "col-start-2 row-start-3" },
];

const padButtonClass =
  "flex h-12 w-12 touch-none select-none items-center justify-center rounded-lg border border-slate-500/70 bg-slate-800/80 text-slate-100 active:bg-indigo-500/40";

function DirectionPad({ onVirtualDirectionChange }: Pick<TouchControlsProps, "onVirtualDirectionChange">) {
  const release = () => onVirtualDirectionChange(null);
  return (
    <div className="grid grid-cols-[repeat(3,auto)] grid-rows-[repeat(3,auto)]">
      {padButtons.map((button) => (
        <button
          key={button.direction}
          type="button"
          aria-label={button.label}
          onPointerDown={() => onVirtualDirectionChange(button.direction)}
          onPointerUp={release}
          onPointerCancel={release}
          onPointerLeave={release}
          className={`${button.cell} ${padButtonClass}`}
        >
          <HudIcon kind={button.icon} size={20} />
        </button>
      ))}
      <span className="dpad-center col-start-2 row-start-2 flex h-12 w-12 select-none items-center justify-center text-[0.625rem] text-slate-400">
        D-PAD
      </span>
    </div>
  );
}

function ActionButtons({
  mobileSettings,
  virtualRunHeld,
  allowRunningOnMap,
  onToggleVirtualRun,
  onTriggerVirtualActionA,
}: Omit<TouchControlsProps, "onVirtualDirectionChange">) {
  const runLit = virtualRunHeld && allowRunningOnMap;
  const b = (
    <button
      key="b"
      type="button"
      onClick={onToggleVirtualRun}
      aria-pressed={virtualRunHeld}
      className={`flex h-14 w-14 touch-none select-none flex-col items-center justify-center rounded-full border text-slate-100 ${
        runLit ? "border-emerald-300 bg-emerald-500/50" : "border-slate-500/70 bg-slate-800/80"
      }`}
    >
      <span className="text-base font-bold">B</span>
      <span className="text-[0.625rem]">{virtualRunHeld ? "跑步ON" : "跑步"}</span>
    </button>
  );
  const a = (
    <button
      key="a"
      type="button"
      onClick={onTriggerVirtualActionA}
      className="flex h-16 w-16 touch-none select-none flex-col items-center justify-center rounded-full border border-indigo-300/70 bg-indigo-500/40 text-slate-100"
    >
      <span className="text-lg font-bold">A</span>
      <span className="text-[0.625rem]">对话/确认</span>
    </button>
  );
  return <div className="flex items-end gap-3">{mobileSettings.abReversed ? [a, b] : [b, a]}</div>;
}

export function TouchControls(props: TouchControlsProps) {
  const { mobileSettings } = props;
  const padding = mobileSettings.notchSafeArea ? "px-5 md:px-8" : "px-3 md:px-6";
  const dpadStyle: CSSProperties = { transform: `scale(${mobileSettings.dpadScale})`, transformOrigin: "bottom left" };
  const abStyle: CSSProperties = { transform: `scale(${mobileSettings.abScale})`, transformOrigin: "bottom right" };
  return (
    <div
      data-testid="touch-controls"
      className={`landscape-compact-dpad pointer-events-none fixed inset-x-0 bottom-4 z-30 flex items-end justify-between ${padding}`}
    >
      <div className="pointer-events-auto" style={dpadStyle}>
        <DirectionPad onVirtualDirectionChange={props.onVirtualDirectionChange} />
      </div>
      <div className="pointer-events-auto" style={abStyle}>
        <ActionButtons {...props} />
      </div>
    </div>
  );
}
