// The chat feed the HUD shows: chat messages and GM command results, newest last.
import type { ChatMessage, GmCommandResult } from "../../contract";

export type FeedItem =
  | { readonly key: string; readonly kind: "chat"; readonly chat: ChatMessage; readonly timestampMs: number }
  | { readonly key: string; readonly kind: "gm_result"; readonly gm: GmCommandResult; readonly timestampMs: number };

export const maxFeedItems = 80;

function chatItem(message: ChatMessage): FeedItem {
  return { key: "chat-" + message.id, kind: "chat", chat: message, timestampMs: message.sentAtEpochMs };
}

/** The feed after a history: one item per message, in order. */
export function feedFromHistory(messages: readonly ChatMessage[]): FeedItem[] {
  return messages.map(chatItem);
}

function keepLast(items: FeedItem[]): FeedItem[] {
  return items.length > maxFeedItems ? items.slice(items.length - maxFeedItems) : items;
}

/** Appends a chat message unless an item of the same key is already there; the last 80 stay. */
export function appendChatMessage(feed: readonly FeedItem[], message: ChatMessage): readonly FeedItem[] {
  const item = chatItem(message);
  if (feed.some((entry) => entry.key === item.key)) return feed;
  return keepLast([...feed, item]);
}

/** Appends a GM command result stamped `nowMs`; the last 80 stay. */
export function appendGmResult(feed: readonly FeedItem[], result: GmCommandResult, nowMs: number): readonly FeedItem[] {
  const key = "gm-" + (result.auditId ?? String(nowMs)) + "-" + feed.length;
  return keepLast([...feed, { key, kind: "gm_result", gm: result, timestampMs: nowMs }]);
}
