import { describe, expect, it } from "vitest";
import { BattleAction, BattleDamageEvent, BattleSettlement, BattleState } from "../../src/contract";
import * as fx from "./fixtures";
import { expectFirstIssue, expectValid, withMember, withoutMember } from "./support";

describe("BattleState", () => {
  it("fills canForfeit, minForfeitTurn and lastTurnDamageEvents", () => {
    let input = withoutMember(fx.battleState(), [], "canForfeit");
    input = withoutMember(input, [], "minForfeitTurn");
    input = withoutMember(input, [], "lastTurnDamageEvents");
    const state = BattleState.parse(input);
    expect(state).toEqual({ ...fx.battleState(), canForfeit: false, minForfeitTurn: 2, lastTurnDamageEvents: [] });
    state.lastTurnDamageEvents.push(BattleDamageEvent.parse(fx.battleState().lastTurnDamageEvents[0]));
    expect(BattleState.parse(input).lastTurnDamageEvents).toEqual([]);
  });

  it("leaves the optional lists absent", () => {
    let input = withoutMember(fx.battleState(), [], "ownParty");
    input = withoutMember(input, [], "usableBagItems");
    input = withoutMember(input, [], "battleHotbarSlots");
    const state = expectValid(BattleState.check(input));
    expect(Object.keys(state)).not.toContain("ownParty");
  });

  it.each<[string, readonly (string | number)[], string, unknown, boolean]>([
    ["request state outside its four", [], "requestState", "item", false],
    ["unknown phase", [], "phase", "paused", false],
    ["no active Pokémon on a side", [], "p2Active", null, true],
    ["hp percent above 100", ["p1Active"], "hpPercent", 100.5, false],
    ["damage delta of any sign", ["lastTurnDamageEvents", 0], "deltaPercent", 12.25, true],
    ["damage on the spectator side", ["lastTurnDamageEvents", 0], "side", "spectator", false],
    ["zero total count", [], "p1TotalCount", 0, false],
    ["turn deadline of zero", [], "turnDeadlineAtMs", 0, false],
    ["active summary without types", ["p1Active"], "types", undefined, true],
    ["move slot 5 in the party", ["ownParty", 0, "moves", 0], "slotIndex", 5, false],
  ])("%s", (_label, path, member, value, ok) => {
    const input = value === undefined ? withoutMember(fx.battleState(), path, member) : withMember(fx.battleState(), path, member, value);
    expect(BattleState.check(input).ok).toBe(ok);
  });

  it.each<[string, readonly (string | number)[], string, unknown, boolean]>([
    ["a tie without winner", [], "winnerRole", null, true],
    ["spectator as winner", [], "winnerRole", "spectator", false],
    ["no capture", [], "capturedPokemon", null, true],
    ["capture into the PC", ["capturedPokemon"], "locationType", "pc_box", true],
    ["reward item 0", [], "rewardItemAwarded", 0, false],
    ["respawn on an unknown map", [], "blackoutRespawnMapId", "MAP_LAVENDER_TOWN", false],
  ])("settlement: %s", (_label, path, member, value, ok) => {
    expect(BattleSettlement.check(withMember(fx.battleSettlement(), path, member, value)).ok).toBe(ok);
  });
});

describe("BattleAction", () => {
  it.each<[unknown, unknown]>([
    [{ actionType: "move", moveSlotIndex: 4 }, { actionType: "move", moveSlotIndex: 4 }],
    [{ actionType: "switch", partySlotIndex: 6 }, { actionType: "switch", partySlotIndex: 6 }],
    [{ actionType: "bag_item", itemId: 17 }, { actionType: "bag_item", itemId: 17 }],
    [
      { actionType: "hotbar_slot", slotIndex: 9, targetPartySlotIndex: 1 },
      { actionType: "hotbar_slot", slotIndex: 9, targetPartySlotIndex: 1 },
    ],
    [{ actionType: "run", moveSlotIndex: 2, note: "x" }, { actionType: "run" }],
    [{ actionType: "forfeit" }, { actionType: "forfeit" }],
  ])("accepts %j", (input, expected) => {
    expect(expectValid(BattleAction.check(input))).toEqual(expected);
  });

  it.each<[unknown, readonly (string | number)[]]>([
    [{ actionType: "move", moveSlotIndex: 5 }, ["moveSlotIndex"]],
    [{ actionType: "move" }, ["moveSlotIndex"]],
    [{ actionType: "switch", partySlotIndex: 0 }, ["partySlotIndex"]],
    [{ actionType: "bag_item", itemId: 17, targetPartySlotIndex: 7 }, ["targetPartySlotIndex"]],
    [{ actionType: "hotbar_slot", slotIndex: 10 }, ["slotIndex"]],
    [{ actionType: "catch" }, ["actionType"]],
    [{ moveSlotIndex: 1 }, ["actionType"]],
  ])("refuses %j", (input, path) => {
    expect(expectFirstIssue(BattleAction.check(input)).path).toEqual(path);
  });
});
