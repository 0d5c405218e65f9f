import { hubLayerZ } from "./HubOverlay";

export interface CopyNameWarningProps {
  readonly name: string;
  readonly onDismiss: () => void;
}

/** Shown when the clipboard refused a name: the name stays on screen to copy by hand. */
export function CopyNameWarning({ name, onDismiss }: CopyNameWarningProps) {
  return (
    <div
      role="alert"
      className={`fixed left-1/2 top-4 ${hubLayerZ.notice} w-80 max-w-[92vw] -translate-x-1/2 rounded-2xl border border-amber-500/60 bg-slate-900 p-3 text-sm text-amber-100 shadow-2xl`}
    >
      <p>无法写入剪贴板，请手动复制玩家名称：</p>
      <p className="mt-1 select-all break-all font-semibold text-white">{name}</p>
      <button type="button" className="mt-2 rounded-lg border border-slate-600 px-3 py-1" onClick={onDismiss}>
        知道了
      </button>
    </div>
  );
}
