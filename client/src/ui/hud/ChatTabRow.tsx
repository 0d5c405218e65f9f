import { type ChatTab, defaultChatTabs, maxCustomChatTabs } from "../../contract";

export interface ChatTabRowProps {
  readonly activeTabId: string;
  readonly customTabs: readonly ChatTab[];
  readonly onSelectBuiltin: (tabId: string) => void;
  readonly onSelectCustom: (tab: ChatTab) => void;
  readonly onEditCustom: (tab: ChatTab) => void;
  readonly onDeleteCustom: (tab: ChatTab) => void;
  readonly onAddCustom: () => void;
}

/** Shown on the add button once the settings record holds as many custom tabs as it may. */
export const customTabLimitMessage = `自定义选项卡最多 ${maxCustomChatTabs} 个。`;

function tabClass(active: boolean): string {
  return active
    ? "border-indigo-400 bg-indigo-500/30 text-indigo-50"
    : "border-slate-700 bg-slate-800/70 text-slate-300 hover:bg-slate-700";
}

export function ChatTabRow({
  activeTabId,
  customTabs,
  onSelectBuiltin,
  onSelectCustom,
  onEditCustom,
  onDeleteCustom,
  onAddCustom,
}: ChatTabRowProps) {
  const atLimit = customTabs.length >= maxCustomChatTabs;
  return (
    <div role="group" aria-label="聊天选项卡" className="flex min-w-0 flex-1 items-center gap-1 overflow-x-auto whitespace-nowrap">
      {defaultChatTabs.map((tab) => (
        <button
          key={tab.id}
          type="button"
          aria-pressed={activeTabId === tab.id}
          onClick={() => onSelectBuiltin(tab.id)}
          className={`shrink-0 rounded-md border px-2 py-0.5 text-xs ${tabClass(activeTabId === tab.id)}`}
        >
          {tab.labelZh}
        </button>
      ))}
      {customTabs.map((tab) => (
        <span
          key={tab.id}
          data-custom-tab={tab.id}
          className={`inline-flex shrink-0 items-center rounded-md border text-xs ${tabClass(activeTabId === tab.id)}`}
        >
          <button type="button" aria-pressed={activeTabId === tab.id} onClick={() => onSelectCustom(tab)} className="px-2 py-0.5">
            {tab.name}
          </button>
          <button type="button" title="编辑选项卡" onClick={() => onEditCustom(tab)} className="px-1 text-slate-400 hover:text-slate-100">
            ✎
          </button>
          <button type="button" title="删除选项卡" onClick={() => onDeleteCustom(tab)} className="pr-1.5 pl-0.5 text-slate-400 hover:text-rose-300">
            ×
          </button>
        </span>
      ))}
      <button
        type="button"
        title={atLimit ? customTabLimitMessage : "新建自定义聊天选项卡"}
        disabled={atLimit}
        onClick={onAddCustom}
        className="shrink-0 rounded-md border border-dashed border-slate-600 px-2 py-0.5 text-xs text-slate-300 hover:bg-slate-800 disabled:cursor-not-allowed disabled:opacity-50"
      >
        + 选项卡
      </button>
    </div>
  );
}
