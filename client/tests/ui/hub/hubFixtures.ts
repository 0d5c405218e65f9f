// Small hub states: Pokemon, bag entries, RPG and PC states, room players.
import { type BagItem, PcState, type PokemonInstance, PokemonInstance as PokemonRecord, RpgState } from "../../../src/contract";
import type { RoomPlayer } from "../../../src/net";

export function monId(n: number): string {
  return `11111111-1111-4111-8111-${String(n).padStart(12, "0")}`;
}

export const localCharacterId = "22222222-2222-4222-8222-000000000001";

const stats = { hp: 20, atk: 20, def: 20, spa: 20, spd: 20, spe: 20 };

export function mon(n: number, overrides: Partial<PokemonInstance> = {}): PokemonInstance {
  return PokemonRecord.parse({
    id: monId(n),
    speciesId: 4,
    nickname: null,
    level: 10,
    exp: 100,
    nextLevelExp: 200,
    nature: "adamant",
    abilityId: 66,
    gender: "male",
    isShiny: false,
    pokeballItemId: 4,
    currentHp: 30,
    maxHp: 30,
    statusCondition: null,
    stats,
    ivs: { hp: 10, atk: 10, def: 10, spa: 10, spd: 10, spe: 10 },
    evs: { hp: 0, atk: 0, def: 0, spa: 0, spd: 0, spe: 0 },
    moves: [{ moveId: 10, currentPp: 30, maxPp: 35 }],
    pendingLearnMoves: [],
    locationType: "party",
    partySlot: n,
    boxIndex: null,
    boxSlot: null,
    ...overrides,
  });
}

export function boxMon(n: number, boxIndex: number, boxSlot: number, overrides: Partial<PokemonInstance> = {}) {
  return mon(n, { locationType: "pc_box", partySlot: null, boxIndex, boxSlot, ...overrides });
}

export function bag(itemId: number, quantity: number, overrides: Partial<BagItem> = {}): BagItem {
  return { itemId, quantity, category: "items", sellUnitPrice: 0, destroyable: true, tradeable: true, ...overrides };
}

export function rpg(overrides: Partial<RpgState> = {}): RpgState {
  return RpgState.parse({
    characterId: localCharacterId,
    gold: 1234,
    repelStepsRemaining: 0,
    respawnMapId: "MAP_PALLET_TOWN",
    shinyCounter: { totalWildEncounters: 0, encountersSinceLastShiny: 0, totalShinyEncounters: 0 },
    badges: [],
    defeatedTrainers: [],
    hasStarter: true,
    followerPokemonId: null,
    followerEnabled: true,
    party: [mon(1), mon(2, { speciesId: 1 })],
    bag: [],
    hotbarSlots: [],
    currentMartItems: [],
    ...overrides,
  });
}

export function pc(overrides: Partial<PcState> = {}): PcState {
  return PcState.parse({ unlockedBoxes: 8, boxCapacity: 30, boxNames: {}, pokemon: [], ...overrides });
}

export function player(n: number, overrides: Partial<RoomPlayer> = {}): RoomPlayer {
  return {
    sessionId: `session-${n}`,
    characterId: `33333333-3333-4333-8333-${String(n).padStart(12, "0")}`,
    accountId: `acc-${n}`,
    name: `玩家${n}`,
    avatarPreset: "red_male",
    x: 3,
    y: 4,
    facing: "down",
    isRunning: false,
    stepSeq: 0,
    gold: 0,
    leadSpeciesId: 0,
    leadIsShiny: false,
    followerVisible: false,
    followerX: 0,
    followerY: 0,
    followerFacing: "down",
    battleMode: "none",
    battleRoomId: "",
    ...overrides,
  };
}
