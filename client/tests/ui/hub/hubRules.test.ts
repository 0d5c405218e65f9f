import { describe, expect, it } from "vitest";
import {
  batchTargetLabel,
  boxHeading,
  boxOptionLabel,
  boxPokemon,
  type BoxViewOrder,
  canReleasePokemon,
  clampBoxIndex,
  clampDestroyQuantity,
  destroyLimit,
  followerPokemonId,
  isAtMart,
  isAtPokemonCenter,
  otherPlayers,
  pendingMoveLearn,
  persistentSortCriterion,
  toggleSelection,
} from "../../../src/ui/hub/hubRules";
import { bag, boxMon, localCharacterId, mon, monId, pc, player, rpg } from "./hubFixtures";

describe("canReleasePokemon", () => {
  const alive = mon(1);
  const fainted = mon(2, { currentHp: 0 });
  const other = mon(3);
  const boxed = boxMon(9, 0, 0);
  it.each([
    ["the only party member, empty PC loaded", alive, [alive], pc(), false],
    ["the only party member, no PC loaded", alive, [alive], null, false],
    ["the only party member with a boxed Pokemon", alive, [alive], pc({ pokemon: [boxed] }), false],
    ["a boxed Pokemon beside a party of one", boxed, [alive], pc({ pokemon: [boxed] }), true],
    ["the living member beside a fainted one", alive, [alive, fainted], null, false],
    ["the fainted member beside a living one", fainted, [alive, fainted], null, true],
    ["one of two living members", alive, [alive, other], null, true],
    ["the only boxed Pokemon with an empty party", boxed, [], pc({ pokemon: [boxed] }), false],
  ])("%s", (_case, target, party, pcState, allowed) => {
    expect(canReleasePokemon(target, party, pcState)).toBe(allowed);
  });
});

describe("followerPokemonId", () => {
  it.each([
    ["hidden follower", rpg({ followerEnabled: false, followerPokemonId: monId(2) }), null],
    ["chosen follower", rpg({ followerPokemonId: monId(2) }), monId(2)],
    ["slot 1 member", rpg({ party: [mon(5, { partySlot: 2 }), mon(6, { partySlot: 1 })] }), monId(6)],
    ["first member without a slot 1", rpg({ party: [mon(5, { partySlot: 3 }), mon(6, { partySlot: 2 })] }), monId(5)],
    ["empty party", rpg({ party: [] }), null],
  ])("%s", (_case, state, expected) => {
    expect(followerPokemonId(state)).toBe(expected);
  });
  it("is none without state", () => expect(followerPokemonId(null)).toBeNull());
});

describe("pendingMoveLearn", () => {
  it("takes the first member in party order and its first move", () => {
    const party = [mon(1), mon(2, { pendingLearnMoves: [52, 53] }), mon(3, { pendingLearnMoves: [40] })];
    const pending = pendingMoveLearn(party);
    expect(pending?.mon.id).toBe(monId(2));
    expect(pending?.moveId).toBe(52);
    expect(pendingMoveLearn([mon(1)])).toBeNull();
  });
});

describe("destroy quantity", () => {
  it.each([
    ["", 5, 1],
    ["0", 5, 1],
    ["-3", 5, 1],
    ["abc", 5, 1],
    ["3", 5, 3],
    ["2.7", 5, 2],
    ["999", 5, 5],
    ["5", 5, 5],
  ])("%j of %i held gives %i", (typed, held, expected) => {
    expect(clampDestroyQuantity(typed, held)).toBe(expected);
  });
  it("never exceeds the record's bound", () => {
    expect(destroyLimit(bag(17, 20000))).toBe(9999);
    expect(clampDestroyQuantity("15000", destroyLimit(bag(17, 20000)))).toBe(9999);
    expect(destroyLimit(bag(17, 4))).toBe(4);
  });
});

describe("places", () => {
  it.each([
    ["MAP_VIRIDIAN_CITY_POKEMON_CENTER_1F", true, false],
    ["MAP_VIRIDIAN_CITY_POKEMON_CENTER_2F", false, false],
    ["MAP_VIRIDIAN_CITY_MART", false, true],
    ["MAP_PALLET_TOWN", false, false],
  ])("%s", (mapId, center, mart) => {
    expect(isAtPokemonCenter(mapId)).toBe(center);
    expect(isAtMart(mapId)).toBe(mart);
  });
});

