// Battle states for scripted battles and component tests: a small party and a wild foe.
import {
  type BattleActiveSummary,
  type BattleMoveOption,
  type BattlePartyMember,
  type BattleSettlement,
  BattleState,
} from "../../src/contract";

/** A state input before validation: the record's defaults may be left out. */
export type BattleStateInput = Omit<BattleState, "canForfeit" | "minForfeitTurn" | "lastTurnDamageEvents"> &
  Partial<Pick<BattleState, "canForfeit" | "minForfeitTurn" | "lastTurnDamageEvents">>;

export function moveOption(slotIndex: number, moveId: number, change: Partial<BattleMoveOption> = {}): BattleMoveOption {
  return { slotIndex, moveId, identifier: `move-${moveId}`, currentPp: 30, maxPp: 35, disabled: false, ...change };
}

export function partyMember(partySlotIndex: number, change: Partial<BattlePartyMember> = {}): BattlePartyMember {
  return {
    id: `mon-${partySlotIndex}`,
    partySlotIndex,
    speciesId: 25,
    nickname: null,
    level: 12,
    gender: "male",
    isShiny: false,
    fainted: false,
    active: false,
    currentHp: 30,
    maxHp: 35,
    hpPercent: 86,
    statusCondition: null,
    moves: [moveOption(1, 84), moveOption(2, 33)],
    ...change,
  };
}

export function activeSummary(change: Partial<BattleActiveSummary> = {}): BattleActiveSummary {
  return {
    speciesId: 16,
    displayName: "波波",
    types: ["Normal", "Flying"],
    level: 5,
    gender: "female",
    isShiny: false,
    fainted: false,
    hpPercent: 100,
    statusCondition: null,
    ...change,
  };
}

/** The own party of the fixtures: Pikachu active, Bulbasaur fainted, Charmander on the bench. */
export function sampleParty(): BattlePartyMember[] {
  return [
    partyMember(1, {
      active: true,
      moves: [moveOption(1, 84), moveOption(2, 33), moveOption(3, 45), moveOption(4, 55, { disabled: true, currentPp: 0 })],
    }),
    partyMember(2, { id: "mon-2", speciesId: 1, nickname: "种子", fainted: true, currentHp: 0, maxHp: 40, hpPercent: 0 }),
    partyMember(3, { id: "mon-3", speciesId: 4, currentHp: 20, maxHp: 39, hpPercent: 51, statusCondition: "brn" }),
  ];
}

export function settlement(change: Partial<BattleSettlement> = {}): BattleSettlement {
  return {
    outcome: "escaped",
    winnerRole: null,
    goldAwarded: 0,
    badgeAwarded: null,
    rewardItemAwarded: null,
    capturedPokemon: null,
    levelUps: [],
    evolutions: [],
    blackoutRespawnMapId: null,
    ...change,
  };
}

/** A wild battle on turn 1 waiting for a move; `change` replaces members. */
export function battleState(change: Partial<BattleStateInput> = {}): BattleState {
  const party = sampleParty();
  const input: BattleStateInput = {
    battleRoomId: "battle-fixture",
    kind: "wild",
    phase: "active",
    role: "p1",
    turn: 1,
    p1Name: "小赤",
    p2Name: "野生的波波",
    p1TotalCount: 3,
    p2TotalCount: 1,
    p1RemainingCount: 2,
    p2RemainingCount: 1,
    p1Active: activeSummary({ speciesId: 25, displayName: "皮卡丘", types: ["Electric"], level: 12, gender: "male", hpPercent: 86 }),
    p2Active: activeSummary(),
    requestState: "move",
    canEscape: true,
    canUseBag: true,
    ownParty: party,
    usableBagItems: [
      { itemId: 4, quantity: 5, category: "items", sellUnitPrice: 100, destroyable: true, tradeable: true },
      { itemId: 17, quantity: 3, category: "medicine", sellUnitPrice: 150, destroyable: true, tradeable: true },
      { itemId: 29, quantity: 1, category: "medicine", sellUnitPrice: 2000, destroyable: true, tradeable: true },
      { itemId: 57, quantity: 2, category: "battle_items", sellUnitPrice: 250, destroyable: true, tradeable: true },
    ],
    battleHotbarSlots: [{ slotKind: "battle", slotIndex: 1, itemId: 17, quantity: 3, category: "medicine" }],
    spectatorCount: 0,
    turnDeadlineAtMs: null,
    eventsLog: ["野生的波波出现了！", "去吧，皮卡丘！"],
    settlement: null,
    ...change,
  };
  return BattleState.parse(input);
}
