import { Fragment, useRef } from "react";
import type { KeybindingPresetId, MapChannelInfo } from "../../contract";
import { keybindingPresets } from "../../contract";
import type { MovementDirection } from "../../input";

export interface WorldFooterProps {
  readonly presetId: KeybindingPresetId;
  readonly allowRunning: boolean;
  readonly lastEventNote: string;
  readonly channels: readonly MapChannelInfo[];
  readonly virtualRunHeld: boolean;
  readonly onVirtualDirectionChange: (direction: MovementDirection | null) => void;
  readonly onToggleVirtualRun: () => void;
}

type KeyHint = readonly [keys: string, label: string];

const classicHints: readonly KeyHint[] = [
  ["↑↓←→", "移动"],
  ["Z", "交互"],
  ["B", "背包"],
  ["D", "设置"],
  ["F11", "截图"],
  ["F12", "隐藏GUI"],
];

const modernHints: readonly KeyHint[] = [
  ["WASD / ↑↓←→", "移动"],
  ["Z / Space", "交互"],
  ["B", "背包"],
  ["Esc", "设置"],
  ["F11", "截图"],
  ["F12", "隐藏GUI"],
];

const padButtons: readonly { readonly direction: MovementDirection; readonly label: string }[] = [
  { direction: "up", label: "↑" },
  { direction: "left", label: "←" },
  { direction: "down", label: "↓" },
  { direction: "right", label: "→" },
];

/** " 1线(3/60) · 2线(0/60)": each channel with its players out of its capacity. */
export function channelListText(channels: readonly MapChannelInfo[]): string {
  return channels
    .map((channel) => " " + channel.channelId + "线(" + channel.onlineCount + "/" + channel.maxClients + ")")
    .join(" ·");
}

const padClass =
  "h-9 w-9 select-none touch-none rounded-lg border border-slate-600 bg-slate-800 text-base font-semibold text-slate-100 active:bg-sky-700";

/** The key hints, the session's status line with the channel list, and a simple on-screen pad. */
export function WorldFooter(props: WorldFooterProps) {
  const preset = keybindingPresets.find((entry) => entry.id === props.presetId) ?? keybindingPresets[0];
  const hints = props.presetId === "quillet_classic" ? classicHints : modernHints;
  // Only a press of this pad is released here, so hovering past it leaves other controls alone.
  const pressed = useRef<MovementDirection | null>(null);
  const release = () => {
    if (pressed.current === null) return;
    pressed.current = null;
    props.onVirtualDirectionChange(null);
  };
  return (
    <footer data-testid="world-footer" className="landscape-hide-in-world flex flex-wrap items-center justify-between gap-3 rounded-xl border border-slate-800 bg-slate-900/70 px-3 py-2 text-xs text-slate-300">
      <div className="min-w-0 space-y-1">
        <p>
          {"当前预设："}
          <code className="text-sky-200">{preset?.labelZh}</code>
          {" ·" + " "}
          {hints.map(([keys, label], index) => (
            <Fragment key={keys}>
              <code className="text-amber-200">{keys}</code>
              {" " + label + (index < hints.length - 1 ? " · " : "")}
            </Fragment>
          ))}
          {" " + "（" + (props.allowRunning ? "室外自动奔跑已就绪" : "室内禁止跑步") + "）"}
        </p>
        <p>{"状态：" + props.lastEventNote + " · 活跃分线：" + channelListText(props.channels)}</p>
      </div>
      <div className="flex items-center gap-1.5" aria-label="虚拟方向键">
        {padButtons.map((button) => (
          <button
            key={button.direction}
            type="button"
            className={padClass}
            onPointerDown={(event) => {
              event.preventDefault();
              pressed.current = button.direction;
              props.onVirtualDirectionChange(button.direction);
            }}
            onPointerUp={release}
            onPointerLeave={release}
            onPointerCancel={release}
            onContextMenu={(event) => event.preventDefault()}
          >
            {button.label}
          </button>
        ))}
        <button
          type="button"
          aria-pressed={props.virtualRunHeld}
          className={`h-9 rounded-lg border px-2 text-xs font-semibold ${
            props.virtualRunHeld
              ? "border-emerald-400 bg-emerald-600/30 text-emerald-100"
              : "border-slate-600 bg-slate-800 text-slate-200"
          }`}
          onClick={props.onToggleVirtualRun}
        >
          {"B 跑步 " + (props.virtualRunHeld ? "ON" : "OFF")}
        </button>
      </div>
    </footer>
  );
}
