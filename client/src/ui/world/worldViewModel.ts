// Values the world view derives from the shell's state.
import type { CustomStringPack, RpgState } from "../../contract";
import { lookupLocalizedString } from "../../contract";
import { offlineDexData } from "../../contract/gameData";
import { hasFollowerSprite } from "../../map";
import type { ConnectionStatus, RoomPlayer } from "../../net";

export const connectionStatusLabels: Readonly<Record<ConnectionStatus, string>> = Object.freeze({
  connected: "在线",
  transferring: "切换地图中…",
  reconnecting: "断线重连中…",
  disconnected: "已断开",
});

export interface LeadInfo {
  /** 0 without a lead. */
  readonly speciesId: number;
  readonly shiny: boolean;
  /** The Chinese species name, "空队伍" without a lead. */
  readonly name: string;
  readonly hasFollowerSprite: boolean;
}

export function leadOf(localPlayer: RoomPlayer | null): LeadInfo {
  const speciesId = localPlayer?.leadSpeciesId ?? 0;
  return {
    speciesId,
    shiny: speciesId > 0 && (localPlayer?.leadIsShiny ?? false),
    name: speciesId > 0 ? lookupLocalizedString(offlineDexData, "species", speciesId, "zh-Hans") : "空队伍",
    hasFollowerSprite: hasFollowerSprite(speciesId),
  };
}

/** The party size out of six; 0 before any RPG state. */
export function partyCountLabel(rpgState: RpgState | null): string {
  return "随身队伍 " + (rpgState?.party.length ?? 0) + "/6";
}

/** The RPG state's gold, else the local player's. */
export function bagGold(rpgState: RpgState | null, localPlayer: RoomPlayer | null): number {
  return rpgState?.gold ?? localPlayer?.gold ?? 0;
}

export function isMartMap(mapId: string): boolean {
  return mapId.endsWith("_MART");
}

export function isPokemonCenterMap(mapId: string): boolean {
  return mapId.endsWith("_POKEMON_CENTER_1F");
}

/** A system message in Simplified Chinese, with the user's string pack. */
export function systemMessage(key: string, stringPack: CustomStringPack | null | undefined): string {
  return lookupLocalizedString(offlineDexData, "systemMessages", key, "zh-Hans", stringPack);
}

/** The number a field's text stands for: clamped to the range, the fallback when it is not a number. */
export function clampedFieldNumber(text: string, min: number, max: number, fallback: number): number {
  const trimmed = text.trim();
  const value = trimmed === "" ? Number.NaN : Number(trimmed);
  if (!Number.isFinite(value)) return fallback;
  return Math.min(max, Math.max(min, Math.trunc(value)));
}
