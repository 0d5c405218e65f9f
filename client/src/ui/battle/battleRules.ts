// Small rules of the battle view: badges, colours, clock, sprite address, sides, items, forfeit.
import { toLocalAssetUrl } from "../../bridge/localAssetUrl";
import {
  type BagItem,
  type BattleActiveSummary,
  type BattleKind,
  type BattlePartyMember,
  type BattleSide,
  type BattleState,
  type DamagePercentageLevel,
  type HotbarSlot,
  isBattleItem,
  isBerryItem,
  isMedicineItem,
  isPokeBallItem,
} from "../../contract";
import type { HudIconKind } from "../../media";

// ---- status badge ----

export type BattleStatusCode = "fnt" | "slp" | "psn" | "tox" | "brn" | "frz" | "par" | "alive";

export interface BattleStatusBadge {
  readonly code: BattleStatusCode;
  readonly text: string;
  readonly icon: HudIconKind;
  /** Text and background classes of the badge. */
  readonly toneClass: string;
}

interface StatusRow {
  readonly text: string;
  readonly icon: HudIconKind;
  readonly toneClass: string;
}

const knownStatuses: Readonly<Record<Exclude<BattleStatusCode, "fnt" | "alive">, StatusRow>> = {
  slp: { text: "沉睡", icon: "clock", toneClass: "bg-slate-500/80 text-white" },
  psn: { text: "中毒", icon: "repel", toneClass: "bg-purple-500/80 text-white" },
  tox: { text: "中剧毒", icon: "repel", toneClass: "bg-purple-800/90 text-white" },
  brn: { text: "灼伤", icon: "bolt", toneClass: "bg-orange-500/85 text-white" },
  frz: { text: "冰冻", icon: "shield", toneClass: "bg-cyan-500/85 text-white" },
  par: { text: "麻痹", icon: "bolt", toneClass: "bg-amber-500/85 text-slate-950" },
};

function isKnownStatus(status: string): status is keyof typeof knownStatuses {
  return Object.hasOwn(knownStatuses, status);
}

/** The badge of a combatant or party member; none without one. */
export function battleStatusBadge(
  member: Pick<BattleActiveSummary, "fainted" | "statusCondition"> | null | undefined,
): BattleStatusBadge | null {
  if (!member) return null;
  if (member.fainted) return { code: "fnt", text: "濒死", icon: "close", toneClass: "bg-rose-800/90 text-white" };
  const status = member.statusCondition;
  if (status === null || status === undefined || status === "") {
    return { code: "alive", text: "存活", icon: "check", toneClass: "bg-emerald-800/90 text-white" };
  }
  if (isKnownStatus(status)) return { code: status, ...knownStatuses[status] };
  return { code: "alive", text: status.toUpperCase(), icon: "info", toneClass: "bg-slate-700/90 text-white" };
}

// ---- percentages, clock, sprites ----

export function shouldShowDamagePercent(level: DamagePercentageLevel, kind: BattleKind): boolean {
  if (level === 0) return false;
  if (level === 2) return true;
  return kind === "pvp_duel";
}

/** Minutes and seconds, two digits each; minutes are not wrapped into hours. */
export function formatBattleClock(seconds: number): string {
  const whole = Number.isFinite(seconds) ? Math.max(0, Math.floor(seconds)) : 0;
  const pad = (value: number) => String(value).padStart(2, "0");
  return pad(Math.floor(whole / 60)) + ":" + pad(whole % 60);
}

/** The damage badge text of one delta: "+12.5%", "-30.0%". */
export function formatDamageDelta(deltaPercent: number): string {
  return (deltaPercent > 0 ? "+" : "") + deltaPercent.toFixed(1) + "%";
}

/** The last damage event of a side, as the badge shows it; none without one. */
export function damageBadgeFor(
  events: BattleState["lastTurnDamageEvents"],
  side: BattleSide,
): { readonly text: string; readonly negative: boolean } | null {
  const last = events.findLast((event) => event.side === side);
  if (last === undefined) return null;
  return { text: formatDamageDelta(last.deltaPercent), negative: last.deltaPercent < 0 };
}

export type SpriteOrientation = "front" | "back";

export function battleSpriteUrl(
  mon: Pick<BattleActiveSummary, "speciesId" | "isShiny">,
  orientation: SpriteOrientation,
  nativeRuntime: boolean,
  cacheReady: boolean,
): string | null {
  if (!nativeRuntime || !cacheReady) return null;
  const suffix = mon.isShiny ? "_shiny" : "";
  return toLocalAssetUrl("sprites/battle/" + mon.speciesId + "_" + orientation + suffix + ".webp");
}

