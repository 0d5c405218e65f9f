import type { BagItem, BattlePartyMember, Gender, PokemonInstance, StatBlock } from "../../contract";
import { lookupLocalizedString } from "../../contract";
import { findGoldenMapRow, offlineDexData } from "../../contract/gameData";

/** The Pokemon a summary shows: an owned one (party or box) or a member of the own battle party. */
export type SummaryTarget =
  | { readonly kind: "instance"; readonly mon: PokemonInstance }
  | { readonly kind: "battle_own"; readonly mon: BattlePartyMember };

export type StatKey = keyof StatBlock;

/** The six stats in display order. */
export const statLabelTable: readonly { readonly key: StatKey; readonly label: string }[] = Object.freeze([
  { key: "hp", label: "HP" },
  { key: "atk", label: "攻击" },
  { key: "def", label: "防御" },
  { key: "spa", label: "特攻" },
  { key: "spd", label: "特防" },
  { key: "spe", label: "速度" },
]);

type NameTable = "species" | "moves" | "abilities" | "items";

/** The built-in Simplified Chinese name; an id missing from the dictionary shows as the id. */
export function builtinName(table: NameTable, id: number): string {
  return lookupLocalizedString(offlineDexData, table, id, "zh-Hans");
}

export function padSpeciesId(speciesId: number): string {
  return String(speciesId).padStart(3, "0");
}

/** The nickname with the species name in full-width parentheses, or the species name alone. */
export function shownName(speciesId: number, nickname: string | null | undefined): string {
  const species = builtinName("species", speciesId);
  return nickname ? nickname + "（" + species + "）" : species;
}

export function genderMark(gender: Gender): string {
  if (gender === "male") return "♂";
  if (gender === "female") return "♀";
  return "—";
}

export function hpPercentOf(currentHp: number, maxHp: number): number {
  if (!(maxHp > 0)) return 0;
  return Math.min(100, Math.round((Math.max(0, currentHp) / maxHp) * 100));
}

/** The catalogue's Chinese name of the map a Pokemon was met on. */
export function metPlaceName(metMapId: string | undefined): string {
  if (metMapId === undefined) return "关都地区";
  return findGoldenMapRow(metMapId)?.name["zh-Hans"] ?? metMapId;
}

export const defaultFriendship = 70;

export function friendshipOf(mon: PokemonInstance): { value: number; percent: number } {
  const value = mon.friendship ?? defaultFriendship;
  return { value, percent: Math.min(100, Math.round((value / 255) * 100)) };
}

export function statTotal(block: StatBlock): number {
  return statLabelTable.reduce((sum, row) => sum + block[row.key], 0);
}

/** Bag items that can be given to hold, in bag order. */
export function giveCandidates(bagItems: readonly BagItem[]): BagItem[] {
  return bagItems.filter((item) => item.category !== "key_items" && item.category !== "cosmetics");
}
