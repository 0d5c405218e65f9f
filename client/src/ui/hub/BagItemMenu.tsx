import type { BagItem, HotbarSlot, HotbarSlotKind } from "../../contract";
import { isFieldUsableItem, isItemUsableIn } from "../../contract";
import { HubOverlay, hubLayerZ } from "./HubOverlay";
import { hotbarSlotOf, isHoldablePocket } from "./hubRules";
import { isKnownItem, itemName } from "./names";

export interface BagItemMenuProps {
  readonly item: BagItem;
  readonly hotbarSlots: readonly HotbarSlot[];
  readonly onUse: () => void;
  readonly onRegister: (kind: HotbarSlotKind, slotIndex: number) => void;
  readonly onUnregister: (kind: HotbarSlotKind, slotIndex: number) => void;
  readonly onDestroy: () => void;
  readonly onGive: () => void;
  readonly onClose: () => void;
}

const slotNumbers = [1, 2, 3, 4, 5, 6, 7, 8, 9] as const;
const sectionTitle = "mb-1 text-xs font-semibold text-slate-400";
const entryClass =
  "w-full rounded-lg border border-slate-700 bg-slate-800 px-3 py-2 text-left text-sm hover:bg-slate-700 disabled:cursor-not-allowed disabled:opacity-40";

function HotbarSection(props: {
  readonly title: string;
  readonly unregisterLabel: (slotIndex: number) => string;
  readonly enabled: boolean;
  readonly held: HotbarSlot | undefined;
  readonly onRegister: (slotIndex: number) => void;
  readonly onUnregister: (slotIndex: number) => void;
}) {
  return (
    <section>
      <h4 className={sectionTitle}>{props.title}</h4>
      <div className="grid grid-cols-9 gap-1">
        {slotNumbers.map((slotIndex) => (
          <button
            key={slotIndex}
            type="button"
            aria-pressed={props.held?.slotIndex === slotIndex}
            className={`rounded border px-0 py-1 text-sm disabled:opacity-40 ${
              props.held?.slotIndex === slotIndex ? "border-amber-400 bg-amber-700/60" : "border-slate-600 bg-slate-800"
            }`}
            disabled={!props.enabled}
            onClick={() => props.onRegister(slotIndex)}
          >
            {slotIndex}
          </button>
        ))}
      </div>
      {props.held === undefined ? null : (
        <button
          type="button"
          className="mt-1 text-xs text-sky-300 underline"
          onClick={() => props.onUnregister(props.held?.slotIndex ?? 0)}
        >
          {props.unregisterLabel(props.held.slotIndex)}
        </button>
      )}
    </section>
  );
}

/** The actions of one bag entry; each action closes the menu, except destroy, which opens its dialog over it. */
export function BagItemMenu({ item, hotbarSlots, onUse, onRegister, onUnregister, onDestroy, onGive, onClose }: BagItemMenuProps) {
  const name = itemName(item.itemId);
  const title = `${name} ×${item.quantity}`;
  const known = isKnownItem(item.itemId);
  const identity = { id: item.itemId };
  const holdable = isHoldablePocket(item.category);
  const act = (action: () => void) => () => {
    action();
    onClose();
  };
  return (
    <HubOverlay label={title} onClose={onClose} z={hubLayerZ.menu} sheet cardClassName="max-w-md">
      <h3 className="mb-3 flex flex-wrap items-center gap-2 font-semibold">
        {title}
        {item.destroyable ? null : <span className="rounded bg-slate-700 px-1.5 text-xs">不可销毁</span>}
        {item.tradeable ? null : <span className="rounded bg-slate-700 px-1.5 text-xs">不可交易</span>}
      </h3>
      <div className="flex flex-col gap-3">
        {isFieldUsableItem(item.itemId) ? (
          <button type="button" className={entryClass} onClick={act(onUse)}>
            使用
          </button>
        ) : null}
        <HotbarSection
          title="注册到通用快捷键 (#1..9)"
          unregisterLabel={(slotIndex) => `取消注册(#${slotIndex})`}
          enabled={known && isItemUsableIn(identity, "general")}
          held={hotbarSlotOf(hotbarSlots, "general", item.itemId)}
          onRegister={(slotIndex) => act(() => onRegister("general", slotIndex))()}
          onUnregister={(slotIndex) => act(() => onUnregister("general", slotIndex))()}
        />
        <HotbarSection
          title="注册对战快捷键 (#1..9)"
          unregisterLabel={(slotIndex) => `取消注册对战(#${slotIndex})`}
          enabled={known && isItemUsableIn(identity, "battle")}
          held={hotbarSlotOf(hotbarSlots, "battle", item.itemId)}
          onRegister={(slotIndex) => act(() => onRegister("battle", slotIndex))()}
          onUnregister={(slotIndex) => act(() => onUnregister("battle", slotIndex))()}
        />
        <button type="button" className={entryClass} disabled={!item.destroyable} onClick={onDestroy}>
          {item.destroyable ? "销毁道具" : "不可销毁（重要道具）"}
        </button>
        <button type="button" className={entryClass} disabled={!holdable} onClick={act(onGive)}>
          给予（宝可梦携带）
          <span className="ml-2 text-xs text-slate-400">{holdable ? "实战生效" : "不可携带"}</span>
        </button>
        <button type="button" className={entryClass} onClick={onClose}>
          取消
        </button>
      </div>
    </HubOverlay>
  );
}
