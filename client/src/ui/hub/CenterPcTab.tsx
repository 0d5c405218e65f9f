import type { PcState, PokemonInstance } from "../../contract";
import { HudIcon } from "../../media";
import {
  batchTargetLabel,
  type BoxViewOrder,
  boxHeading,
  boxOptionLabel,
  boxViewOrderLabels,
  boxViewOrders,
} from "./hubRules";
import { pokemonName } from "./names";
import type { RowProps } from "./rowProps";

export const boxNameMaxLength = 20;

export interface CenterPcTabProps {
  readonly atPokemonCenter: boolean;
  readonly party: readonly PokemonInstance[];
  readonly pcState: PcState | null;
  readonly boxCount: number;
  readonly selectedBox: number;
  readonly onSelectBox: (index: number) => void;
  readonly viewOrder: BoxViewOrder;
  readonly onViewOrder: (order: BoxViewOrder) => void;
  readonly boxList: readonly PokemonInstance[];
  readonly boxNameDraft: string;
  readonly onBoxNameDraft: (text: string) => void;
  readonly batchTarget: number;
  readonly onBatchTarget: (index: number) => void;
  readonly selection: readonly string[];
  readonly partyRowProps: (mon: PokemonInstance) => RowProps;
  readonly boxRowProps: (mon: PokemonInstance) => RowProps;
  readonly onToggleSelected: (mon: PokemonInstance) => void;
  readonly onClearSelection: () => void;
  readonly onHeal: () => void;
  readonly onSortBox: () => void;
  readonly onSortAll: () => void;
  readonly onRefresh: () => void;
  readonly onRename: () => void;
  readonly onBatchMove: () => void;
  readonly onDeposit: (mon: PokemonInstance) => void;
  readonly onWithdraw: (mon: PokemonInstance) => void;
  readonly onSwapLead: (mon: PokemonInstance) => void;
}

const buttonClass = "rounded-lg border border-slate-600 px-2.5 py-1 text-sm hover:bg-slate-700 disabled:cursor-not-allowed disabled:opacity-40";
const selectClass = "rounded-lg border border-slate-600 bg-slate-800 px-2 py-1 text-sm";
const rowClass = "flex items-center gap-2 rounded-lg border p-2 text-sm select-none outline-none focus-visible:ring-2 focus-visible:ring-sky-400";

function boxIndexes(count: number): number[] {
  return Array.from({ length: count }, (_, index) => index);
}

