import { maxSpeciesId } from "../../contract";
import { offlineDexData } from "../../contract/gameData";

export const favoriteRangeError = "展示精灵编号须为 1–649 之间的整数，或留空";

export type FavoriteParse = { readonly ok: true; readonly value: number | null } | { readonly ok: false };

/**
 * The favourite field as typed: empty is none; otherwise its leading decimal
 * integer, which must lie in 1 to 649. A field the browser reports as bad
 * input (a number field holding "2e") is refused, never read as empty.
 */
export function parseFavoriteField(text: string, badInput = false): FavoriteParse {
  if (badInput) return { ok: false };
  const trimmed = text.trim();
  if (trimmed === "") return { ok: true, value: null };
  const leading = /^[+-]?\d+/.exec(trimmed);
  if (leading === null) return { ok: false };
  const value = Number.parseInt(leading[0], 10);
  if (!Number.isSafeInteger(value) || value < 1 || value > maxSpeciesId) return { ok: false };
  return { ok: true, value };
}

export function favoriteSpeciesName(id: number): string {
  return offlineDexData.species[String(id)]?.names["zh-Hans"] ?? `#${id}`;
}
