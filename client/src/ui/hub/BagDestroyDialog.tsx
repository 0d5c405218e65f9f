import type { BagItem } from "../../contract";
import { HubOverlay, hubLayerZ } from "./HubOverlay";
import { clampDestroyQuantity, destroyLimit } from "./hubRules";
import { itemName } from "./names";

export interface DestroyDraft {
  readonly item: BagItem;
  /** The quantity field as typed; clamped on blur, on the next step and on each new state. */
  readonly quantity: string;
  readonly confirmed: boolean;
}

export interface BagDestroyDialogProps {
  readonly draft: DestroyDraft;
  readonly sendPending: boolean;
  readonly onChange: (draft: DestroyDraft) => void;
  readonly onDestroy: (quantity: number) => void;
  readonly onCancel: () => void;
}

/** Two steps: choose a quantity from 1 to the held count, then confirm. */
export function BagDestroyDialog({ draft, sendPending, onChange, onDestroy, onCancel }: BagDestroyDialogProps) {
  const { item } = draft;
  const name = itemName(item.itemId);
  const limit = destroyLimit(item);
  const clamped = clampDestroyQuantity(draft.quantity, limit);
  const title = draft.confirmed ? "二次确认销毁道具" : "选择销毁数量";
  return (
    <HubOverlay label={title} onClose={onCancel} z={hubLayerZ.confirm} cardClassName="max-w-md">
      <h3 className="mb-2 font-semibold">{title}</h3>
      <p className="text-sm">{`道具：${name} （当前持有 ×${item.quantity}）`}</p>
      {draft.confirmed ? (
        <>
          <p className="mt-3 text-sm text-amber-200">
            {`确定永久销毁 ${name} ×${clamped}？若归零将同时清空绑定的快捷键槽。`}
          </p>
          <div className="mt-4 flex justify-end gap-2">
            <button type="button" className="rounded-lg border border-slate-600 px-3 py-1.5" onClick={onCancel}>
              取消
            </button>
            <button
              type="button"
              className="rounded-lg bg-rose-700 px-3 py-1.5 disabled:opacity-40"
              disabled={sendPending}
              onClick={() => onDestroy(clamped)}
            >
              永久销毁
            </button>
          </div>
        </>
      ) : (
        <>
          <label className="mt-3 flex items-center gap-2 text-sm">
            销毁数量：
            <input
              type="number"
              min={1}
              max={limit}
              className="w-28 rounded border border-slate-600 bg-slate-800 px-2 py-1"
              value={draft.quantity}
              onChange={(event) => onChange({ ...draft, quantity: event.target.value })}
              onBlur={() => onChange({ ...draft, quantity: String(clamped) })}
            />
            <button
              type="button"
              className="rounded border border-slate-600 px-2 py-1"
              onClick={() => onChange({ ...draft, quantity: String(limit) })}
            >
              {`全部 (${item.quantity})`}
            </button>
          </label>
          <div className="mt-4 flex justify-end gap-2">
            <button type="button" className="rounded-lg border border-slate-600 px-3 py-1.5" onClick={onCancel}>
              取消
            </button>
            <button
              type="button"
              className="rounded-lg bg-amber-700 px-3 py-1.5"
              onClick={() => onChange({ ...draft, quantity: String(clamped), confirmed: true })}
            >
              下一步确认
            </button>
          </div>
        </>
      )}
    </HubOverlay>
  );
}
