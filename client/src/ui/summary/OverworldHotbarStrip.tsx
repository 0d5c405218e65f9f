import { useEffect, useState } from "react";
import type { BagPocket, HotbarSlot, KeybindAction, KeybindingConfig, MobileSettings } from "../../contract";
import { formatKeyCode } from "../../contract";
import { HudIcon, type HudIconKind } from "../../media";
import { useLongPress, useModalLayer } from "../common";
import { builtinName } from "./summaryTarget";

export interface OverworldHotbarStripProps {
  readonly slots: readonly HotbarSlot[];
  readonly keybindings: KeybindingConfig;
  readonly mobileSettings: Partial<Pick<MobileSettings, "hotbarVertical" | "hotbarSwapParty">>;
  readonly hudOpacity?: number;
  readonly onTriggerSlot: (slotIndex: number) => void;
  readonly onUnregisterSlot: (slotIndex: number) => void;
}

const slotNumbers = [1, 2, 3, 4, 5, 6, 7, 8, 9] as const;

export function hotbarCategoryIcon(category: BagPocket): HudIconKind {
  switch (category) {
    case "medicine":
      return "shield";
    case "battle_items":
      return "battle";
    case "berries":
      return "repel";
    case "key_items":
      return "summary";
    default:
      return "bag";
  }
}

/** The label of the first key bound to a hotbar slot's action, or its digit when none is. */
export function hotbarKeyLabel(keybindings: KeybindingConfig, slotNumber: number): string {
  const action = ("hotbar_" + slotNumber) as KeybindAction;
  const code = (keybindings.bindings[action] ?? []).find((entry) => entry.trim() !== "");
  return code === undefined ? String(slotNumber) : formatKeyCode(code);
}

/** The general slots keyed by index; a later entry for an index replaces an earlier one. */
function generalSlotsByIndex(slots: readonly HotbarSlot[]): Map<number, HotbarSlot> {
  const byIndex = new Map<number, HotbarSlot>();
  for (const slot of slots) if (slot.slotKind === "general") byIndex.set(slot.slotIndex, slot);
  return byIndex;
}

function layoutClasses(vertical: boolean, swapParty: boolean): { panel: string; slots: string } {
  if (vertical) {
    return {
      panel: `flex w-max flex-col items-center gap-1 ${swapParty ? "ml-auto" : ""}`,
      slots: "flex flex-col gap-1",
    };
  }
  return {
    panel: `flex flex-wrap items-center gap-2 ${swapParty ? "justify-end" : "justify-start"}`,
    slots: `flex flex-wrap gap-1 ${swapParty ? "justify-end" : "justify-start"}`,
  };
}

