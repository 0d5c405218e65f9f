import { useState } from "react";
import type { BattleActiveSummary } from "../../contract";
import { battleSpriteKey, battleSpriteUrl, type SpriteOrientation } from "./battleRules";

export interface BattleSpriteCardProps {
  readonly mon: BattleActiveSummary | null;
  readonly orientation: SpriteOrientation;
  readonly nativeRuntime: boolean;
  readonly cacheReady: boolean;
}

const frameClass = "relative flex h-24 w-24 shrink-0 items-center justify-center sm:h-28 sm:w-28";

function PlaceholderCard({ mon }: { mon: BattleActiveSummary }) {
  const tone = mon.isShiny ? "border-amber-300 bg-amber-400/25 text-amber-100" : "border-cyan-300 bg-cyan-400/20 text-cyan-100";
  return (
    <div
      data-testid="battle-sprite-placeholder"
      className={`flex h-20 w-20 flex-col items-center justify-center rounded-xl border-2 text-center sm:h-24 sm:w-24 ${tone}`}
    >
      <span className="font-mono text-sm font-bold">{"#" + String(mon.speciesId).padStart(3, "0")}</span>
      <span className="line-clamp-2 px-1 text-[11px] leading-tight">{mon.displayName}</span>
    </div>
  );
}

/** One combatant's sprite, or a card when there is no sprite to show. */
export function BattleSpriteCard({ mon, orientation, nativeRuntime, cacheReady }: BattleSpriteCardProps) {
  const [failedKey, setFailedKey] = useState<string | null>(null);
  if (mon === null) {
    return (
      <div className={frameClass}>
        <div className="flex h-20 w-20 items-center justify-center rounded-full border-2 border-dashed border-slate-500 text-xs text-slate-400 sm:h-24 sm:w-24">
          等待派宠
        </div>
      </div>
    );
  }
  const key = battleSpriteKey(mon, orientation);
  const url = failedKey === key ? null : battleSpriteUrl(mon, orientation, nativeRuntime, cacheReady);
  const pose = mon.fainted
    ? "translate-y-3 scale-90 opacity-30 grayscale"
    : "animate-[pulse_2.4s_cubic-bezier(0.4,0,0.6,1)_infinite]";
  return (
    <div className={frameClass} data-fainted={mon.fainted}>
      <div aria-hidden="true" className="absolute bottom-1 h-3 w-16 rounded-[50%] bg-black/35 blur-[2px] sm:w-20" />
      <div className={`relative transition-all duration-500 ${pose}`}>
        {url === null ? (
          <PlaceholderCard mon={mon} />
        ) : (
          <img
            src={url}
            alt={mon.displayName}
            className="h-20 w-20 object-contain sm:h-24 sm:w-24"
            style={{ imageRendering: "pixelated" }}
            onError={() => setFailedKey(key)}
          />
        )}
      </div>
    </div>
  );
}
