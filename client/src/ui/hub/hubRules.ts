// Pure rules of the RPG hub panel: places, follower, pending moves, release, boxes, sorting.
import type {
  BagItem,
  BagPocket,
  HotbarSlot,
  HotbarSlotKind,
  PcSortCriterion,
  PcState,
  PokemonInstance,
  RpgState,
} from "../../contract";
import type { HudIconKind } from "../../media";
import type { RoomPlayer } from "../../net";
import { pokemonName } from "./names";

export const hubTabIds = ["party", "bag", "mart", "center_pc", "players_pvp"] as const;
export type HubTab = (typeof hubTabIds)[number];

/** Super Repel, Max Repel, Escape Rope and Repel act without a target. */
export const immediateUseItemIds: ReadonlySet<number> = new Set([76, 77, 78, 79]);
export const tm39ItemId = 343;
/** Boxes offered while no PC state has arrived. */
export const defaultBoxCount = 8;
/** The bounds of a `bag_destroy` quantity. */
export const destroyQuantityBounds = { min: 1, max: 9999 } as const;

export function isAtPokemonCenter(mapId: string): boolean {
  return mapId.endsWith("_POKEMON_CENTER_1F");
}

export function isAtMart(mapId: string): boolean {
  return mapId.endsWith("_MART");
}

export function isImmediateUseItem(itemId: number): boolean {
  return immediateUseItemIds.has(itemId);
}

/** The id of the follower: none when hidden, else the chosen one, the slot-1 member or the first member. */
export function followerPokemonId(state: RpgState | null): string | null {
  if (state === null || !state.followerEnabled) return null;
  if (state.followerPokemonId !== null) return state.followerPokemonId;
  return (state.party.find((mon) => mon.partySlot === 1) ?? state.party[0])?.id ?? null;
}

export interface PendingMoveLearn {
  readonly mon: PokemonInstance;
  readonly moveId: number;
}

/** The first party member, in party order, waiting to learn a move, with that move. */
export function pendingMoveLearn(party: readonly PokemonInstance[]): PendingMoveLearn | null {
  for (const mon of party) {
    const moveId = mon.pendingLearnMoves[0];
    if (moveId !== undefined) return { mon, moveId };
  }
  return null;
}

export function ivTotal(mon: PokemonInstance): number {
  const { hp, atk, def, spa, spd, spe } = mon.ivs;
  return hp + atk + def + spa + spd + spe;
}

/**
 * Whether the player may release the Pokemon: never the last one owned while
 * the party holds at most one, never the only party member, never the last
 * living party member.
 */
export function canReleasePokemon(
  mon: PokemonInstance,
  party: readonly PokemonInstance[],
  pcState: PcState | null,
): boolean {
  const owned = party.length + (pcState?.pokemon.length ?? 0);
  const able = party.filter((member) => member.currentHp > 0).length;
  if (owned <= 1 && party.length <= 1) return false;
  const inParty = party.some((member) => member.id === mon.id);
  if (inParty && (party.length <= 1 || (mon.currentHp > 0 && able <= 1))) return false;
  return true;
}

export const bagPocketIcon: Readonly<Record<BagPocket, HudIconKind>> = {
  items: "bag",
  key_items: "summary",
  cosmetics: "repel",
  medicine: "shield",
  battle_items: "battle",
  berries: "encounter",
};

/** The first hotbar slot of the kind that holds the item. */
export function hotbarSlotOf(slots: readonly HotbarSlot[], kind: HotbarSlotKind, itemId: number): HotbarSlot | undefined {
  return slots.find((slot) => slot.slotKind === kind && slot.itemId === itemId);
}

/** Key items and cosmetics cannot be held. */
export function isHoldablePocket(pocket: BagPocket): boolean {
  return pocket !== "key_items" && pocket !== "cosmetics";
}

/** The largest quantity that may be destroyed of an entry. */
export function destroyLimit(item: BagItem): number {
  return Math.max(destroyQuantityBounds.min, Math.min(item.quantity, destroyQuantityBounds.max));
}

