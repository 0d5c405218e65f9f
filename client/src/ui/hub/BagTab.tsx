import type { BagItem, BagPocket, PokemonInstance, RpgState } from "../../contract";
import { bagPocketTable, isFieldUsableItem } from "../../contract";
import { HudIcon } from "../../media";
import { bagPocketIcon, hotbarSlotOf } from "./hubRules";
import { itemName, moveName, pokemonName } from "./names";
import type { RowProps } from "./rowProps";

export interface BagTabProps {
  readonly rpgState: RpgState | null;
  readonly pocket: BagPocket;
  readonly onChoosePocket: (pocket: BagPocket) => void;
  readonly useTarget: number | null;
  readonly giveTarget: number | null;
  readonly tmMoveChoice: PokemonInstance | null;
  readonly onUse: (item: BagItem) => void;
  readonly onOpenMenu: (item: BagItem) => void;
  readonly rowProps: (item: BagItem) => RowProps;
  readonly onPickUseTarget: (mon: PokemonInstance) => void;
  readonly onPickTmSlot: (mon: PokemonInstance, slotIndex: number) => void;
  readonly onPickGiveTarget: (mon: PokemonInstance) => void;
  readonly onCancelUse: () => void;
  readonly onCancelGive: () => void;
  readonly onCancelTm: () => void;
}

const buttonClass = "rounded-lg border border-slate-600 px-3 py-1.5 text-sm hover:bg-slate-700";
const pickClass = "rounded-xl border border-slate-700 bg-slate-800 p-3 text-left hover:bg-slate-700";

function PickerHeading({ text, back, onBack }: { text: string; back: string; onBack: () => void }) {
  return (
    <div className="flex items-center justify-between gap-2">
      <p className="text-sm font-semibold">{text}</p>
      <button type="button" className={buttonClass} onClick={onBack}>
        {back}
      </button>
    </div>
  );
}

