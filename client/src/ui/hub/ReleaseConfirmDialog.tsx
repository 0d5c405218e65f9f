import type { PokemonInstance } from "../../contract";
import { HubOverlay, hubLayerZ } from "./HubOverlay";
import { pokemonName } from "./names";

export interface ReleaseConfirmDialogProps {
  readonly mon: PokemonInstance;
  readonly canRelease: boolean;
  readonly sendPending: boolean;
  readonly onConfirm: () => void;
  readonly onCancel: () => void;
}

export function ReleaseConfirmDialog({ mon, canRelease, sendPending, onConfirm, onCancel }: ReleaseConfirmDialogProps) {
  return (
    <HubOverlay label="确认放生宝可梦？" onClose={onCancel} z={hubLayerZ.confirm} cardClassName="max-w-md">
      <h3 className="mb-2 font-semibold">确认放生宝可梦？</h3>
      <p className="text-sm">{`确定要放生 ${pokemonName(mon)} (Lv.${mon.level}) 吗？放生后将无法找回。`}</p>
      {canRelease ? null : (
        <p role="alert" className="mt-2 rounded-lg bg-amber-900/60 p-2 text-sm text-amber-200">
          无法放生唯一剩余的可战斗宝可梦（服务端同样会硬拦截）。
        </p>
      )}
      <div className="mt-4 flex justify-end gap-2">
        <button type="button" className="rounded-lg border border-slate-600 px-3 py-1.5" onClick={onCancel}>
          取消
        </button>
        <button
          type="button"
          className="rounded-lg bg-rose-700 px-3 py-1.5 disabled:cursor-not-allowed disabled:opacity-40"
          disabled={!canRelease || sendPending}
          onClick={onConfirm}
        >
          确认放生
        </button>
      </div>
    </HubOverlay>
  );
}
