import type { Client } from "@colyseus/core";
import {
  type BagDestroyPayload,
  type MartTradePayload,
  type PartyReorderPayload,
  type PcBatchMovePayload,
  PcState,
  type PcRenameBoxPayload,
  type PcTransferPayload,
  type PokemonInstance,
  RpgState,
} from "../../src/contract";

/**
 * The RPG and PC state of characters a test gave one, and the stand-in's answers
 * to the hub's messages over them. A character without a state here gets the
 * room's default answers.
 */
export class StandinHub {
  /** How long the answers to reorder, destroy and buy wait (0: at once). */
  answerDelayMs = 0;
  private readonly rpgStates = new Map<string, RpgState>();
  private readonly pcStates = new Map<string, PcState>();

  constructor(private readonly sendTo: (characterId: string, type: string, payload: unknown) => void) {}

  /** Holds the character's RPG state (checked by its record) and pushes it when `push`. */
  setRpgState(characterId: string, state: unknown, push = true): RpgState {
    const parsed = RpgState.parse(state);
    this.rpgStates.set(characterId, parsed);
    if (push) this.sendTo(characterId, "rpg_state", parsed);
    return parsed;
  }

  /** Holds the character's PC state, sent on `pc_open`, and pushes it when `push`. */
  setPcState(characterId: string, state: unknown, push = false): PcState {
    const parsed = PcState.parse(state);
    this.pcStates.set(characterId, parsed);
    if (push) this.sendTo(characterId, "pc_state", parsed);
    return parsed;
  }

  rpgStateOf(characterId: string): RpgState | undefined {
    return this.rpgStates.get(characterId);
  }

  /** Answers a message whose payload passed its record; false leaves it to the room. */
  answer(client: Client, characterId: string, type: string, payload: unknown): boolean {
    const rpg = this.rpgStates.get(characterId);
    switch (type) {
      case "request_rpg_state":
        if (rpg === undefined) return false;
        client.send("rpg_state", rpg);
        return true;
      case "pc_open":
      case "pc_sort_boxes":
        client.send("pc_state", this.pcStateOf(characterId));
        return true;
      case "pc_rename_box": {
        const { boxIndex, name } = payload as PcRenameBoxPayload;
        const current = this.pcStateOf(characterId);
        client.send("pc_state", this.setPcState(characterId, { ...current, boxNames: { ...current.boxNames, [String(boxIndex)]: name } }));
        return true;
      }
      case "pc_transfer":
      case "pc_batch_move": {
        if (rpg === undefined) return false;
        const held = { rpg, pc: this.pcStateOf(characterId) };
        const moved = type === "pc_transfer" ? transfer(held, payload as PcTransferPayload) : batchMove(held, payload as PcBatchMovePayload);
        client.send("rpg_state", this.setRpgState(characterId, moved.rpg, false));
        client.send("pc_state", this.setPcState(characterId, moved.pc));
        return true;
      }
      case "party_reorder":
        return this.change(client, characterId, (state) => reorder(state, payload as PartyReorderPayload));
      case "bag_destroy":
        return this.change(client, characterId, (state) => destroy(state, payload as BagDestroyPayload));
      case "mart_buy":
        return this.change(client, characterId, (state) => buy(state, payload as MartTradePayload));
      default:
        return false;
    }
  }

  private pcStateOf(characterId: string): PcState {
    return this.pcStates.get(characterId) ?? PcState.parse({ unlockedBoxes: 8, pokemon: [] });
  }

  /** Applies a change to the held RPG state and sends the new one after the answer delay. */
  private change(client: Client, characterId: string, apply: (state: RpgState) => RpgState): boolean {
    const state = this.rpgStates.get(characterId);
    if (state === undefined) return false;
    const next = RpgState.parse(apply(state));
    this.rpgStates.set(characterId, next);
    const send = () => client.send("rpg_state", next);
    if (this.answerDelayMs > 0) setTimeout(send, this.answerDelayMs);
    else send();
    return true;
  }
}

function reorder(state: RpgState, { firstPokemonId, secondPokemonId }: PartyReorderPayload): RpgState {
  const party = [...state.party];
  const first = party.findIndex((mon) => mon.id === firstPokemonId);
  const second = party.findIndex((mon) => mon.id === secondPokemonId);
  if (first < 0 || second < 0) return state;
  [party[first], party[second]] = [party[second]!, party[first]!];
  return { ...state, party: party.map((mon, index) => ({ ...mon, partySlot: index + 1 })) };
}

