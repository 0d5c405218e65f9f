import type { BattlePartyMember } from "../../contract";
import { HudIcon } from "../../media";
import { BattleSpriteCard } from "./BattleSpriteCard";
import { hpBarTone } from "../common";
import { battleStatusBadge, type BattleSideView, type SpriteOrientation } from "./battleRules";

export interface CombatantPanelProps {
  readonly view: BattleSideView;
  /** `back` for the own side, `front` for the foe. */
  readonly orientation: SpriteOrientation;
  /** The own active party member, for its exact HP on the own panel. */
  readonly ownMember: BattlePartyMember | null;
  readonly damageBadge: { readonly text: string; readonly negative: boolean } | null;
  readonly nativeRuntime: boolean;
  readonly cacheReady: boolean;
}

export function CombatantPanel({ view, orientation, ownMember, damageBadge, nativeRuntime, cacheReady }: CombatantPanelProps) {
  const mon = view.active;
  const own = orientation === "back";
  const badge = battleStatusBadge(mon);
  const percent = mon?.hpPercent ?? 0;
  const hpText = own && ownMember ? "HP " + ownMember.currentHp + " / " + ownMember.maxHp : "HP " + percent + "%";
  return (
    <section
      aria-label={own ? "己方" : "对手"}
      data-side={view.side}
      className={`relative flex items-center gap-3 rounded-xl border border-white/10 bg-slate-950/45 p-2 sm:p-3 ${own ? "" : "sm:flex-row-reverse"}`}
    >
      <BattleSpriteCard mon={mon} orientation={orientation} nativeRuntime={nativeRuntime} cacheReady={cacheReady} />
      <div className="min-w-0 flex-1">
        {damageBadge ? (
          <span
            data-testid="damage-badge"
            className={`absolute right-2 top-2 rounded-full px-2 py-0.5 text-xs font-bold ${damageBadge.negative ? "bg-rose-600 text-white" : "bg-emerald-500 text-white"}`}
          >
            {damageBadge.text}
          </span>
        ) : null}
        <div className="flex flex-wrap items-center gap-1.5">
          <span className="truncate font-semibold text-slate-50">{mon?.displayName ?? "---"}</span>
          {mon?.isShiny ? <span className="text-xs font-bold text-amber-300">{own ? "★" : "★闪光"}</span> : null}
          {mon?.gender === "male" ? <span className="text-sky-300">♂</span> : null}
          {mon?.gender === "female" ? <span className="text-pink-300">♀</span> : null}
          {badge ? (
            <span className={`inline-flex items-center gap-0.5 rounded px-1.5 py-0.5 text-[11px] ${badge.toneClass}`}>
              <HudIcon kind={badge.icon} size={11} />
              {badge.text}
            </span>
          ) : null}
          <span className="text-xs text-slate-300">{mon ? "Lv." + mon.level : "Lv.--"}</span>
        </div>
        <div className="mt-1.5 h-2 w-full overflow-hidden rounded-full bg-slate-800" role="presentation">
          <div
            data-testid="hp-bar"
            className={`h-full rounded-full transition-all duration-500 ${hpBarTone(percent)}`}
            style={{ width: `${Math.max(0, Math.min(100, percent))}%` }}
          />
        </div>
        <div className="mt-1 flex justify-between gap-2 text-xs text-slate-300">
          <span className="truncate">{view.name + " (" + view.remaining + "/" + view.total + ")"}</span>
          <span className="shrink-0 font-mono">{hpText}</span>
        </div>
      </div>
    </section>
  );
}