function BagBody(props: BagTabProps) {
  const party = props.rpgState?.party ?? [];
  if (props.tmMoveChoice !== null) {
    const mon = props.tmMoveChoice;
    return (
      <div className="flex flex-col gap-2">
        <PickerHeading text="选择要替换遗忘的招式以学习「岩石封锁」：" back="取消" onBack={props.onCancelTm} />
        <div className="grid gap-2 sm:grid-cols-2">
          {mon.moves.map((slot, index) => (
            <button key={`${slot.moveId}-${index}`} type="button" className={pickClass} onClick={() => props.onPickTmSlot(mon, index)}>
              {`替换槽位 ${index + 1}：${moveName(slot.moveId)}`}
            </button>
          ))}
        </div>
      </div>
    );
  }
  if (props.giveTarget !== null) {
    return (
      <div className="flex flex-col gap-2">
        <PickerHeading text={`选择要携带「${itemName(props.giveTarget)}」的随身宝可梦：`} back="返回列表" onBack={props.onCancelGive} />
        <div className="grid gap-2 sm:grid-cols-2">
          {party.map((mon) => (
            <button key={mon.id} type="button" className={pickClass} onClick={() => props.onPickGiveTarget(mon)}>
              <span className="block font-medium">{pokemonName(mon)}</span>
              <span className="block text-xs text-slate-400">
                {`当前携带：${mon.heldItemId === null || mon.heldItemId === undefined ? "无" : itemName(mon.heldItemId)}`}
              </span>
            </button>
          ))}
        </div>
      </div>
    );
  }
  if (props.useTarget !== null) {
    return (
      <div className="flex flex-col gap-2">
        <PickerHeading text={`选择使用「${itemName(props.useTarget)}」的随身宝可梦：`} back="返回列表" onBack={props.onCancelUse} />
        <div className="grid gap-2 sm:grid-cols-2">
          {party.map((mon) => (
            <button key={mon.id} type="button" className={pickClass} onClick={() => props.onPickUseTarget(mon)}>
              <span className="block font-medium">{pokemonName(mon)}</span>
              <span className="block text-xs text-slate-400">
                {`HP ${mon.currentHp}/${mon.maxHp}${mon.statusCondition ? ` [${mon.statusCondition}]` : ""}`}
              </span>
            </button>
          ))}
        </div>
      </div>
    );
  }
  if (props.pocket === "cosmetics") {
    return (
      <div className="rounded-xl bg-slate-800 p-4 text-sm">
        <p className="font-semibold">时装口袋（二期开放）</p>
        <p className="mt-1 text-slate-300">外观装扮与礼物商城时装道具将在 Phase 2B 推出，当前预留 1403 分类口袋。</p>
      </div>
    );
  }
  const entries = (props.rpgState?.bag ?? []).filter((item) => item.category === props.pocket);
  if (entries.length === 0) {
    return <p className="rounded-xl bg-slate-800 p-4 text-sm">该分类口袋暂无道具（右键或点击「操作」可注册热键 / 销毁）。</p>;
  }
  const slots = props.rpgState?.hotbarSlots ?? [];
  return (
    <ul className="grid gap-2 md:grid-cols-2" aria-label="背包道具">
      {entries.map((item, index) => {
        const general = hotbarSlotOf(slots, "general", item.itemId);
        const battle = hotbarSlotOf(slots, "battle", item.itemId);
        const name = itemName(item.itemId);
        return (
          <li
            key={`${item.itemId}-${index}`}
            aria-label={name}
            className="flex items-center gap-2 rounded-xl border border-slate-700 bg-slate-800 p-3 select-none outline-none focus-visible:ring-2 focus-visible:ring-sky-400"
            {...props.rowProps(item)}
          >
            <div className="min-w-0 flex-1">
              <div className="flex flex-wrap items-center gap-1">
                <span className="font-medium">{name}</span>
                {general === undefined ? null : <span className="rounded bg-sky-800 px-1.5 text-xs">{`快捷#${general.slotIndex}`}</span>}
                {battle === undefined ? null : <span className="rounded bg-rose-800 px-1.5 text-xs">{`对战#${battle.slotIndex}`}</span>}
                {item.destroyable ? null : <span className="rounded bg-slate-700 px-1.5 text-xs">不可销毁</span>}
              </div>
              <p className="text-xs text-slate-400">
                {item.sellUnitPrice > 0
                  ? `数量 ×${item.quantity} · 回收价 ₽${item.sellUnitPrice}`
                  : `数量 ×${item.quantity} · 不可交易/非卖品`}
              </p>
            </div>
            {isFieldUsableItem(item.itemId) ? (
              <button type="button" className={buttonClass} onClick={() => props.onUse(item)}>
                使用
              </button>
            ) : null}
            <button type="button" className={buttonClass} onClick={() => props.onOpenMenu(item)}>
              操作
            </button>
          </li>
        );
      })}
    </ul>
  );
}

export function BagTab(props: BagTabProps) {
  const steps = props.rpgState?.repelStepsRemaining ?? 0;
  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-1" role="tablist" aria-label="背包口袋">
        {bagPocketTable.map((row) => (
          <button
            key={row.id}
            type="button"
            role="tab"
            aria-selected={props.pocket === row.id}
            className={`flex items-center gap-1 rounded-lg px-2.5 py-1 text-sm ${
              props.pocket === row.id ? "bg-sky-700" : "bg-slate-800 hover:bg-slate-700"
            }`}
            onClick={() => props.onChoosePocket(row.id)}
          >
            <HudIcon kind={bagPocketIcon[row.id]} size={14} />
            {row.labelZh}
          </button>
        ))}
        <button type="button" role="tab" aria-selected={false} disabled className="rounded-lg bg-slate-800 px-2.5 py-1 text-sm opacity-40">
          活动背包（二期）
        </button>
        {steps > 0 ? <span className="ml-auto text-xs text-emerald-300">{`除虫喷雾剩余 ${steps} 步`}</span> : null}
      </div>
      <BagBody {...props} />
    </div>
  );
}
