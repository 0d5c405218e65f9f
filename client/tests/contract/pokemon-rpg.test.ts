import { describe, expect, it } from "vitest";
import { BagItem, HotbarSlot, PcState, PokemonInstance, RpgState } from "../../src/contract";
import * as fx from "./fixtures";
import { expectValid, withMember, withoutMember } from "./support";

describe("PokemonInstance members that may be null or absent", () => {
  it.each<[string, unknown, boolean]>([
    ["heldItemId", undefined, true],
    ["heldItemId", null, true],
    ["heldItemId", 5, true],
    ["heldItemId", 0, false],
    ["particleEffect", undefined, true],
    ["particleEffect", "sparkle", true],
    ["metMapId", undefined, true],
    ["metMapId", null, false],
    ["friendship", 255, true],
    ["friendship", 256, false],
    ["metLevel", 0, false],
    ["nickname", undefined, false],
    ["nickname", "小火", true],
    ["partySlot", 7, false],
    ["boxSlot", 29, true],
    ["boxSlot", 30, false],
    ["speciesId", 650, false],
    ["level", 101, false],
    ["pendingLearnMoves", [0], false],
  ])("%s = %s -> %s", (member, value, ok) => {
    const input = value === undefined ? withoutMember(fx.pokemon(), [], member) : withMember(fx.pokemon(), [], member, value);
    expect(PokemonInstance.check(input).ok).toBe(ok);
  });
});

describe("defaults of the RPG and PC states", () => {
  it("fills the follower and hotbar defaults of RpgState", () => {
    let input = withoutMember(fx.rpgState(), [], "followerPokemonId");
    input = withoutMember(input, [], "followerEnabled");
    input = withoutMember(input, [], "hotbarSlots");
    const state = RpgState.parse(input);
    expect(state).toEqual({ ...fx.rpgState(), followerPokemonId: null, followerEnabled: true, hotbarSlots: [] });

    state.hotbarSlots.push(HotbarSlot.parse(fx.hotbarSlot()));
    expect(RpgState.parse(input).hotbarSlots).toEqual([]);
  });

  it("fills boxCapacity and boxNames of PcState with new values each time", () => {
    const input = withoutMember(withoutMember(fx.pcState(), [], "boxCapacity"), [], "boxNames");
    const first = PcState.parse(input);
    expect(first.boxCapacity).toBe(30);
    expect(first.boxNames).toEqual({});
    first.boxNames["0"] = "leaked";
    expect(PcState.parse(input).boxNames).toEqual({});
  });

  it.each<[string, unknown, boolean]>([
    ["unlockedBoxes", 32, true],
    ["unlockedBoxes", 33, false],
    ["unlockedBoxes", 0, false],
    ["boxNames", { "3": 7 }, false],
    ["boxNames", [], false],
  ])("PcState %s = %s -> %s", (member, value, ok) => {
    expect(PcState.check(withMember(fx.pcState(), [], member, value)).ok).toBe(ok);
  });

  it("fills destroyable and tradeable with true", () => {
    const item = expectValid(BagItem.check({ itemId: 1, quantity: 2, category: "items", sellUnitPrice: 100 }));
    expect(item).toEqual({ itemId: 1, quantity: 2, category: "items", sellUnitPrice: 100, destroyable: true, tradeable: true });
    expect(BagItem.check({ ...item, quantity: 0 }).ok).toBe(false);
  });
});
