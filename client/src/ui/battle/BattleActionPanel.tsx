// The bottom area of a turn: tab bar, moves, switch list, balls, bag, battle hotbar.
import type { ReactNode } from "react";
import type {
  BattleAction,
  BattleActiveSummary,
  BattlePartyMember,
  BattleState,
  CustomStringPack,
  KeybindingConfig,
} from "../../contract";
import { formatKeyCode } from "../../contract";
import { HudIcon, type HudIconKind } from "../../media";
import {
  bagItemNeedsTarget,
  battleBagItems,
  battleBalls,
  battleHotbarByIndex,
  battleStatusBadge,
  canTargetWithItem,
  isForfeitLocked,
  isForfeitOffered,
  sumQuantities,
} from "./battleRules";
import { effectivenessToneClass, itemName, memberName, moveButtonView } from "./battleTexts";

export type BattleTab = "moves" | "switch" | "bag_balls" | "bag_items" | "battle_hotbar";

export interface BattleActionPanelProps {
  readonly live: BattleState;
  /** The own active member of the displayed state. */
  readonly ownMember: BattlePartyMember | null;
  readonly foe: BattleActiveSummary | null;
  readonly tab: BattleTab;
  readonly onChangeTab: (tab: BattleTab) => void;
  readonly pendingItemId: number | null;
  readonly onPendingItem: (itemId: number | null) => void;
  readonly keybindings: KeybindingConfig;
  readonly customStringPack: CustomStringPack | null | undefined;
  /** An action was sent for this turn and request. */
  readonly locked: boolean;
  readonly onSend: (action: BattleAction) => void;
  readonly onOpenSummary: (member: BattlePartyMember) => void;
  readonly onOpenForfeit: () => void;
}

const tabClass =
  "inline-flex items-center gap-1 rounded-lg border px-2.5 py-1.5 text-xs font-medium transition disabled:cursor-not-allowed disabled:opacity-40";
const actionButtonClass =
  "rounded-lg border border-slate-600 bg-slate-800/80 px-3 py-2 text-left text-sm text-slate-100 hover:bg-slate-700 disabled:cursor-not-allowed disabled:opacity-40";

function TabButton(props: {
  readonly icon: HudIconKind;
  readonly selected?: boolean;
  readonly disabled?: boolean;
  readonly title?: string;
  readonly onClick?: () => void;
  readonly children: ReactNode;
}) {
  return (
    <button
      type="button"
      className={`${tabClass} ${props.selected ? "border-emerald-400 bg-emerald-500/20 text-emerald-100" : "border-slate-600 bg-slate-900/70 text-slate-200 hover:bg-slate-800"}`}
      aria-pressed={props.selected}
      disabled={props.disabled}
      title={props.title}
      onClick={props.onClick}
    >
      <HudIcon kind={props.icon} size={14} />
      {props.children}
    </button>
  );
}

export interface ForfeitButtonProps {
  readonly state: BattleState;
  /** Tooltip of the unlocked button. */
  readonly title: string;
  readonly disabled: boolean;
  readonly onClick: () => void;
}

export function ForfeitButton({ state, title, disabled, onClick }: ForfeitButtonProps) {
  const locked = isForfeitLocked(state);
  return (
    <TabButton
      icon="back"
      disabled={locked || disabled}
      title={locked ? "第 1 回合结束前无法投降（词条 5038）" : title}
      onClick={onClick}
    >
      {locked ? "投降（需第2回合）" : "投降此对战"}
    </TabButton>
  );
}

function MovesGrid({ ownMember, foe, customStringPack, locked, onSend }: Pick<
  BattleActionPanelProps,
  "ownMember" | "foe" | "customStringPack" | "locked" | "onSend"
>) {
  if (ownMember === null) return null;
  return (
    <div className="grid grid-cols-1 gap-2 sm:grid-cols-2">
      {ownMember.moves.map((move) => {
        const view = moveButtonView(move, foe?.types ?? null, customStringPack);
        return (
          <button
            key={move.slotIndex}
            type="button"
            className={`rounded-lg border-2 bg-slate-800/80 px-3 py-2 text-left text-slate-100 hover:bg-slate-700 disabled:cursor-not-allowed disabled:opacity-40 ${view.accentClass}`}
            disabled={move.disabled || locked}
            onClick={() => onSend({ actionType: "move", moveSlotIndex: move.slotIndex })}
          >
            <span className="flex items-center gap-1.5">
              <span className="font-semibold">{view.name}</span>
              {view.typeLabel !== null ? (
                <span className="rounded bg-slate-700 px-1.5 py-0.5 text-[10px] text-slate-200">{view.typeLabel}</span>
              ) : null}
              {view.effectiveness ? (
                <span
                  className={`rounded px-1.5 py-0.5 text-[10px] font-bold ${effectivenessToneClass[view.effectiveness.tone]}`}
                  title={view.effectiveness.badgeLabel + " (" + view.effectiveness.zhHint + ")"}
                  data-tone={view.effectiveness.tone}
                >
                  {view.effectiveness.badgeLabel + " " + view.effectiveness.zhHint}
                </span>
              ) : null}
              <span className="ml-auto font-mono text-xs text-slate-300">{view.pp}</span>
            </span>
            <span className="mt-0.5 block text-xs text-slate-400">{view.detail}</span>
          </button>
        );
      })}
    </div>
  );
}

