// The bag pockets in display order.
import type { BagPocket } from "./enums";

export type BagPocketId = BagPocket;

export interface BagPocketRow {
  readonly id: BagPocketId;
  readonly stringId: number;
  readonly labelZh: string;
  readonly labelEn: string;
  /** The pocket is shown but holds nothing yet. */
  readonly phase2Placeholder: boolean;
}

export const bagPocketTable: readonly BagPocketRow[] = [
  { id: "items", stringId: 1401, labelZh: "道具", labelEn: "Items", phase2Placeholder: false },
  { id: "key_items", stringId: 1402, labelZh: "重要道具", labelEn: "Key Items", phase2Placeholder: false },
  { id: "cosmetics", stringId: 1403, labelZh: "时装", labelEn: "Cosmetics", phase2Placeholder: true },
  { id: "medicine", stringId: 1404, labelZh: "药品", labelEn: "Medicine", phase2Placeholder: false },
  { id: "battle_items", stringId: 1405, labelZh: "战斗道具", labelEn: "Battle Items", phase2Placeholder: false },
  { id: "berries", stringId: 1406, labelZh: "树果", labelEn: "Berries", phase2Placeholder: false },
];
