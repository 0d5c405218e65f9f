// Which items of the offline dictionary are usable in battle and in the field.

function idRange(first: number, last: number): number[] {
  return Array.from({ length: last - first + 1 }, (_, offset) => first + offset);
}

const pokeBallItemIds: ReadonlySet<number> = new Set([1, 2, 3, 4]);
const medicineItemIds: ReadonlySet<number> = new Set(idRange(17, 29));
const battleItemIds: ReadonlySet<number> = new Set(idRange(55, 64));
const berryItemIds: ReadonlySet<number> = new Set([126, 127, 128, 129, 130, 132, 134, 135]);
const fieldItemIds: ReadonlySet<number> = new Set([76, 77, 78, 79, 343]);

export function isPokeBallItem(itemId: number): boolean {
  return pokeBallItemIds.has(itemId);
}

export function isMedicineItem(itemId: number): boolean {
  return medicineItemIds.has(itemId);
}

export function isBattleItem(itemId: number): boolean {
  return battleItemIds.has(itemId);
}

export function isBerryItem(itemId: number): boolean {
  return berryItemIds.has(itemId);
}

export function isFieldUsableItem(itemId: number): boolean {
  return isMedicineItem(itemId) || isBerryItem(itemId) || fieldItemIds.has(itemId);
}

export function isBattleUsableItem(itemId: number): boolean {
  return isPokeBallItem(itemId) || isMedicineItem(itemId) || isBattleItem(itemId) || isBerryItem(itemId);
}

/** Any record carrying an item id (a dictionary entry, a bag row mapped to it, ...). */
export interface ItemIdentity {
  readonly id: number;
}

export function isItemUsableIn(item: ItemIdentity, context: string): boolean {
  return context === "battle" ? isBattleUsableItem(item.id) : isFieldUsableItem(item.id);
}
