import { z } from "zod";
import { channelId } from "./common";
import { GuildRole } from "./enums";
import {
  dateTime,
  defineEnum,
  defineRecord,
  type Infer,
  intAtLeast,
  intRange,
  nonNegativeInt,
  text,
  textLength,
  trimmedText,
  uuid,
} from "./validation";

export const guildRoleLabels: Readonly<Record<GuildRole, string>> = {
  leader: "会长",
  officer: "副会长",
  member: "成员",
};

export const FriendRequestDirection = defineEnum("FriendRequestDirection", ["incoming", "outgoing"]);
export type FriendRequestDirection = (typeof FriendRequestDirection.values)[number];

/** State of a friend request just sent. */
export const FriendRequestSendStatus = defineEnum("FriendRequestSendStatus", ["pending", "accepted"]);
export type FriendRequestSendStatus = (typeof FriendRequestSendStatus.values)[number];

export const FriendRequestAction = defineEnum("FriendRequestAction", ["accept", "decline", "cancel"]);
export type FriendRequestAction = (typeof FriendRequestAction.values)[number];

export const GuildInviteAction = defineEnum("GuildInviteAction", ["accept", "decline"]);
export type GuildInviteAction = (typeof GuildInviteAction.values)[number];

/** The roles a leader can give a member. */
export const AssignableGuildRole = defineEnum("AssignableGuildRole", ["officer", "member"]);
export type AssignableGuildRole = (typeof AssignableGuildRole.values)[number];

const characterName = () => textLength(1, 16);

// Where an online character is. Any map id is taken, also one this client does not
// know, so that one unfamiliar map does not void the whole overview.
const whereabouts = {
  mapId: textLength(1).nullable(),
  channelId: channelId().nullable(),
};

export const SocialPreferences = defineRecord(
  "SocialPreferences",
  z.object({
    autoRejectFriendRequests: z.boolean().default(false),
    autoRejectGuildInvites: z.boolean().default(false),
    autoRejectDuelRequests: z.boolean().default(false),
  }),
);
export type SocialPreferences = Infer<typeof SocialPreferences>;

export const FriendEntry = defineRecord(
  "FriendEntry",
  z.object({
    characterId: uuid(),
    characterName: characterName(),
    online: z.boolean(),
    ...whereabouts,
    sinceIso: dateTime(),
  }),
);
export type FriendEntry = Infer<typeof FriendEntry>;

export const FriendRequest = defineRecord(
  "FriendRequest",
  z.object({
    requestId: uuid(),
    characterId: uuid(),
    direction: FriendRequestDirection.schema,
    characterName: characterName(),
    createdAtIso: dateTime(),
  }),
);
export type FriendRequest = Infer<typeof FriendRequest>;

export const BlockEntry = defineRecord(
  "BlockEntry",
  z.object({
    blockedCharacterId: uuid(),
    blockedCharacterName: characterName(),
    reason: textLength(0, 120),
    createdAtIso: dateTime(),
  }),
);
export type BlockEntry = Infer<typeof BlockEntry>;

export const SocialOverview = defineRecord(
  "SocialOverview",
  z.object({
    characterId: uuid(),
    friends: z.array(FriendEntry.schema),
    incomingRequests: z.array(FriendRequest.schema),
    outgoingRequests: z.array(FriendRequest.schema),
    blocks: z.array(BlockEntry.schema),
    preferences: SocialPreferences.schema,
  }),
);
export type SocialOverview = Infer<typeof SocialOverview>;

export const GuildMember = defineRecord(
  "GuildMember",
  z.object({
    characterId: uuid(),
    characterName: characterName(),
    role: GuildRole.schema,
    online: z.boolean(),
    ...whereabouts,
    joinedAtIso: dateTime(),
  }),
);
export type GuildMember = Infer<typeof GuildMember>;

export const GuildInvite = defineRecord(
  "GuildInvite",
  z.object({
    inviteId: uuid(),
    guildId: uuid(),
    inviterCharacterId: uuid(),
    inviteeCharacterId: uuid(),
    guildName: textLength(2, 24),
    guildTag: textLength(2, 4),
    inviterCharacterName: characterName(),
    inviteeCharacterName: characterName(),
    expiresAtIso: dateTime(),
    createdAtIso: dateTime(),
  }),
);
export type GuildInvite = Infer<typeof GuildInvite>;

