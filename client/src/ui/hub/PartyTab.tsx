import type { PokemonInstance } from "../../contract";
import { moveName, pokemonName } from "./names";
import type { RowProps } from "./rowProps";

export interface PartyTabProps {
  readonly party: readonly PokemonInstance[];
  readonly followerId: string | null;
  readonly selection: readonly string[];
  readonly sendPending: boolean;
  readonly rowProps: (mon: PokemonInstance) => RowProps;
  readonly onOpenMenu: (mon: PokemonInstance) => void;
  readonly onSwap: (first: PokemonInstance, second: PokemonInstance) => void;
}

const buttonClass = "rounded-lg border border-slate-600 px-2 py-1 text-xs hover:bg-slate-700 disabled:opacity-40";

export function PartyTab({ party, followerId, selection, sendPending, rowProps, onOpenMenu, onSwap }: PartyTabProps) {
  return (
    <div className="flex flex-col gap-3">
      <p className="text-xs text-slate-400">
        快捷操作（词条 7001）：右键/长按=菜单 · Ctrl+右键=资料 · Shift+左键=多选 · Shift+Ctrl+左键=放生确认
        {selection.length > 0 ? <span className="ml-2 text-amber-300">{`已多选 ${selection.length} 只`}</span> : null}
      </p>
      {party.length === 0 ? (
        <p className="rounded-xl bg-slate-800 p-4 text-sm">随身队伍为空。请前往真新镇大木博士研究所领取初始御三家搭档！</p>
      ) : (
        <ul className="flex flex-col gap-2" aria-label="随身队伍">
          {party.map((mon, index) => {
            const selected = selection.includes(mon.id);
            const before = party[index - 1];
            const after = party[index + 1];
            return (
              <li
                key={mon.id}
                data-selected={selected}
                aria-label={pokemonName(mon)}
                className={`rounded-xl border p-3 select-none outline-none focus-visible:ring-2 focus-visible:ring-sky-400 ${
                  selected ? "border-amber-400 bg-amber-900/30" : "border-slate-700 bg-slate-800"
                }`}
                {...rowProps(mon)}
              >
                <div className="flex flex-wrap items-center gap-2">
                  <span className="rounded bg-slate-700 px-1.5 text-xs">{`#${mon.partySlot ?? index + 1}`}</span>
                  <span className="font-semibold">{pokemonName(mon)}</span>
                  {mon.isShiny ? <span className="text-xs text-amber-300">★闪光</span> : null}
                  <span className="text-sm">{`Lv.${mon.level}`}</span>
                  {mon.id === followerId ? <span className="rounded bg-emerald-800 px-1.5 text-xs">跟随中</span> : null}
                  {mon.statusCondition ? (
                    <span className="rounded bg-rose-800 px-1.5 text-xs">{mon.statusCondition.toUpperCase()}</span>
                  ) : null}
                  <span className="ml-auto flex gap-1">
                    <button type="button" className={buttonClass} onClick={() => onOpenMenu(mon)}>
                      操作菜单
                    </button>
                    {before === undefined ? null : (
                      <button type="button" className={buttonClass} disabled={sendPending} onClick={() => onSwap(mon, before)}>
                        ↑ 上移
                      </button>
                    )}
                    {after === undefined ? null : (
                      <button type="button" className={buttonClass} disabled={sendPending} onClick={() => onSwap(mon, after)}>
                        ↓ 下移
                      </button>
                    )}
                  </span>
                </div>
                <p className="mt-1 text-xs text-slate-300">
                  {`HP ${mon.currentHp}/${mon.maxHp} · EXP ${mon.exp}/${mon.nextLevelExp} · 性格 ${mon.nature}`}
                </p>
                <div className="mt-1 flex flex-wrap gap-1">
                  {mon.moves.map((slot, moveIndex) => (
                    <span key={`${slot.moveId}-${moveIndex}`} className="rounded bg-slate-700 px-1.5 text-xs">
                      {`${moveName(slot.moveId)} (${slot.currentPp}/${slot.maxPp})`}
                    </span>
                  ))}
                </div>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