/** A typed destroy quantity brought into 1 to the limit; anything that is not a positive number gives 1. */
export function clampDestroyQuantity(typed: string | number, limit: number): number {
  const value = typeof typed === "number" ? typed : Number(typed.trim() === "" ? Number.NaN : typed);
  if (!Number.isFinite(value) || value < destroyQuantityBounds.min) return destroyQuantityBounds.min;
  return Math.min(Math.floor(value), Math.max(destroyQuantityBounds.min, limit));
}

// ---- PC boxes ----

export function boxCount(pcState: PcState | null): number {
  return pcState?.unlockedBoxes ?? defaultBoxCount;
}

/** A box index brought into the boxes there are. */
export function clampBoxIndex(index: number, count: number): number {
  return Math.min(Math.max(0, index), Math.max(0, count - 1));
}

/** The box's custom name, when it has one that is not empty. */
export function boxName(pcState: PcState | null, index: number): string | undefined {
  const names = pcState?.boxNames;
  const name = names !== undefined && Object.hasOwn(names, String(index)) ? names[String(index)] : undefined;
  return name === undefined || name === "" ? undefined : name;
}

export function boxOptionLabel(pcState: PcState | null, index: number): string {
  const name = boxName(pcState, index);
  return name === undefined ? `存储箱 #${index + 1}` : `箱 #${index + 1} · ${name}`;
}

export function batchTargetLabel(pcState: PcState | null, index: number): string {
  const name = boxName(pcState, index);
  return `移至箱 #${index + 1}${name === undefined ? "" : ` (${name})`}`;
}

export function boxHeading(pcState: PcState | null, index: number): string {
  const name = boxName(pcState, index);
  const box = name === undefined ? `存储箱 #${index + 1}` : `箱 #${index + 1}「${name}」`;
  return `${box} 中的宝可梦（勾选或 Shift+左键多选 · Ctrl+左键快捷取出）`;
}

export const boxViewOrders = ["slot", "level", "dex", "iv_total", "name"] as const;
export type BoxViewOrder = (typeof boxViewOrders)[number];

export const boxViewOrderLabels: Readonly<Record<BoxViewOrder, string>> = {
  slot: "视图/排序依据：默认槽位",
  level: "按等级降序 (2330)",
  dex: "按图鉴编号 (2331)",
  iv_total: "按个体值总和 (2334)",
  name: "按名称 (2336)",
};

/** The criterion a persistent sort sends for the view order shown. */
export function persistentSortCriterion(order: BoxViewOrder): PcSortCriterion {
  switch (order) {
    case "dex":
      return "species_id";
    case "slot":
      return "level";
    default:
      return order;
  }
}

const nameCollator = new Intl.Collator("zh-Hans-CN");

type MonComparator = (a: PokemonInstance, b: PokemonInstance) => number;

const viewComparators: Readonly<Record<BoxViewOrder, MonComparator>> = {
  slot: (a, b) => (a.boxSlot ?? 0) - (b.boxSlot ?? 0),
  level: (a, b) => b.level - a.level || a.speciesId - b.speciesId,
  dex: (a, b) => a.speciesId - b.speciesId || b.level - a.level,
  iv_total: (a, b) => ivTotal(b) - ivTotal(a),
  name: (a, b) => nameCollator.compare(pokemonName(a), pokemonName(b)),
};

/** The Pokemon of one box in the view order (a stable sort over the server's order). */
export function boxPokemon(pcState: PcState | null, index: number, order: BoxViewOrder): PokemonInstance[] {
  const inBox = (pcState?.pokemon ?? []).filter((mon) => mon.boxIndex === index);
  return inBox.sort(viewComparators[order]);
}

/** The room's players other than the local one, in the room's order. */
export function otherPlayers(players: readonly RoomPlayer[], localCharacterId: string): RoomPlayer[] {
  return players.filter((player) => player.characterId !== localCharacterId);
}

/** The multi-selection with the id added, or removed when it was there. */
export function toggleSelection(selection: readonly string[], id: string): string[] {
  return selection.includes(id) ? selection.filter((entry) => entry !== id) : [...selection, id];
}
