import type { BattleAction, BattleState } from "../../contract";

/**
 * The action a battle hotbar key sends, under the rules of a click on the slot:
 * only a player of a live battle whose turn awaits a choice, with the bag open
 * to them, on a filled battle slot; the target is the own active member.
 */
export function battleHotbarKeyAction(battle: BattleState, slotIndex: number): BattleAction | null {
  if (battle.phase !== "active" || battle.role === "spectator") return null;
  if (battle.requestState === "wait" || battle.requestState === "finished" || !battle.canUseBag) return null;
  const filled = (battle.battleHotbarSlots ?? []).some((slot) => slot.slotKind === "battle" && slot.slotIndex === slotIndex);
  if (!filled) return null;
  const target = (battle.ownParty ?? []).find((member) => member.active);
  return target === undefined
    ? { actionType: "hotbar_slot", slotIndex }
    : { actionType: "hotbar_slot", slotIndex, targetPartySlotIndex: target.partySlotIndex };
}