/** The key of a sprite attempt: a failed one is not retried for the same key. */
export function battleSpriteKey(mon: Pick<BattleActiveSummary, "speciesId" | "isShiny">, orientation: SpriteOrientation): string {
  return mon.speciesId + ":" + mon.isShiny + ":" + orientation;
}

/** Border classes of the move buttons by type id. */
export const typeAccentTable: Readonly<Record<number, string>> = Object.freeze({
  1: "border-stone-400",
  2: "border-red-500",
  3: "border-sky-400",
  4: "border-purple-500",
  5: "border-amber-500",
  6: "border-yellow-600",
  7: "border-lime-500",
  8: "border-indigo-500",
  9: "border-slate-400",
  10: "border-orange-500",
  11: "border-blue-500",
  12: "border-emerald-500",
  13: "border-yellow-300",
  14: "border-pink-500",
  15: "border-cyan-400",
  16: "border-violet-500",
  17: "border-zinc-600",
});

export const neutralMoveAccent = "border-slate-600";

export function moveAccentClass(typeId: number | undefined): string {
  return typeId !== undefined && Object.hasOwn(typeAccentTable, typeId) ? typeAccentTable[typeId]! : neutralMoveAccent;
}

// ---- perspective ----

export interface BattleSideView {
  readonly side: BattleSide;
  readonly active: BattleActiveSummary | null;
  readonly name: string;
  readonly remaining: number;
  readonly total: number;
}

function sideView(state: BattleState, side: BattleSide): BattleSideView {
  return side === "p1"
    ? { side, active: state.p1Active, name: state.p1Name, remaining: state.p1RemainingCount, total: state.p1TotalCount }
    : { side, active: state.p2Active, name: state.p2Name, remaining: state.p2RemainingCount, total: state.p2TotalCount };
}

/** The own and foe sides: p2 sees itself as own; p1 and spectators see p1 as own. */
export function battlePerspective(state: BattleState): { readonly own: BattleSideView; readonly foe: BattleSideView } {
  const ownSide: BattleSide = state.role === "p2" ? "p2" : "p1";
  return { own: sideView(state, ownSide), foe: sideView(state, ownSide === "p1" ? "p2" : "p1") };
}

export function ownActiveMember(state: BattleState): BattlePartyMember | null {
  return state.ownParty?.find((member) => member.active) ?? null;
}

/** The replay frame shown while the replay is open, else the live state. */
export function displayedBattleState(
  live: BattleState,
  replay: { readonly open: boolean; readonly frames: readonly BattleState[]; readonly index: number },
): BattleState {
  return (replay.open ? replay.frames[replay.index] : undefined) ?? live;
}

// ---- forfeit ----

export function isForfeitOffered(state: BattleState): boolean {
  return state.kind === "trainer" || state.kind === "pvp_duel";
}

export function isForfeitLocked(state: BattleState): boolean {
  return state.turn < (state.minForfeitTurn ?? 2);
}

// ---- bag ----

export const reviveItemIds: ReadonlySet<number> = new Set([28, 29]);

export function battleBalls(state: BattleState): BagItem[] {
  return (state.usableBagItems ?? []).filter((item) => isPokeBallItem(item.itemId));
}

export function battleBagItems(state: BattleState): BagItem[] {
  return (state.usableBagItems ?? []).filter(
    (item) => isMedicineItem(item.itemId) || isBattleItem(item.itemId) || isBerryItem(item.itemId),
  );
}

/** Battle items take effect without a target; medicine and berries need one. */
export function bagItemNeedsTarget(itemId: number): boolean {
  return !isBattleItem(itemId);
}

/** Revives only reach fainted members; every other item only members still standing. */
export function canTargetWithItem(itemId: number, member: Pick<BattlePartyMember, "fainted">): boolean {
  return reviveItemIds.has(itemId) ? member.fainted : !member.fainted;
}

/** The battle hotbar slots by index; a later entry for an index replaces an earlier one. */
export function battleHotbarByIndex(state: BattleState): ReadonlyMap<number, HotbarSlot> {
  const slots = new Map<number, HotbarSlot>();
  for (const slot of state.battleHotbarSlots ?? []) {
    if (slot.slotKind === "battle") slots.set(slot.slotIndex, slot);
  }
  return slots;
}

export function sumQuantities(items: readonly { readonly quantity: number }[]): number {
  return items.reduce((total, item) => total + item.quantity, 0);
}

// ---- timers ----

/** Whole seconds left until the deadline, never below 0. */
export function countdownSeconds(deadlineAtMs: number, nowMs: number): number {
  return Math.max(0, Math.ceil((deadlineAtMs - nowMs) / 1000));
}

export function isCountdownUrgent(seconds: number): boolean {
  return seconds <= 10;
}

export function elapsedSeconds(startMs: number, nowMs: number): number {
  return Math.max(0, Math.floor((nowMs - startMs) / 1000));
}
