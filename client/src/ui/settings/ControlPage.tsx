import {
  formatKeyCode,
  type KeybindAction,
  type KeybindActionRow,
  keybindActionTable,
  type KeybindingConfig,
  type KeybindingPresetId,
  keybindingPresets,
  type OnScreenControlsMode,
} from "../../contract";
import { HudIcon } from "../../media";
import { type CaptureTarget, keysOf } from "./bindingEdits";
import type { DraftPageProps } from "./draftPage";
import { PercentSliderRow, SectionHint, SectionTitle, SelectRow, ToggleRow } from "./settingsControls";

const waitingText = "按下任意键...";

const onScreenControlsChoices: readonly { value: OnScreenControlsMode; label: string }[] = [
  { value: "auto", label: "自动（触屏开启）" },
  { value: "always", label: "始终开启" },
  { value: "off", label: "关闭" },
];

export interface ControlPageProps extends DraftPageProps {
  readonly bindings: KeybindingConfig;
  readonly captureTarget: CaptureTarget | null;
  readonly onPickPreset: (presetId: KeybindingPresetId) => void;
  readonly onStartCapture: (target: CaptureTarget) => void;
  readonly onClearLastKey: (actionId: KeybindAction) => void;
}

function isTarget(target: CaptureTarget | null, actionId: KeybindAction, slotIndex: 0 | 1): boolean {
  return target !== null && target.actionId === actionId && target.slotIndex === slotIndex;
}

interface ActionRowProps {
  readonly row: KeybindActionRow;
  readonly keys: readonly string[];
  readonly captureTarget: CaptureTarget | null;
  readonly onStartCapture: (target: CaptureTarget) => void;
  readonly onClearLastKey: (actionId: KeybindAction) => void;
}

function KeyCap({ text, waiting, onClick }: { text: string; waiting: boolean; onClick: () => void }) {
  return (
    <button
      type="button"
      className={`min-w-16 rounded-md sm:min-w-[5.5rem] border px-2 py-1 font-mono text-xs ${
        waiting
          ? "animate-pulse border-amber-400 bg-amber-500/20 text-amber-100"
          : "border-slate-600 bg-slate-800 text-slate-100 hover:border-indigo-400"
      }`}
      onClick={onClick}
    >
      {text}
    </button>
  );
}

function ActionRow({ row, keys, captureTarget, onStartCapture, onClearLastKey }: ActionRowProps) {
  const [first, second] = keys;
  const primaryWaiting = isTarget(captureTarget, row.id, 0);
  const secondaryWaiting = isTarget(captureTarget, row.id, 1);
  return (
    <li
      className="flex flex-wrap items-center justify-between gap-2 rounded-lg border border-slate-800 bg-slate-900/60 px-3 py-1.5"
      data-testid={"keybind-row-" + row.id}
    >
      <span className="flex min-w-0 flex-wrap items-center gap-1.5 text-sm text-slate-100">
        <span>{row.labelZh}</span>
        {row.required && <span className="rounded bg-rose-500/20 px-1.5 py-0.5 text-[10px] text-rose-200">必绑</span>}
        {row.deferredPhaseLabel !== null && (
          <span
            className="rounded bg-slate-700/70 px-1.5 py-0.5 text-[10px] text-slate-300"
            title={"对应面板将在" + row.deferredPhaseLabel + "开放，当前按下会弹出轻量提示"}
          >
            {row.deferredPhaseLabel + "面板"}
          </span>
        )}
      </span>
      <span className="flex items-center gap-1.5">
        <KeyCap
          text={primaryWaiting ? waitingText : first !== undefined ? formatKeyCode(first) : "未绑定"}
          waiting={primaryWaiting}
          onClick={() => onStartCapture({ actionId: row.id, slotIndex: 0 })}
        />
        <KeyCap
          text={secondaryWaiting ? waitingText : second !== undefined ? formatKeyCode(second) : "+ 副键"}
          waiting={secondaryWaiting}
          onClick={() => onStartCapture({ actionId: row.id, slotIndex: 1 })}
        />
        {keys.length > 0 ? (
          <button
            type="button"
            className="rounded-md p-1 text-slate-400 hover:bg-slate-800 hover:text-slate-100"
            title="清除最后一个按键绑定"
            aria-label={"清除 " + row.labelZh + " 绑定"}
            onClick={() => onClearLastKey(row.id)}
          >
            <HudIcon kind="close" size={14} />
          </button>
        ) : (
          <span className="w-[22px]" />
        )}
      </span>
    </li>
  );
}