function destroy(state: RpgState, { itemId, quantity }: BagDestroyPayload): RpgState {
  const bag = state.bag
    .map((item) => (item.itemId === itemId ? { ...item, quantity: item.quantity - Math.min(quantity, item.quantity) } : item))
    .filter((item) => item.quantity > 0);
  return { ...state, bag };
}

function buy(state: RpgState, { itemId, quantity }: MartTradePayload): RpgState {
  const held = state.bag.find((item) => item.itemId === itemId);
  const bag = held
    ? state.bag.map((item) => (item === held ? { ...item, quantity: item.quantity + quantity } : item))
    : [...state.bag, { itemId, quantity, category: "items" as const, sellUnitPrice: 0, destroyable: true, tradeable: true }];
  return { ...state, bag };
}

const partySize = 6;

interface Holdings {
  readonly rpg: RpgState;
  readonly pc: PcState;
}

function inParty(mon: PokemonInstance, slot: number): PokemonInstance {
  return { ...mon, locationType: "party", partySlot: slot, boxIndex: null, boxSlot: null };
}

function inBox(mon: PokemonInstance, boxIndex: number, boxSlot: number): PokemonInstance {
  return { ...mon, locationType: "pc_box", partySlot: null, boxIndex, boxSlot };
}

function numberParty(party: readonly PokemonInstance[]): PokemonInstance[] {
  return party.map((mon, index) => inParty(mon, index + 1));
}

/** The first free slot of the box, or undefined when it is full. */
function freeSlot(pc: PcState, boxIndex: number, taken: readonly PokemonInstance[] = pc.pokemon): number | undefined {
  const used = new Set(taken.filter((mon) => mon.boxIndex === boxIndex).map((mon) => mon.boxSlot ?? 0));
  for (let slot = 0; slot < pc.boxCapacity; slot += 1) if (!used.has(slot)) return slot;
  return undefined;
}

/** Deposits into the first box with room, withdraws to the end of the party, or swaps a member with a boxed one. */
function transfer({ rpg, pc }: Holdings, request: PcTransferPayload): Holdings {
  if (request.operation === "deposit_to_box") {
    const mon = rpg.party.find((entry) => entry.id === request.pokemonId);
    if (mon === undefined || rpg.party.length <= 1) return { rpg, pc };
    for (let box = 0; box < pc.unlockedBoxes; box += 1) {
      const slot = freeSlot(pc, box);
      if (slot === undefined) continue;
      return {
        rpg: { ...rpg, party: numberParty(rpg.party.filter((entry) => entry !== mon)) },
        pc: { ...pc, pokemon: [...pc.pokemon, inBox(mon, box, slot)] },
      };
    }
    return { rpg, pc };
  }
  if (request.operation === "withdraw_to_party") {
    const mon = pc.pokemon.find((entry) => entry.id === request.pokemonId);
    if (mon === undefined || rpg.party.length >= partySize) return { rpg, pc };
    return {
      rpg: { ...rpg, party: numberParty([...rpg.party, mon]) },
      pc: { ...pc, pokemon: pc.pokemon.filter((entry) => entry !== mon) },
    };
  }
  const member = rpg.party.find((entry) => entry.id === request.firstPokemonId);
  const boxed = pc.pokemon.find((entry) => entry.id === request.secondPokemonId);
  if (member === undefined || boxed === undefined) return { rpg, pc };
  return {
    rpg: { ...rpg, party: numberParty(rpg.party.map((entry) => (entry === member ? boxed : entry))) },
    pc: {
      ...pc,
      pokemon: pc.pokemon.map((entry) => (entry === boxed ? inBox(member, boxed.boxIndex ?? 0, boxed.boxSlot ?? 0) : entry)),
    },
  };
}

/** Moves the boxed Pokemon among the ids into the free slots of the target box, in order, while it has room. */
function batchMove({ rpg, pc }: Holdings, { pokemonIds, targetBoxIndex }: PcBatchMovePayload): Holdings {
  if (targetBoxIndex >= pc.unlockedBoxes) return { rpg, pc };
  let pokemon = [...pc.pokemon];
  for (const id of pokemonIds) {
    const mon = pokemon.find((entry) => entry.id === id);
    if (mon === undefined || mon.boxIndex === targetBoxIndex) continue;
    const slot = freeSlot(pc, targetBoxIndex, pokemon);
    if (slot === undefined) break;
    pokemon = pokemon.map((entry) => (entry === mon ? inBox(mon, targetBoxIndex, slot) : entry));
  }
  return { rpg, pc: { ...pc, pokemon } };
}
