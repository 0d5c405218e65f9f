import { describe, expect, it } from "vitest";
import { offlineDexData } from "../../src/contract/gameData";
import {
  isBattleItem,
  isBattleUsableItem,
  isBerryItem,
  isFieldUsableItem,
  isItemUsableIn,
  isMedicineItem,
  isPokeBallItem,
} from "../../src/contract/itemRules";

describe("item rules", () => {
  it.each([
    // id, battle, field
    [1, true, false],
    [4, true, false],
    [5, false, false],
    [16, false, false],
    [17, true, true],
    [29, true, true],
    [30, false, false],
    [55, true, false],
    [64, true, false],
    [76, false, true],
    [79, false, true],
    [343, false, true],
    [126, true, true],
    [131, false, false],
    [133, false, false],
    [135, true, true],
    [136, false, false],
  ])("item %i: battle %s, field %s", (id, battle, field) => {
    expect(isItemUsableIn({ id }, "battle")).toBe(battle);
    expect(isItemUsableIn({ id }, "field")).toBe(field);
    expect(isItemUsableIn({ id }, "")).toBe(field);
  });

  it("names only dictionary items of the matching kind", () => {
    const kinds: [(id: number) => boolean, RegExp][] = [
      [isPokeBallItem, /-ball$/],
      [isMedicineItem, /potion|heal|revive|awakening|antidote|burn|ice|paralyze|restore/],
      [isBattleItem, /^(guard-spec|dire-hit|x-|poke-doll|fluffy-tail)/],
      [isBerryItem, /-berry$/],
    ];
    for (const [predicate, identifier] of kinds) {
      const ids = Array.from({ length: 400 }, (_, i) => i + 1).filter(predicate);
      for (const id of ids) {
        const item = offlineDexData.items[String(id)];
        expect(item?.identifier, `item ${id}`).toMatch(identifier);
      }
    }
    expect(offlineDexData.items["343"]?.identifier).toBe("tm39");
    expect(isFieldUsableItem(343) && !isBattleUsableItem(343)).toBe(true);
  });
});
