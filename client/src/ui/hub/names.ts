// Built-in Simplified Chinese names of the embedded dictionary.
import { lookupLocalizedString, type PokemonInstance } from "../../contract";
import { offlineDexData } from "../../contract/gameData";

export function speciesName(speciesId: number): string {
  return lookupLocalizedString(offlineDexData, "species", speciesId);
}

export function moveName(moveId: number): string {
  return lookupLocalizedString(offlineDexData, "moves", moveId);
}

export function itemName(itemId: number): string {
  return lookupLocalizedString(offlineDexData, "items", itemId);
}

/** Whether the dictionary knows the item (an unknown item can be registered nowhere). */
export function isKnownItem(itemId: number): boolean {
  return Object.hasOwn(offlineDexData.items, String(itemId));
}

/** The nickname when set, else the species name. */
export function pokemonName(mon: Pick<PokemonInstance, "nickname" | "speciesId">): string {
  return mon.nickname !== null && mon.nickname !== "" ? mon.nickname : speciesName(mon.speciesId);
}
