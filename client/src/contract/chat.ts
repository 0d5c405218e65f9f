import { z } from "zod";
import { channelId } from "./common";
import { AccountRole, ChatChannel, ChatChannelOrAlias, MapId } from "./enums";
import { codePointText, defineRecord, type Infer, nonNegativeInt, text, textLength, uuid } from "./validation";

/** A tab of the chat panel and the channels it shows. */
export const ChatTab = defineRecord(
  "ChatTab",
  z.object({
    id: textLength(1, 32),
    // Counted in code points, as the tab-name editor counts them.
    name: codePointText(1, 16),
    channels: z.array(ChatChannel.schema).min(1).max(ChatChannel.values.length),
  }),
);
export type ChatTab = Infer<typeof ChatTab>;

export const ChatMessage = defineRecord(
  "ChatMessage",
  z.object({
    id: textLength(1),
    // Aliases are kept as received; readers resolve them.
    channel: ChatChannelOrAlias.schema,
    senderCharacterId: text().nullable(),
    senderName: textLength(1, 32),
    senderRole: AccountRole.schema,
    targetCharacterId: text().nullish(),
    targetName: textLength(1, 32).nullish(),
    guildId: text().nullish(),
    guildTag: textLength(1, 8).nullish(),
    isDndAutoReply: z.boolean().optional(),
    mapId: MapId.schema,
    channelId: channelId(),
    content: textLength(1, 256),
    sentAtEpochMs: nonNegativeInt(),
  }),
);
export type ChatMessage = Infer<typeof ChatMessage>;

/** Payload of `chat_history`: the recent messages of the world room. */
export const ChatHistory = defineRecord(
  "ChatHistory",
  z.object({ messages: z.array(ChatMessage.schema) }),
);
export type ChatHistory = Infer<typeof ChatHistory>;

export const GmCommandResult = defineRecord(
  "GmCommandResult",
  z.object({
    ok: z.boolean(),
    verb: text(),
    code: text(),
    message: text(),
    auditId: uuid().optional(),
  }),
);
export type GmCommandResult = Infer<typeof GmCommandResult>;
