// What the A button does where the player stands.
import type { MapBundle } from "../../contract";

export type ContextAction =
  | { kind: "oak_starter" }
  | { kind: "npc"; localIndex: number }
  | { kind: "pc" }
  | { kind: "none" };

export const professorLabMapId = "MAP_PALLET_TOWN_PROFESSOR_OAKS_LAB";
const npcReach = 2;
const pcReach = 3;

function manhattan(ax: number, ay: number, bx: number, by: number): number {
  return Math.abs(ax - bx) + Math.abs(ay - by);
}

/** The professor's lab always offers the starter; else the nearest NPC within two tiles; else a PC within three in a centre. */
export function chooseContextAction(bundle: MapBundle, x: number, y: number): ContextAction {
  if (bundle.mapId === professorLabMapId) return { kind: "oak_starter" };
  let nearest: { localIndex: number; distance: number } | null = null;
  for (const npc of bundle.npcs) {
    const distance = manhattan(npc.x, npc.y, x, y);
    if (distance <= npcReach && (nearest === null || distance < nearest.distance)) nearest = { localIndex: npc.localIndex, distance };
  }
  if (nearest !== null) return { kind: "npc", localIndex: nearest.localIndex };
  if (bundle.mapId.endsWith("_POKEMON_CENTER_1F")) {
    for (let i = 0; i < bundle.tileKindGrid.length; i += 1) {
      if (bundle.tileKindGrid[i] !== "pc") continue;
      if (manhattan(i % bundle.width, Math.floor(i / bundle.width), x, y) <= pcReach) return { kind: "pc" };
    }
  }
  return { kind: "none" };
}
