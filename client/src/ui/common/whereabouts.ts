import { lookupMapDisplayName } from "../../contract/gameData";

/** Where an online character is: map name · channel; "离线" when offline. */
export function whereaboutsText(online: boolean, mapId: string | null, channelId: number | null): string {
  if (!online) return "离线";
  return `${lookupMapDisplayName(mapId)} · ${channelId ?? 1}线`;
}
