import type { RpgState } from "../../contract";
import { HudIcon } from "../../media";
import { itemName } from "./names";

export interface MartTabProps {
  readonly atMart: boolean;
  readonly rpgState: RpgState | null;
  readonly onBuy: (itemId: number, quantity: number) => void;
  readonly onSell: (itemId: number, quantity: number) => void;
}

const buttonClass = "rounded-lg border border-slate-600 px-2 py-1 text-xs hover:bg-slate-700";
const cardClass = "flex items-center justify-between gap-2 rounded-xl border border-slate-700 bg-slate-800 p-3";

export function MartTab({ atMart, rpgState, onBuy, onSell }: MartTabProps) {
  if (!atMart) {
    return (
      <p className="rounded-xl bg-slate-800 p-4 text-sm">
        请先进入常磐市或尼比市的「友好商店」并走到店员柜台前（服务端启用位置防作弊校验）。
      </p>
    );
  }
  return (
    <div className="flex flex-col gap-4">
      <section aria-label="商店货架（买入）">
        <h3 className="mb-2 flex items-center gap-2 font-semibold">
          <HudIcon kind="bag" size={16} />
          商店货架（买入）
        </h3>
        <ul className="grid gap-2 sm:grid-cols-2">
          {(rpgState?.currentMartItems ?? []).map((item, index) => (
            <li key={`${item.itemId}-${index}`} aria-label={itemName(item.itemId)} className={cardClass}>
              <div>
                <p className="font-medium">{itemName(item.itemId)}</p>
                <p className="text-xs text-slate-400">{`单价 ₽${item.unitPriceGold}`}</p>
              </div>
              <div className="flex gap-1">
                <button type="button" className={buttonClass} onClick={() => onBuy(item.itemId, 1)}>
                  买 ×1
                </button>
                <button type="button" className={buttonClass} onClick={() => onBuy(item.itemId, 5)}>
                  买 ×5
                </button>
              </div>
            </li>
          ))}
        </ul>
      </section>
      <section aria-label="背包回收（原价 50% 折算，重要物品/学习器禁售）">
        <h3 className="mb-2 flex items-center gap-2 font-semibold">
          <HudIcon kind="coin" size={16} />
          背包回收（原价 50% 折算，重要物品/学习器禁售）
        </h3>
        <ul className="grid gap-2 sm:grid-cols-2">
          {(rpgState?.bag ?? []).map((item, index) => (
            <li key={`${item.itemId}-${index}`} aria-label={itemName(item.itemId)} className={cardClass}>
              <div>
                <p className="font-medium">{`${itemName(item.itemId)} ×${item.quantity}`}</p>
                <p className="text-xs text-slate-400">{item.sellUnitPrice > 0 ? `回收单价 ₽${item.sellUnitPrice}` : "不可出售"}</p>
              </div>
              {item.sellUnitPrice > 0 ? (
                <button type="button" className={buttonClass} onClick={() => onSell(item.itemId, 1)}>
                  卖 ×1
                </button>
              ) : null}
            </li>
          ))}
        </ul>
      </section>
    </div>
  );
}