function SwitchList({ live, locked, onSend, onOpenSummary }: Pick<BattleActionPanelProps, "live" | "locked" | "onSend" | "onOpenSummary">) {
  return (
    <div className="grid grid-cols-1 gap-2 sm:grid-cols-2">
      {(live.ownParty ?? []).map((member) => {
        const badge = battleStatusBadge(member);
        return (
          <div key={member.id} className="rounded-lg border border-slate-700 bg-slate-900/60 p-1.5">
            <button
              type="button"
              className={`${actionButtonClass} w-full`}
              disabled={member.active || member.fainted || locked}
              onClick={() => onSend({ actionType: "switch", partySlotIndex: member.partySlotIndex })}
            >
              <span className="flex items-center gap-2">
                <span className="font-semibold">{memberName(member)}</span>
                <span className="text-xs text-slate-300">{"Lv." + member.level}</span>
                {badge ? <span className={`rounded px-1.5 py-0.5 text-[10px] ${badge.toneClass}`}>{badge.text}</span> : null}
              </span>
              <span className="block font-mono text-xs text-slate-300">
                {"HP " + member.currentHp + "/" + member.maxHp + (member.active ? " (场上)" : "")}
              </span>
            </button>
            <button
              type="button"
              className="mt-1 text-xs text-sky-300 underline-offset-2 hover:underline"
              onClick={() => onOpenSummary(member)}
            >
              查看资料
            </button>
          </div>
        );
      })}
    </div>
  );
}

function BallList({ live, locked, onSend }: Pick<BattleActionPanelProps, "live" | "locked" | "onSend">) {
  const balls = battleBalls(live);
  if (balls.length === 0) {
    return <p className="text-sm text-slate-400">背包内暂无精灵球，可前往常磐市或尼比市友好商店购买。</p>;
  }
  return (
    <div className="flex flex-wrap gap-2">
      {balls.map((ball) => (
        <button
          key={ball.itemId}
          type="button"
          className={actionButtonClass}
          disabled={locked}
          onClick={() => onSend({ actionType: "bag_item", itemId: ball.itemId })}
        >
          {"投掷 " + itemName(ball.itemId) + " (剩余 ×" + ball.quantity + ")"}
        </button>
      ))}
    </div>
  );
}

function BagList({ live, pendingItemId, onPendingItem, locked, onSend }: Pick<
  BattleActionPanelProps,
  "live" | "pendingItemId" | "onPendingItem" | "locked" | "onSend"
>) {
  const items = battleBagItems(live);
  if (pendingItemId !== null) {
    return (
      <div>
        <div className="mb-2 flex items-center gap-3 text-sm text-slate-200">
          <span>{"选择要使用「" + itemName(pendingItemId) + "」的宝可梦："}</span>
          <button type="button" className="text-xs text-sky-300 hover:underline" onClick={() => onPendingItem(null)}>
            返回列表
          </button>
        </div>
        <div className="grid grid-cols-1 gap-2 sm:grid-cols-2">
          {(live.ownParty ?? []).map((member) => (
            <button
              key={member.id}
              type="button"
              className={actionButtonClass}
              disabled={!canTargetWithItem(pendingItemId, member) || locked}
              onClick={() => {
                onPendingItem(null);
                onSend({ actionType: "bag_item", itemId: pendingItemId, targetPartySlotIndex: member.partySlotIndex });
              }}
            >
              <span className="font-semibold">{memberName(member)}</span>{" "}
              <span className="font-mono text-xs text-slate-300">
                {"HP " + member.currentHp + "/" + member.maxHp + (member.statusCondition ? " [" + member.statusCondition + "]" : "")}
              </span>
            </button>
          ))}
        </div>
      </div>
    );
  }
  if (items.length === 0) return <p className="text-sm text-slate-400">背包内暂无可用恢复药、战斗强化道具或树果。</p>;
  return (
    <div className="flex flex-wrap gap-2">
      {items.map((item) => {
        const needsTarget = bagItemNeedsTarget(item.itemId);
        return (
          <button
            key={item.itemId}
            type="button"
            className={`${actionButtonClass} inline-flex items-center gap-1.5`}
            disabled={!needsTarget && locked}
            onClick={() =>
              needsTarget ? onPendingItem(item.itemId) : onSend({ actionType: "bag_item", itemId: item.itemId })
            }
          >
            <HudIcon kind={needsTarget ? "bag" : "battle"} size={14} />
            {itemName(item.itemId) + " ×" + item.quantity}
          </button>
        );
      })}
    </div>
  );
}

const hotbarIndexes = [1, 2, 3, 4, 5, 6, 7, 8, 9] as const;

