import { HudIcon } from "../../media";

/** The way back while the world's interface is hidden. */
export function HiddenGuiButton({ onShow }: { readonly onShow: () => void }) {
  return (
    <button
      type="button"
      className="fixed right-3 top-3 z-30 flex items-center gap-1.5 rounded-full border border-slate-600 bg-slate-900/85 px-3 py-1.5 text-xs text-slate-200 shadow-lg hover:bg-slate-800"
      onClick={onShow}
    >
      <HudIcon kind="eye-off" />
      HUD 已隐藏（按 F12 或点击恢复）
    </button>
  );
}
