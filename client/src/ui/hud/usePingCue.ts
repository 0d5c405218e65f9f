import { useEffect, useRef } from "react";
import { audioManager } from "../../media";
import type { FeedItem } from "../shell/feed";
import { isFeedAppend, shouldPing } from "./chatRules";

/**
 * Plays the ping cue when the newest feed item holds a keyword. Only the newest item is
 * looked at, each at most once. Old lines never ping: the newest item when the component is
 * created counts as seen, and so does the newest item of a feed that was replaced (a
 * history) rather than appended to.
 */
export function usePingCue(feedItems: readonly FeedItem[], keywords: readonly string[], localCharacterId: string): void {
  const lastPingedKey = useRef(feedItems.at(-1)?.key);
  const newestKey = useRef(feedItems.at(-1)?.key);
  useEffect(() => {
    const newest = feedItems.at(-1);
    const previousNewestKey = newestKey.current;
    newestKey.current = newest?.key;
    if (newest !== undefined && newest.key !== previousNewestKey && !isFeedAppend(feedItems, previousNewestKey)) {
      lastPingedKey.current = newest.key;
      return;
    }
    if (!shouldPing(newest, lastPingedKey.current, keywords, localCharacterId)) return;
    lastPingedKey.current = newest.key;
    audioManager.playUiCue("ping");
  }, [feedItems, keywords, localCharacterId]);
}