function HotbarGrid({ live, ownMember, keybindings, locked, onSend }: Pick<
  BattleActionPanelProps,
  "live" | "ownMember" | "keybindings" | "locked" | "onSend"
>) {
  const slots = battleHotbarByIndex(live);
  return (
    <div className="grid grid-cols-3 gap-2 sm:grid-cols-9">
      {hotbarIndexes.map((index) => {
        const slot = slots.get(index);
        const key = keybindings.bindings[`hotbar_${index}`]?.[0];
        return (
          <button
            key={index}
            type="button"
            className={`relative flex h-16 flex-col items-center justify-center rounded-lg border text-xs disabled:cursor-not-allowed disabled:opacity-40 ${slot ? "border-slate-500 bg-slate-800 text-slate-100 hover:bg-slate-700" : "border-dashed border-slate-600 text-slate-500"}`}
            disabled={slot === undefined || locked}
            onClick={() =>
              onSend({
                actionType: "hotbar_slot",
                slotIndex: index,
                ...(ownMember ? { targetPartySlotIndex: ownMember.partySlotIndex } : {}),
              })
            }
          >
            <span className="absolute left-1 top-0.5 font-mono text-[10px] text-slate-400">
              {key !== undefined ? formatKeyCode(key) : String(index)}
            </span>
            {slot ? (
              <>
                <span className="line-clamp-2 px-1 text-center">{itemName(slot.itemId)}</span>
                <span className="text-[10px] text-slate-300">{"×" + slot.quantity}</span>
              </>
            ) : (
              <span>空槽</span>
            )}
          </button>
        );
      })}
    </div>
  );
}

/** Whether the tab's button is offered in this state; a tab that is not falls back to the moves. */
function isTabOffered(tab: BattleTab, state: BattleState): boolean {
  if (tab === "bag_balls") return state.canUseBag && state.kind === "wild";
  if (tab === "bag_items" || tab === "battle_hotbar") return state.canUseBag;
  return true;
}

export function BattleActionPanel(props: BattleActionPanelProps) {
  const { live, ownMember, onChangeTab, onPendingItem, locked, onSend, onOpenSummary, onOpenForfeit } = props;
  const tab = isTabOffered(props.tab, live) ? props.tab : "moves";
  const balls = battleBalls(live);
  const bagItems = battleBagItems(live);
  const hotbarCount = battleHotbarByIndex(live).size;
  const chooseTab = (next: BattleTab) => {
    if (next !== "bag_items") onPendingItem(null);
    onChangeTab(next);
  };
  return (
    <div className="space-y-2">
      <div className="flex flex-wrap items-center gap-1.5" role="toolbar" aria-label="战斗行动">
        {live.requestState === "move" ? (
          <TabButton icon="battle" selected={tab === "moves"} onClick={() => chooseTab("moves")}>
            战斗
          </TabButton>
        ) : null}
        <TabButton icon="swap" selected={tab === "switch"} onClick={() => chooseTab("switch")}>
          {"切换" + (live.requestState === "switch" ? "（必选）" : "")}
        </TabButton>
        {live.canUseBag && live.kind === "wild" ? (
          <TabButton icon="encounter" selected={tab === "bag_balls"} onClick={() => chooseTab("bag_balls")}>
            {"精灵球 (" + sumQuantities(balls) + ")"}
          </TabButton>
        ) : null}
        {live.canUseBag ? (
          <>
            <TabButton icon="bag" selected={tab === "bag_items"} onClick={() => chooseTab("bag_items")}>
              {"背包 (" + sumQuantities(bagItems) + ")"}
            </TabButton>
            <TabButton icon="bolt" selected={tab === "battle_hotbar"} onClick={() => chooseTab("battle_hotbar")}>
              {"对战快捷键 (" + hotbarCount + ")"}
            </TabButton>
          </>
        ) : null}
        {ownMember ? (
          <TabButton icon="summary" onClick={() => onOpenSummary(ownMember)}>
            资料
          </TabButton>
        ) : null}
        <TabButton icon="safari" disabled title="狩猎区专属动作（三期开放）">
          石头/诱饵(三期)
        </TabButton>
        <TabButton icon="reset" disabled title="双打/三打/轮转模式动作（三期 P3-02 开放）">
          轮转(三期)
        </TabButton>
        <span className="ml-auto flex gap-1.5">
          {live.canEscape ? (
            <TabButton icon="back" disabled={locked} onClick={() => onSend({ actionType: "run" })}>
              逃跑
            </TabButton>
          ) : null}
          {isForfeitOffered(live) ? (
            <ForfeitButton state={live} title="投降此对战（词条 5116）" disabled={locked} onClick={onOpenForfeit} />
          ) : null}
        </span>
      </div>
      <div className="max-h-56 overflow-y-auto">
        {tab === "moves" ? <MovesGrid {...props} /> : null}
        {tab === "switch" ? <SwitchList live={live} locked={locked} onSend={onSend} onOpenSummary={onOpenSummary} /> : null}
        {tab === "bag_balls" ? <BallList live={live} locked={locked} onSend={onSend} /> : null}
        {tab === "bag_items" ? <BagList {...props} /> : null}
        {tab === "battle_hotbar" ? <HotbarGrid {...props} /> : null}
      </div>
    </div>
  );
}
