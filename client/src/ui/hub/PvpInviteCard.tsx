import type { PvpChallengeInvite } from "../../contract";
import { HudIcon } from "../../media";
import { hubLayerZ } from "./HubOverlay";

export interface PvpInviteCardProps {
  readonly invite: PvpChallengeInvite;
  readonly onAnswer: (accept: boolean) => void;
}

/** A challenge from another player, at the top right; it stays until answered or replaced. */
export function PvpInviteCard({ invite, onAnswer }: PvpInviteCardProps) {
  const rule = invite.levelMode === "flat_50" ? "平级 Lv.50 标准赛" : "当前真实等级赛";
  return (
    <div
      role="alertdialog"
      aria-label="收到同屏 1v1 切磋挑战！"
      className={`fixed right-4 top-4 ${hubLayerZ.notice} w-80 max-w-[92vw] rounded-2xl border border-amber-500/60 bg-slate-900 p-4 text-slate-100 shadow-2xl`}
    >
      <h3 className="mb-2 flex items-center gap-2 font-semibold">
        <HudIcon kind="pvp" size={18} />
        收到同屏 1v1 切磋挑战！
      </h3>
      <p className="text-sm">{`玩家 ${invite.challengerName} 邀请你进行实时对战（赛制：${rule}，无损沙盒模式）。`}</p>
      <div className="mt-3 flex justify-end gap-2">
        <button type="button" className="rounded-lg border border-slate-600 px-3 py-1.5" onClick={() => onAnswer(false)}>
          婉拒
        </button>
        <button type="button" className="rounded-lg bg-emerald-700 px-3 py-1.5" onClick={() => onAnswer(true)}>
          接受对战
        </button>
      </div>
    </div>
  );
}