export const GuildInfo = defineRecord(
  "GuildInfo",
  z.object({
    id: uuid(),
    leaderCharacterId: uuid(),
    name: textLength(2, 24),
    tag: textLength(2, 4),
    motto: textLength(0, 200),
    maxMembers: intRange(2, 500),
    memberCount: intAtLeast(1),
    myRole: GuildRole.schema,
    createdAtIso: dateTime(),
    members: z.array(GuildMember.schema),
    outgoingInvites: z.array(GuildInvite.schema),
  }),
);
export type GuildInfo = Infer<typeof GuildInfo>;

export const GuildOverview = defineRecord(
  "GuildOverview",
  z.object({
    characterId: uuid(),
    guild: GuildInfo.schema.nullable(),
    incomingInvites: z.array(GuildInvite.schema),
    createCostGold: nonNegativeInt(),
  }),
);
export type GuildOverview = Infer<typeof GuildOverview>;

// ---- answers of the social and guild actions ----

export const SocialPreferencesResponse = defineRecord(
  "SocialPreferencesResponse",
  z.object({ preferences: SocialPreferences.schema }),
);
export type SocialPreferencesResponse = Infer<typeof SocialPreferencesResponse>;

export const FriendRequestSent = defineRecord(
  "FriendRequestSent",
  z.object({
    requestId: uuid(),
    status: FriendRequestSendStatus.schema,
    targetCharacterId: uuid(),
    targetCharacterName: text(),
  }),
);
export type FriendRequestSent = Infer<typeof FriendRequestSent>;

export const FriendRequestResponded = defineRecord(
  "FriendRequestResponded",
  z.object({ requestId: uuid(), action: FriendRequestAction.schema }),
);
export type FriendRequestResponded = Infer<typeof FriendRequestResponded>;

export const FriendRemoved = defineRecord("FriendRemoved", z.object({ removedCharacterId: uuid() }));
export type FriendRemoved = Infer<typeof FriendRemoved>;

export const CharacterBlocked = defineRecord(
  "CharacterBlocked",
  z.object({ blockedCharacterId: uuid(), blockedCharacterName: text(), reason: text() }),
);
export type CharacterBlocked = Infer<typeof CharacterBlocked>;

export const CharacterUnblocked = defineRecord("CharacterUnblocked", z.object({ unblockedCharacterId: uuid() }));
export type CharacterUnblocked = Infer<typeof CharacterUnblocked>;

export const GuildCreated = defineRecord(
  "GuildCreated",
  z.object({ guildId: uuid(), name: text(), tag: text(), remainingGold: nonNegativeInt() }),
);
export type GuildCreated = Infer<typeof GuildCreated>;

export const GuildInviteSent = defineRecord(
  "GuildInviteSent",
  z.object({
    inviteId: uuid(),
    guildId: uuid(),
    targetCharacterId: uuid(),
    targetCharacterName: text(),
    expiresAtIso: text(),
  }),
);
export type GuildInviteSent = Infer<typeof GuildInviteSent>;

export const GuildInviteResponded = defineRecord(
  "GuildInviteResponded",
  z.object({ inviteId: uuid(), guildId: uuid(), action: GuildInviteAction.schema }),
);
export type GuildInviteResponded = Infer<typeof GuildInviteResponded>;

export const GuildMotdUpdated = defineRecord("GuildMotdUpdated", z.object({ guildId: uuid(), motto: text() }));
export type GuildMotdUpdated = Infer<typeof GuildMotdUpdated>;

export const GuildRoleUpdated = defineRecord(
  "GuildRoleUpdated",
  z.object({ guildId: uuid(), targetCharacterId: uuid(), role: GuildRole.schema }),
);
export type GuildRoleUpdated = Infer<typeof GuildRoleUpdated>;

export const GuildLeaderTransferred = defineRecord(
  "GuildLeaderTransferred",
  z.object({ guildId: uuid(), newLeaderCharacterId: uuid() }),
);
export type GuildLeaderTransferred = Infer<typeof GuildLeaderTransferred>;