export function ControlPage({
  draft,
  update,
  bindings,
  captureTarget,
  onPickPreset,
  onStartCapture,
  onClearLastKey,
}: ControlPageProps) {
  const mobile = draft.mobile;
  return (
    <div className="flex flex-col gap-2">
      <SectionTitle>桌面键位预设（一键切换）</SectionTitle>
      <div className="grid gap-2 sm:grid-cols-2">
        {keybindingPresets.map((preset) => {
          const current = bindings.presetId === preset.id;
          return (
            <button
              key={preset.id}
              type="button"
              aria-pressed={current}
              className={`flex flex-col gap-1 rounded-lg border px-3 py-2 text-left ${
                current ? "border-indigo-400 bg-indigo-500/15" : "border-slate-700 bg-slate-900/60 hover:border-slate-500"
              }`}
              onClick={() => onPickPreset(preset.id)}
            >
              <span className="flex items-center gap-1.5 text-sm font-medium text-slate-100">
                {current && <HudIcon kind="check" size={14} className="text-indigo-300" />}
                {preset.labelZh}
              </span>
              <span className="text-xs text-slate-400">{preset.descriptionZh}</span>
            </button>
          );
        })}
      </div>
      <SectionTitle>全部 29 项键位映射（点击键帽进入改键捕获，按 Esc 取消）</SectionTitle>
      <SectionHint>功能键禁绑数字 1–9 · 四方向与 A 键不可全空</SectionHint>
      <ul className="flex flex-col gap-1">
        {keybindActionTable.map((row) => (
          <ActionRow
            key={row.id}
            row={row}
            keys={keysOf(bindings, row.id)}
            captureTarget={captureTarget}
            onStartCapture={onStartCapture}
            onClearLastKey={onClearLastKey}
          />
        ))}
      </ul>
      <SectionTitle>移动端屏幕控键（Android / 触屏横屏专属 6 项）</SectionTitle>
      <SelectRow
        label="显示虚拟屏幕控键"
        options={onScreenControlsChoices}
        value={mobile.showOnScreenControls}
        onChange={(showOnScreenControls) => update("mobile", { showOnScreenControls })}
      />
      <PercentSliderRow
        label="十字键缩放"
        min={80}
        max={140}
        value={mobile.dpadScale}
        onChange={(dpadScale) => update("mobile", { dpadScale })}
      />
      <PercentSliderRow
        label="十字键死区半径"
        min={10}
        max={40}
        value={mobile.dpadDeadzoneRadius}
        onChange={(dpadDeadzoneRadius) => update("mobile", { dpadDeadzoneRadius })}
      />
      <PercentSliderRow
        label="方向粘性辅助强度"
        min={0}
        max={100}
        value={mobile.dpadStickyStrength}
        onChange={(dpadStickyStrength) => update("mobile", { dpadStickyStrength })}
      />
      <PercentSliderRow
        label="A / B 动作键缩放"
        min={80}
        max={140}
        value={mobile.abScale}
        onChange={(abScale) => update("mobile", { abScale })}
      />
      <ToggleRow
        label="互换 A / B 屏幕按键位置"
        checked={mobile.abReversed}
        onChange={(abReversed) => update("mobile", { abReversed })}
      />
    </div>
  );
}
