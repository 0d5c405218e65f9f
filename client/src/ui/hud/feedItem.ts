import type { ChatMessage, GmCommandResult } from "../../contract";

/** One line of the chat feed kept by the shell: a chat message or a GM command result. */
export interface FeedItem {
  readonly key: string;
  readonly kind: "chat" | "gm_result";
  readonly chat?: ChatMessage;
  readonly gm?: GmCommandResult;
  readonly timestampMs: number;
}
