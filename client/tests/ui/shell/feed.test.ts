import { describe, expect, it } from "vitest";
import type { ChatMessage, GmCommandResult } from "../../../src/contract";
import { appendChatMessage, appendGmResult, type FeedItem, feedFromHistory, maxFeedItems } from "../../../src/ui/shell/feed";
import { chatMessage } from "../../contract/fixtures";

function message(id: string, sentAtEpochMs = 1000): ChatMessage {
  return { ...(chatMessage() as ChatMessage), id, sentAtEpochMs };
}

describe("the chat feed", () => {
  it("turns a history into one item per message, in order, stamped with the send time", () => {
    const feed = feedFromHistory([message("a", 5), message("b", 7)]);
    expect(feed.map((item) => [item.key, item.timestampMs])).toEqual([
      ["chat-a", 5],
      ["chat-b", 7],
    ]);
  });

  it("does not add a message twice and drops the oldest item at the 81st", () => {
    let feed: readonly FeedItem[] = feedFromHistory([message("dup")]);
    feed = appendChatMessage(feed, message("dup"));
    expect(feed).toHaveLength(1);
    for (let index = 1; index <= maxFeedItems; index += 1) feed = appendChatMessage(feed, message("m" + index));
    expect(feed).toHaveLength(maxFeedItems);
    expect(feed[0]?.key).toBe("chat-m1");
    expect(feed.at(-1)?.key).toBe("chat-m80");
  });

  it("keys a GM result by its audit id, else the time, and the feed's length", () => {
    const result = { ok: true, message: "已执行" } as GmCommandResult;
    const first = appendGmResult([], { ...result, auditId: "8d9e0f1a-2b3c-4d4e-af5a-6b7c8d9e0f1a" }, 42);
    const second = appendGmResult(first, result, 43);
    expect(second.map((item) => [item.key, item.kind, item.timestampMs])).toEqual([
      ["gm-8d9e0f1a-2b3c-4d4e-af5a-6b7c8d9e0f1a-0", "gm_result", 42],
      ["gm-43-1", "gm_result", 43],
    ]);
  });
});
