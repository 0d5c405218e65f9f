// Where the character and follower sheets live, their texture keys and frame sizes.
import type { AvatarPreset } from "../../contract";

export const itemBallSlug = "poke_ball";

/** Sheet slugs come from the server; only these characters may reach an asset path. */
export function isSafeSheetSlug(slug: string): boolean {
  return /^[a-z0-9_]+$/.test(slug);
}

export function playerSheetSlug(avatarPreset: AvatarPreset): string {
  return avatarPreset === "leaf_female" ? "player_green" : "player_red";
}

export function trainerTextureKey(slug: string): string {
  return `npc:${slug}`;
}

export function trainerSheetPath(slug: string): string {
  return slug === itemBallSlug ? "icons/items/poke_ball.webp" : `sprites/overworld/kanto/${slug}.webp`;
}

/** The frame width of a trainer sheet: 16 on a multiple of 16; the whole width for the item ball. */
export function trainerFrameWidth(slug: string, imageWidth: number): number {
  if (slug === itemBallSlug) return imageWidth;
  if (imageWidth % 16 === 0) return Math.min(16, imageWidth);
  const frames = Math.max(1, Math.round(imageWidth / 16));
  return Math.min(imageWidth, Math.max(16, Math.floor(imageWidth / frames)));
}

function shininess(isShiny: boolean): string {
  return isShiny ? "shiny" : "normal";
}

export function followerTextureKey(speciesId: number, isShiny: boolean): string {
  return `follower:${speciesId}:${shininess(isShiny)}`;
}

export function followerSheetPath(speciesId: number, isShiny: boolean): string {
  return `sprites/follower/${speciesId}_${shininess(isShiny)}.webp`;
}

/** Follower frames are square, as tall as the sheet (or as wide, when narrower). */
export function followerFrameLayout(imageWidth: number, imageHeight: number): { frameSize: number; frameCount: number } {
  const frameSize = Math.max(1, Math.min(imageWidth, imageHeight));
  return { frameSize, frameCount: Math.max(1, Math.floor(imageWidth / frameSize)) };
}

export function mapTextureKeys(mapKey: string): { ground: string; canopy: string } {
  return { ground: `map-ground:${mapKey}`, canopy: `map-canopy:${mapKey}` };
}
