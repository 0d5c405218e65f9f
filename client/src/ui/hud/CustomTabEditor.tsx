import { type ChatChannelId, chatChannelTable } from "../../contract";
import type { CustomTabDraft } from "./customTabDraft";

export interface CustomTabEditorProps {
  readonly draft: CustomTabDraft;
  readonly error: string;
  readonly onChangeDraft: (draft: CustomTabDraft) => void;
  readonly onSave: () => void;
  readonly onCancel: () => void;
}

function toggled(channels: readonly ChatChannelId[], channel: ChatChannelId, on: boolean): ChatChannelId[] {
  const without = channels.filter((id) => id !== channel);
  return on ? [...without, channel] : without;
}

export function CustomTabEditor({ draft, error, onChangeDraft, onSave, onCancel }: CustomTabEditorProps) {
  const heading = draft.editingId === null ? "新建聊天选项卡" : "编辑聊天选项卡";
  return (
    <section aria-label={heading} className="flex flex-col gap-1.5 rounded-md border border-slate-600 bg-slate-900/95 p-2 text-xs">
      <div className="flex items-center justify-between">
        <h4 className="font-semibold text-slate-100">{heading}</h4>
        <button type="button" onClick={onCancel} className="rounded border border-slate-600 px-2 py-0.5 text-slate-300">
          取消
        </button>
      </div>
      <input
        type="text"
        value={draft.name}
        placeholder="输入选项卡名称（1～16 字符）"
        onChange={(event) => onChangeDraft({ ...draft, name: event.target.value })}
        className="rounded border border-slate-700 bg-slate-950 px-2 py-1 text-slate-100"
      />
      <div className="flex flex-wrap gap-x-3 gap-y-1">
        {chatChannelTable.map((row) => (
          <label key={row.id} className={`inline-flex items-center gap-1 ${row.deferredPhaseLabel ? "text-slate-500" : "text-slate-200"}`}>
            <input
              type="checkbox"
              disabled={row.deferredPhaseLabel !== null}
              checked={draft.channels.includes(row.id)}
              onChange={(event) => onChangeDraft({ ...draft, channels: toggled(draft.channels, row.id, event.target.checked) })}
            />
            {row.deferredPhaseLabel ? `${row.labelZh}(${row.deferredPhaseLabel})` : row.labelZh}
          </label>
        ))}
      </div>
      {error !== "" && (
        <p role="alert" className="text-rose-300">
          {error}
        </p>
      )}
      <button type="button" onClick={onSave} className="self-start rounded border border-indigo-400/70 bg-indigo-500/20 px-2 py-0.5 text-indigo-100">
        保存选项卡
      </button>
    </section>
  );
}
