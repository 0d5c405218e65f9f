// Which feed items a chat tab lists, which channel it sends on, and how a line is labelled.
import {
  type ChatChannelId,
  chatChannelTable,
  type ChatTab,
  defaultChatTabs,
  normalizeChatChannel,
} from "../../contract";
import type { FeedItem } from "../shell/feed";

export const defaultTabId = "global";

function builtinTab(tabId: string) {
  return defaultChatTabs.find((tab) => tab.id === tabId);
}

export function channelRow(channelIdText: string) {
  return chatChannelTable.find((row) => row.id === channelIdText);
}

/** The channels the active tab shows: a custom tab's, else a built-in tab's, else the global tab's. */
export function visibleChannelsOf(activeTabId: string, customTabs: readonly ChatTab[]): ReadonlySet<string> {
  const custom = customTabs.find((tab) => tab.id === activeTabId);
  if (custom) return new Set(custom.channels);
  const builtin = builtinTab(activeTabId) ?? builtinTab(defaultTabId);
  return new Set(builtin?.visibleChannels ?? []);
}

/** GM results are listed under every tab; chat lines when their resolved channel is shown. */
export function isFeedItemListed(item: FeedItem, channels: ReadonlySet<string>): boolean {
  return item.kind === "gm_result" || channels.has(normalizeChatChannel(item.chat.channel));
}

export function listedFeedItems(items: readonly FeedItem[], activeTabId: string, customTabs: readonly ChatTab[]) {
  const channels = visibleChannelsOf(activeTabId, customTabs);
  return items.filter((item) => isFeedItemListed(item, channels));
}

/** The send channel a built-in tab selects. */
export function builtinTabSendChannel(tabId: string): ChatChannelId | undefined {
  return builtinTab(tabId)?.defaultSendChannel;
}

/** A custom tab sends on its first channel a player may send on; none leaves the channel as it is. */
export function customTabSendChannel(tab: ChatTab): ChatChannelId | undefined {
  return tab.channels.find((channel) => channelRow(channel)?.sendableByPlayer === true);
}

export interface ChannelOption {
  readonly id: ChatChannelId;
  readonly label: string;
  readonly disabled: boolean;
}

/** The send form's channel options, with the deferred and read-only suffixes. */
export function channelOptions(isGm: boolean): ChannelOption[] {
  return chatChannelTable.map((row) => {
    if (row.deferredPhaseLabel !== null) {
      return { id: row.id, label: `${row.labelZh}（${row.deferredPhaseLabel}置灰）`, disabled: true };
    }
    if (row.id === "system_announce") return { id: row.id, label: row.labelZh, disabled: !isGm };
    if (!row.sendableByPlayer) return { id: row.id, label: `${row.labelZh}（只读）`, disabled: true };
    return { id: row.id, label: row.labelZh, disabled: false };
  });
}

function twoDigits(value: number): string {
  return String(value).padStart(2, "0");
}

/** Hours and minutes of a send time in local 24-hour time. */
export function formatChatTime(epochMs: number): string {
  const time = new Date(epochMs);
  return `${twoDigits(time.getHours())}:${twoDigits(time.getMinutes())}`;
}

/** The ping keywords: trimmed, lower-cased, empty ones dropped. */
export function pingKeywordsOf(keywords: readonly string[]): string[] {
  return keywords.map((keyword) => keyword.trim().toLowerCase()).filter((keyword) => keyword !== "");
}

export function containsPingKeyword(content: string, keywords: readonly string[]): boolean {
  if (keywords.length === 0) return false;
  const folded = content.toLowerCase();
  return keywords.some((keyword) => folded.includes(keyword));
}

/** Whether the newest feed item should play the ping cue. */
export function shouldPing(
  item: FeedItem | undefined,
  lastPingedKey: string | undefined,
  keywords: readonly string[],
  localCharacterId: string,
): item is FeedItem & { readonly kind: "chat" } {
  if (item === undefined || item.kind !== "chat") return false;
  if (item.key === lastPingedKey) return false;
  if (localCharacterId !== "" && item.chat.senderCharacterId === localCharacterId) return false;
  return containsPingKeyword(item.chat.content, keywords);
}

/**
 * Whether the feed grew by appending after the item that was newest before: that item is
 * still there, or the feed was empty and holds one item now. A feed that is replaced (a
 * history) answers false.
 */
export function isFeedAppend(items: readonly FeedItem[], previousNewestKey: string | undefined): boolean {
  if (previousNewestKey === undefined) return items.length === 1;
  return items.some((item) => item.key === previousNewestKey);
}
