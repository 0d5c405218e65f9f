// Where the lead Pokemon's follower stands after a step. Only species 1-493
// have follower sheets; the others show only as the lead's HUD badge.
import type { StepDirection } from "./movement";

const lastFollowerSpeciesId = 493;

export interface FollowerPlacement {
  visible: boolean;
  x: number;
  y: number;
  facing: StepDirection;
}

export function hasFollowerSprite(speciesId: unknown): boolean {
  return Number.isInteger(speciesId) && (speciesId as number) >= 1 && (speciesId as number) <= lastFollowerSpeciesId;
}

export function computeFollowerPlacement(
  leadSpeciesId: unknown,
  prevPlayerX: number,
  prevPlayerY: number,
  nextPlayerX: number,
  nextPlayerY: number,
  moveDirection: StepDirection,
): FollowerPlacement {
  return hasFollowerSprite(leadSpeciesId)
    ? { visible: true, x: prevPlayerX, y: prevPlayerY, facing: moveDirection }
    : { visible: false, x: nextPlayerX, y: nextPlayerY, facing: moveDirection };
}
