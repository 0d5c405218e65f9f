import { useEffect, useRef } from "react";
import { audioManager } from "../../media";
import { shouldPing } from "./chatRules";
import type { FeedItem } from "./feedItem";

/**
 * Plays the ping cue when the newest feed item holds a keyword. Only the newest item is
 * looked at, each at most once; the newest item when the component is created counts as
 * seen, so history and a HUD shown again do not ping old lines.
 */
export function usePingCue(feedItems: readonly FeedItem[], keywords: readonly string[], localCharacterId: string): void {
  const lastPingedKey = useRef(feedItems.at(-1)?.key);
  useEffect(() => {
    const newest = feedItems.at(-1);
    if (!shouldPing(newest, lastPingedKey.current, keywords, localCharacterId)) return;
    lastPingedKey.current = newest.key;
    audioManager.playUiCue("ping");
  }, [feedItems, keywords, localCharacterId]);
}
