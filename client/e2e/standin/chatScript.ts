import { ChatMessage } from "../../src/contract";
import type { StandinRealtime } from "./realtime";

/** The members a test sets on a pushed message; the rest come from another player on the recipient's map. */
export type PushedChat = Partial<Omit<ChatMessage, "content">> & Pick<ChatMessage, "content">;

const otherPlayer = { senderCharacterId: "5c2d7e1f-8a3b-4c6d-9e0f-1a2b3c4d5e6f", senderName: "小茂" } as const;
let nextChatId = 1;

/**
 * Sends `chat_message` to a character in the world as if another player had said it.
 * The message is checked against its record first, so a test cannot push what the
 * server never would. Answers the message sent.
 */
export function pushChatFromOtherPlayer(realtime: StandinRealtime, toCharacterId: string, chat: PushedChat): ChatMessage {
  const recipient = realtime.character(toCharacterId);
  if (recipient === undefined) throw new Error(`no character ${toCharacterId}`);
  const message = ChatMessage.parse({
    id: `standin-chat-${nextChatId++}`,
    channel: "global",
    ...otherPlayer,
    senderRole: "player",
    mapId: recipient.mapId,
    channelId: 1,
    sentAtEpochMs: Date.now(),
    ...chat,
  });
  realtime.sendToCharacter(toCharacterId, "chat_message", message);
  return message;
}