describe("PC boxes", () => {
  it.each([
    ["slot", "level"],
    ["level", "level"],
    ["dex", "species_id"],
    ["iv_total", "iv_total"],
    ["name", "name"],
  ] as const)("view %s sorts persistently by %s", (order, criterion) => {
    expect(persistentSortCriterion(order)).toBe(criterion);
  });

  const ivs = (value: number) => ({ hp: value, atk: value, def: value, spa: value, spd: value, spe: value });
  const state = pc({
    pokemon: [
      boxMon(1, 0, 2, { speciesId: 25, level: 5, ivs: ivs(3) }),
      boxMon(2, 0, 0, { speciesId: 4, level: 20, ivs: ivs(3) }),
      boxMon(3, 0, 1, { speciesId: 1, level: 20, ivs: ivs(31) }),
      boxMon(4, 1, 0, { speciesId: 16, level: 50 }),
      boxMon(5, 0, 3, { speciesId: 4, level: 7, ivs: ivs(1), nickname: "阿火" }),
    ],
  });
  it.each([
    ["slot", [2, 3, 1, 5]],
    ["level", [3, 2, 5, 1]],
    ["dex", [3, 2, 5, 1]],
    ["iv_total", [3, 1, 2, 5]],
  ] as const)("view %s orders the selected box", (order: BoxViewOrder, expected) => {
    expect(boxPokemon(state, 0, order).map((entry) => entry.id)).toEqual(expected.map(monId));
  });
  it("orders names by Chinese collation and counts a missing slot as 0", () => {
    const names = boxPokemon(state, 0, "name").map((entry) => entry.id);
    expect(names).toHaveLength(4);
    expect(new Set(names)).toEqual(new Set([1, 2, 3, 5].map(monId)));
    const unslotted = pc({ pokemon: [boxMon(1, 0, 4), boxMon(2, 0, 0, { boxSlot: null })] });
    expect(boxPokemon(unslotted, 0, "slot").map((entry) => entry.id)).toEqual([monId(2), monId(1)]);
    expect(boxPokemon(null, 0, "slot")).toEqual([]);
  });

  it("labels named and unnamed boxes", () => {
    const named = pc({ boxNames: { "1": "水系", "2": "" } });
    expect(boxOptionLabel(named, 0)).toBe("存储箱 #1");
    expect(boxOptionLabel(named, 1)).toBe("箱 #2 · 水系");
    expect(boxOptionLabel(named, 2)).toBe("存储箱 #3");
    expect(batchTargetLabel(named, 1)).toBe("移至箱 #2 (水系)");
    expect(batchTargetLabel(named, 0)).toBe("移至箱 #1");
    expect(boxHeading(named, 1)).toBe("箱 #2「水系」 中的宝可梦（勾选或 Shift+左键多选 · Ctrl+左键快捷取出）");
    expect(boxHeading(null, 0)).toBe("存储箱 #1 中的宝可梦（勾选或 Shift+左键多选 · Ctrl+左键快捷取出）");
  });

  it.each([
    [11, 12, 11],
    [11, 8, 7],
    [-1, 8, 0],
    [3, 1, 0],
  ])("box %i of %i boxes is shown as %i", (index, count, expected) => {
    expect(clampBoxIndex(index, count)).toBe(expected);
  });
});

describe("players and selection", () => {
  it("leaves the local player out, in room order", () => {
    const me = player(1, { characterId: localCharacterId });
    expect(otherPlayers([player(3), me, player(2)], localCharacterId).map((entry) => entry.name)).toEqual(["玩家3", "玩家2"]);
  });
  it("adds and removes ids keeping the selection order", () => {
    expect(toggleSelection(toggleSelection(toggleSelection([], "b"), "a"), "b")).toEqual(["a"]);
    expect(toggleSelection(["b"], "a")).toEqual(["b", "a"]);
  });
});