export function CenterPcTab(props: CenterPcTabProps) {
  if (!props.atPokemonCenter) {
    return (
      <p className="rounded-xl bg-slate-800 p-4 text-sm">
        请先进入常磐市或尼比市的「宝可梦中心 1F」：走到乔伊护士柜台前可一键恢复全队，走到右上角 PC 电脑前可存取存储箱宝可梦。
      </p>
    );
  }
  const { pcState, party, selection } = props;
  const lead = party[0];
  const trimmedName = props.boxNameDraft.trim();
  return (
    <div className="flex flex-col gap-4">
      <section className="rounded-xl border border-slate-700 bg-slate-800 p-3" aria-label="乔伊护士快速恢复柜台">
        <h3 className="flex items-center gap-2 font-semibold">
          <HudIcon kind="shield" size={16} />
          乔伊护士快速恢复柜台
        </h3>
        <p className="mt-1 text-xs text-slate-300">站在中央柜台前点击一键恢复全队 HP / PP / 异常状态，并绑定当前中心为重生点。</p>
        <button type="button" className={`${buttonClass} mt-2 bg-emerald-800`} onClick={props.onHeal}>
          一键满状态恢复
        </button>
      </section>

      <section className="flex flex-col gap-3 rounded-xl border border-slate-700 bg-slate-800 p-3" aria-label="PC 存储箱">
        <h3 className="flex items-center gap-2 font-semibold">
          <HudIcon kind="pc" size={16} />
          真新电脑 PC 存储箱（支持多选跨箱移动 / 持久化多箱排序 / 自定义箱名）
        </h3>
        <div className="flex flex-wrap items-center gap-2">
          <select
            aria-label="选择存储箱"
            className={selectClass}
            value={props.selectedBox}
            onChange={(event) => props.onSelectBox(Number(event.target.value))}
          >
            {boxIndexes(props.boxCount).map((index) => (
              <option key={index} value={index}>
                {boxOptionLabel(pcState, index)}
              </option>
            ))}
          </select>
          <select
            aria-label="视图/排序依据"
            className={selectClass}
            value={props.viewOrder}
            onChange={(event) => props.onViewOrder(event.target.value as BoxViewOrder)}
          >
            {boxViewOrders.map((order) => (
              <option key={order} value={order}>
                {boxViewOrderLabels[order]}
              </option>
            ))}
          </select>
          <button type="button" className={buttonClass} onClick={props.onSortBox}>
            持久化排当前箱
          </button>
          <button type="button" className={buttonClass} onClick={props.onSortAll}>
            持久化全箱重排
          </button>
          <button type="button" className={buttonClass} disabled>
            对战箱（三期排位开放）
          </button>
          <button type="button" className={buttonClass} onClick={props.onRefresh}>
            刷新箱子
          </button>
        </div>

        <div className="flex flex-wrap items-center gap-2">
          <input
            type="text"
            aria-label="自定义箱名"
            maxLength={boxNameMaxLength}
            className={`${selectClass} min-w-0 flex-1`}
            placeholder={`自定义箱 #${props.selectedBox + 1} 名称...`}
            value={props.boxNameDraft}
            onChange={(event) => props.onBoxNameDraft(event.target.value.slice(0, boxNameMaxLength))}
          />
          <button type="button" className={buttonClass} disabled={trimmedName === ""} onClick={props.onRename}>
            保存箱名
          </button>
        </div>

        <div className="flex flex-wrap items-center gap-2">
          <span className="text-sm">{`已多选 ${selection.length} 只`}</span>
          <label className="flex items-center gap-1 text-sm">
            批量移动目标箱
            <select
              className={selectClass}
              value={props.batchTarget}
              onChange={(event) => props.onBatchTarget(Number(event.target.value))}
            >
              {boxIndexes(props.boxCount).map((index) => (
                <option key={index} value={index}>
                  {batchTargetLabel(pcState, index)}
                </option>
              ))}
            </select>
          </label>
          <button type="button" className={buttonClass} disabled={selection.length === 0} onClick={props.onBatchMove}>
            批量跨箱移动
          </button>
          {selection.length > 0 ? (
            <button type="button" className={buttonClass} onClick={props.onClearSelection}>
              清空选择
            </button>
          ) : null}
        </div>

        <div className="grid gap-3 md:grid-cols-2">
          <div>
            <h4 className="mb-2 text-sm font-semibold">随身队伍（Ctrl+左键快捷存入）</h4>
            <ul className="flex flex-col gap-1" aria-label="随身队伍（Ctrl+左键快捷存入）">
              {party.map((mon, index) => (
                <li
                  key={mon.id}
                  aria-label={pokemonName(mon)}
                  data-selected={selection.includes(mon.id)}
                  className={`${rowClass} ${selection.includes(mon.id) ? "border-amber-400 bg-amber-900/30" : "border-slate-700 bg-slate-900"}`}
                  {...props.partyRowProps(mon)}
                >
                  <span className="flex-1">{`#${mon.partySlot ?? index + 1} ${pokemonName(mon)} Lv.${mon.level}`}</span>
                  <button type="button" className={buttonClass} disabled={party.length <= 1} onClick={() => props.onDeposit(mon)}>
                    存入箱子 →
                  </button>
                </li>
              ))}
            </ul>
          </div>
          <div>
            <h4 className="mb-2 text-sm font-semibold">{boxHeading(pcState, props.selectedBox)}</h4>
            {props.boxList.length === 0 ? (
              <p className="text-sm text-slate-400">当前存储箱为空（点击右上角“刷新箱子”可同步数据）。</p>
            ) : (
              <ul className="flex flex-col gap-1" aria-label="存储箱宝可梦">
                {props.boxList.map((mon) => {
                  const selected = selection.includes(mon.id);
                  const name = pokemonName(mon);
                  return (
                    <li
                      key={mon.id}
                      aria-label={name}
                      data-selected={selected}
                      className={`${rowClass} ${selected ? "border-amber-400 bg-amber-900/30" : "border-slate-700 bg-slate-900"}`}
                      {...props.boxRowProps(mon)}
                    >
                      <input
                        type="checkbox"
                        aria-label={`多选 ${name}`}
                        checked={selected}
                        onClick={(event) => event.stopPropagation()}
                        onChange={() => props.onToggleSelected(mon)}
                      />
                      <span className="flex-1">{`[格${(mon.boxSlot ?? 0) + 1}] ${name} Lv.${mon.level}`}</span>
                      <button type="button" className={buttonClass} onClick={() => props.onWithdraw(mon)}>
                        取出
                      </button>
                      {lead === undefined ? null : (
                        <button type="button" className={buttonClass} onClick={() => props.onSwapLead(mon)}>
                          换队首
                        </button>
                      )}
                    </li>
                  );
                })}
              </ul>
            )}
          </div>
        </div>
      </section>
    </div>
  );
}