export const GuildMemberKicked = defineRecord(
  "GuildMemberKicked",
  z.object({ guildId: uuid(), kickedCharacterId: uuid() }),
);
export type GuildMemberKicked = Infer<typeof GuildMemberKicked>;

export const GuildLeft = defineRecord("GuildLeft", z.object({ leftGuildId: uuid() }));
export type GuildLeft = Infer<typeof GuildLeft>;

export const GuildDisbanded = defineRecord("GuildDisbanded", z.object({ disbandedGuildId: uuid() }));
export type GuildDisbanded = Infer<typeof GuildDisbanded>;

// ---- request bodies ----

/** A character named by id or by name; at least one of the two is required. */
const characterTarget = {
  targetCharacterId: uuid().optional(),
  targetCharacterName: trimmedText(1, 16).optional(),
};

function namesTarget(body: { targetCharacterId?: string | undefined; targetCharacterName?: string | undefined }): boolean {
  return body.targetCharacterId !== undefined || body.targetCharacterName !== undefined;
}

export const UpdateSocialPreferencesRequest = defineRecord(
  "UpdateSocialPreferencesRequest",
  z
    .object({
      autoRejectFriendRequests: z.boolean().optional(),
      autoRejectGuildInvites: z.boolean().optional(),
      autoRejectDuelRequests: z.boolean().optional(),
    })
    .refine((body) => Object.values(body).some((value) => value !== undefined), {
      message: "至少需要提供一项防打扰偏好设置",
    }),
);
export type UpdateSocialPreferencesRequest = Infer<typeof UpdateSocialPreferencesRequest>;

export const SendFriendRequestRequest = defineRecord(
  "SendFriendRequestRequest",
  z.object(characterTarget).refine(namesTarget, { message: "必须指定目标角色 ID 或角色名" }),
);
export type SendFriendRequestRequest = Infer<typeof SendFriendRequestRequest>;

export const RespondFriendRequestRequest = defineRecord(
  "RespondFriendRequestRequest",
  z.object({ action: FriendRequestAction.schema }),
);
export type RespondFriendRequestRequest = Infer<typeof RespondFriendRequestRequest>;

export const BlockCharacterRequest = defineRecord(
  "BlockCharacterRequest",
  z
    .object({ ...characterTarget, reason: trimmedText(0, 120).default("") })
    .refine(namesTarget, { message: "必须指定待拉黑的目标角色 ID 或角色名" }),
);
export type BlockCharacterRequest = Infer<typeof BlockCharacterRequest>;

export const CreateGuildRequest = defineRecord(
  "CreateGuildRequest",
  z.object({
    name: trimmedText(2, 24),
    tag: trimmedText(2, 4),
    motto: trimmedText(0, 200).default(""),
  }),
);
export type CreateGuildRequest = Infer<typeof CreateGuildRequest>;

export const InviteToGuildRequest = defineRecord(
  "InviteToGuildRequest",
  z.object(characterTarget).refine(namesTarget, { message: "必须指定被邀请角色 ID 或角色名" }),
);
export type InviteToGuildRequest = Infer<typeof InviteToGuildRequest>;

export const RespondGuildInviteRequest = defineRecord(
  "RespondGuildInviteRequest",
  z.object({ action: GuildInviteAction.schema }),
);
export type RespondGuildInviteRequest = Infer<typeof RespondGuildInviteRequest>;

export const SetGuildMemberRoleRequest = defineRecord(
  "SetGuildMemberRoleRequest",
  z.object({ role: AssignableGuildRole.schema }),
);
export type SetGuildMemberRoleRequest = Infer<typeof SetGuildMemberRoleRequest>;

export const TransferGuildLeaderRequest = defineRecord(
  "TransferGuildLeaderRequest",
  z.object({ targetCharacterId: uuid() }),
);
export type TransferGuildLeaderRequest = Infer<typeof TransferGuildLeaderRequest>;

export const UpdateGuildMotdRequest = defineRecord(
  "UpdateGuildMotdRequest",
  z.object({ motto: trimmedText(0, 200) }),
);
export type UpdateGuildMotdRequest = Infer<typeof UpdateGuildMotdRequest>;