/** The nine general hotbar slots under the overworld: click or key to use, right click or long press for the menu. */
export function OverworldHotbarStrip({
  slots,
  keybindings,
  mobileSettings,
  hudOpacity = 1,
  onTriggerSlot,
  onUnregisterSlot,
}: OverworldHotbarStripProps) {
  const [menuSlot, setMenuSlot] = useState<number | null>(null);
  const longPress = useLongPress();
  const byIndex = generalSlotsByIndex(slots);
  const menuEntry = menuSlot === null ? undefined : byIndex.get(menuSlot);
  const closeMenu = () => setMenuSlot(null);
  useModalLayer(menuEntry !== undefined, closeMenu);

  // The menu goes away when its slot is emptied by a new state.
  useEffect(() => {
    if (menuSlot !== null && menuEntry === undefined) setMenuSlot(null);
  }, [menuSlot, menuEntry]);

  const vertical = mobileSettings.hotbarVertical ?? false;
  const swapParty = mobileSettings.hotbarSwapParty ?? false;
  const layout = layoutClasses(vertical, swapParty);

  return (
    <div
      data-testid="overworld-hotbar-strip"
      data-layout={vertical ? "column" : "row"}
      data-align={swapParty ? "right" : "left"}
      className="relative w-full"
      style={{ opacity: hudOpacity }}
    >
      <div className={`rounded-xl border border-slate-700 bg-slate-900/85 p-2 ${layout.panel}`}>
        <span className="flex items-center gap-1 text-xs font-semibold text-amber-200">
          <HudIcon kind="bolt" size={14} />
          快捷键栏
        </span>
        <div className={layout.slots}>
          {slotNumbers.map((slotNumber) => {
            const entry = byIndex.get(slotNumber);
            const keyLabel = hotbarKeyLabel(keybindings, slotNumber);
            const itemName = entry ? builtinName("items", entry.itemId) : "";
            const tooltip = entry
              ? "快捷键#" + slotNumber + " [" + keyLabel + "]：" + itemName + " ×" + entry.quantity + "（左键使用，右键/长按取下）"
              : "快捷键#" + slotNumber + " [" + keyLabel + "]：空槽（在背包右键道具注册）";
            return (
              <button
                key={slotNumber}
                type="button"
                title={tooltip}
                data-slot-index={slotNumber}
                className={`relative flex h-14 w-14 flex-col items-center justify-center rounded-lg border text-[0.65rem] ${
                  entry
                    ? "border-slate-500 bg-slate-800 text-slate-100 hover:bg-slate-700"
                    : "border-dashed border-slate-600 bg-slate-900/60 text-slate-500"
                } ${menuSlot === slotNumber && entry ? "ring-2 ring-amber-400" : ""}`}
                onClick={(event) => {
                  if (longPress.consumeFollowUp("click")) {
                    event.preventDefault();
                    return;
                  }
                  if (!entry) return;
                  closeMenu();
                  onTriggerSlot(slotNumber);
                }}
                onContextMenu={(event) => {
                  event.preventDefault();
                  if (longPress.consumeFollowUp("contextmenu")) return;
                  if (!entry) return;
                  setMenuSlot((open) => (open === slotNumber ? null : slotNumber));
                }}
                onTouchStart={() => {
                  if (!entry) return;
                  longPress.start(() => setMenuSlot(slotNumber));
                }}
                onTouchEnd={longPress.cancel}
                onTouchCancel={longPress.cancel}
              >
                <span className="absolute left-1 top-0.5 font-mono text-[0.6rem] text-slate-400">{keyLabel}</span>
                {entry ? (
                  <>
                    <HudIcon kind={hotbarCategoryIcon(entry.category)} size={16} />
                    <span className="max-w-full truncate px-0.5">{itemName}</span>
                    <span className="absolute bottom-0.5 right-1 rounded bg-slate-950/80 px-0.5 font-mono text-[0.6rem]">
                      {"×" + entry.quantity}
                    </span>
                  </>
                ) : (
                  <span>空</span>
                )}
              </button>
            );
          })}
        </div>
      </div>
      {menuEntry !== undefined && menuSlot !== null ? (
        <HotbarSlotMenu
          slotNumber={menuSlot}
          itemName={builtinName("items", menuEntry.itemId)}
          onUse={() => {
            onTriggerSlot(menuSlot);
            closeMenu();
          }}
          onRemove={() => {
            onUnregisterSlot(menuSlot);
            closeMenu();
          }}
          onCancel={closeMenu}
        />
      ) : null}
    </div>
  );
}

interface HotbarSlotMenuProps {
  readonly slotNumber: number;
  readonly itemName: string;
  readonly onUse: () => void;
  readonly onRemove: () => void;
  readonly onCancel: () => void;
}

function HotbarSlotMenu({ slotNumber, itemName, onUse, onRemove, onCancel }: HotbarSlotMenuProps) {
  const title = "快捷键#" + slotNumber + " · " + itemName;
  const itemClass = "rounded px-2 py-1 text-left hover:bg-slate-700";
  return (
    <div
      role="menu"
      aria-label={title}
      className="absolute bottom-full right-0 z-30 mb-2 flex min-w-[10rem] flex-col gap-0.5 rounded-lg border border-slate-600 bg-slate-900 p-2 text-sm shadow-xl"
    >
      <div className="px-2 pb-1 text-xs text-slate-400">{title}</div>
      <button type="button" role="menuitem" className={itemClass} onClick={onUse}>
        {"使用" + itemName}
      </button>
      <button type="button" role="menuitem" className={itemClass} onClick={onRemove}>
        {"取下" + itemName}
      </button>
      <button type="button" role="menuitem" className={itemClass} onClick={onCancel}>
        取消
      </button>
    </div>
  );
}
