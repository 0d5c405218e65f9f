import type { ReactNode } from "react";
import type { OnScreenControlsMode, QolPrefs, ShinyCounter } from "../../contract";
import { HudIcon, type HudIconKind } from "../../media";

export interface QuickBarProps {
  readonly qolPrefs: QolPrefs;
  readonly shinyCounter: ShinyCounter | null;
  readonly encounterRowCount: number;
  readonly appliedPackName: string | undefined;
  readonly onUpdateQolPrefs: (patch: Partial<QolPrefs>) => void;
  readonly onToggleStringPackEditor: () => void;
  readonly onOpenSettings?: () => void;
}

const touchModeLabels: Readonly<Record<OnScreenControlsMode, string>> = { auto: "自动", always: "常显", off: "隐藏" };
const nextTouchMode: Readonly<Record<OnScreenControlsMode, OnScreenControlsMode>> = {
  auto: "always",
  always: "off",
  off: "auto",
};

function onOff(on: boolean): string {
  return on ? "ON" : "OFF";
}

interface QuickButtonProps {
  readonly icon: HudIconKind;
  readonly label: string;
  readonly highlighted: boolean;
  readonly title?: string;
  /** Set for the on/off toggles only. */
  readonly pressed?: boolean;
  readonly onClick: () => void;
}

function QuickButton({ icon, label, highlighted, title, pressed, onClick }: QuickButtonProps) {
  const tone = highlighted
    ? "border-emerald-400/70 bg-emerald-500/20 text-emerald-100"
    : "border-slate-600 bg-slate-800/80 text-slate-200 hover:bg-slate-700";
  return (
    <button
      type="button"
      title={title}
      aria-pressed={pressed}
      onClick={onClick}
      className={`inline-flex items-center gap-1 rounded-md border px-2 py-1 text-xs ${tone}`}
    >
      <HudIcon kind={icon} size={14} />
      <span>{label}</span>
    </button>
  );
}

function ShinyStrip({ counter }: { readonly counter: ShinyCounter | null }) {
  const parts: readonly [string, number][] = [
    ["当前间隔:", counter?.encountersSinceLastShiny ?? 0],
    ["总遭遇: ", counter?.totalWildEncounters ?? 0],
    ["累计闪光:", counter?.totalShinyEncounters ?? 0],
  ];
  const pieces: ReactNode[] = [];
  parts.forEach(([label, value], index) => {
    if (index > 0) pieces.push(<span key={`sep-${index}`} className="text-slate-500">|</span>);
    pieces.push(
      <span key={label}>
        {label}
        <strong className="text-amber-200">{value}</strong>
      </span>,
    );
  });
  return (
    <span data-testid="shiny-counter-strip" className="inline-flex items-center gap-1.5 rounded-md bg-slate-900/80 px-2 py-1 text-xs text-slate-200">
      {pieces}
    </span>
  );
}

export function QuickBar({
  qolPrefs,
  shinyCounter,
  encounterRowCount,
  appliedPackName,
  onUpdateQolPrefs,
  onToggleStringPackEditor,
  onOpenSettings,
}: QuickBarProps) {
  const mode = qolPrefs.virtualTouchControlsMode;
  return (
    <div className="flex flex-wrap items-center gap-1.5">
      <QuickButton
        icon="repel"
        label={`刷闪计数器 ${onOff(qolPrefs.showShinyCounterHud)}`}
        highlighted={qolPrefs.showShinyCounterHud}
        pressed={qolPrefs.showShinyCounterHud}
        onClick={() => onUpdateQolPrefs({ showShinyCounterHud: !qolPrefs.showShinyCounterHud })}
      />
      {qolPrefs.showShinyCounterHud && <ShinyStrip counter={shinyCounter} />}
      <QuickButton
        icon="bolt"
        label={`极速文本/跳乔伊台词 ${onOff(qolPrefs.fastTextSkipJoyDialogue)}`}
        title="开启后与宝可梦中心乔伊护士交互将跳过重复台词直接一键满血恢复，并加速战斗日志滚动"
        highlighted={qolPrefs.fastTextSkipJoyDialogue}
        pressed={qolPrefs.fastTextSkipJoyDialogue}
        onClick={() => onUpdateQolPrefs({ fastTextSkipJoyDialogue: !qolPrefs.fastTextSkipJoyDialogue })}
      />
      <QuickButton
        icon="encounter"
        label={`本图野生掉率卡 (${encounterRowCount})`}
        highlighted={qolPrefs.showEncounterRateCard}
        pressed={qolPrefs.showEncounterRateCard}
        onClick={() => onUpdateQolPrefs({ showEncounterRateCard: !qolPrefs.showEncounterRateCard })}
      />
      <QuickButton
        icon="summary"
        label={`字串包 (${appliedPackName ?? "原版标准"})`}
        highlighted={appliedPackName !== undefined}
        onClick={onToggleStringPackEditor}
      />
      <QuickButton
        icon="menu"
        label={`触屏按键: ${touchModeLabels[mode]}`}
        highlighted={false}
        onClick={() => onUpdateQolPrefs({ virtualTouchControlsMode: nextTouchMode[mode] })}
      />
      {onOpenSettings && <QuickButton icon="settings" label="设置" highlighted onClick={onOpenSettings} />}
    </div>
  );
}
