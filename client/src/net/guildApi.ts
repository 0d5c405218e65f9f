import {
  type AssignableGuildRole,
  CreateGuildRequest,
  GuildCreated,
  GuildDisbanded,
  type GuildInviteAction,
  GuildInviteResponded,
  GuildInviteSent,
  GuildLeaderTransferred,
  GuildLeft,
  GuildMemberKicked,
  GuildMotdUpdated,
  GuildOverview,
  GuildRoleUpdated,
  type InferInput,
  InviteToGuildRequest,
} from "../contract";
import { apiPath, authorizedCall } from "./gameApi";

export type CreateGuildBody = InferInput<typeof CreateGuildRequest>;
export type GuildInviteTarget = InferInput<typeof InviteToGuildRequest>;

function guildPath(characterId: string): string {
  return apiPath`/api/v1/characters/${characterId}/guild`;
}

export async function fetchGuildOverview(accessToken: string, characterId: string): Promise<GuildOverview> {
  return authorizedCall(accessToken, "GET", guildPath(characterId), GuildOverview);
}

export async function createGuild(accessToken: string, characterId: string, guild: CreateGuildBody): Promise<GuildCreated> {
  return authorizedCall(accessToken, "POST", guildPath(characterId), GuildCreated, guild);
}

export async function inviteToGuild(
  accessToken: string,
  characterId: string,
  target: GuildInviteTarget,
): Promise<GuildInviteSent> {
  return authorizedCall(accessToken, "POST", `${guildPath(characterId)}/invites`, GuildInviteSent, target);
}

export async function respondGuildInvite(
  accessToken: string,
  characterId: string,
  inviteId: string,
  action: GuildInviteAction,
): Promise<GuildInviteResponded> {
  return authorizedCall(
    accessToken,
    "POST",
    guildPath(characterId) + apiPath`/invites/${inviteId}/respond`,
    GuildInviteResponded,
    { action },
  );
}

export async function updateGuildMotd(
  accessToken: string,
  characterId: string,
  motto: string,
): Promise<GuildMotdUpdated> {
  return authorizedCall(accessToken, "PATCH", `${guildPath(characterId)}/motd`, GuildMotdUpdated, { motto });
}

export async function setGuildMemberRole(
  accessToken: string,
  characterId: string,
  memberCharacterId: string,
  role: AssignableGuildRole,
): Promise<GuildRoleUpdated> {
  return authorizedCall(
    accessToken,
    "PATCH",
    guildPath(characterId) + apiPath`/members/${memberCharacterId}/role`,
    GuildRoleUpdated,
    { role },
  );
}

export async function transferGuildLeader(
  accessToken: string,
  characterId: string,
  targetCharacterId: string,
): Promise<GuildLeaderTransferred> {
  return authorizedCall(accessToken, "POST", `${guildPath(characterId)}/transfer-leader`, GuildLeaderTransferred, {
    targetCharacterId,
  });
}

export async function kickGuildMember(
  accessToken: string,
  characterId: string,
  memberCharacterId: string,
): Promise<GuildMemberKicked> {
  return authorizedCall(
    accessToken,
    "DELETE",
    guildPath(characterId) + apiPath`/members/${memberCharacterId}`,
    GuildMemberKicked,
  );
}

export async function leaveGuild(accessToken: string, characterId: string): Promise<GuildLeft> {
  return authorizedCall(accessToken, "POST", `${guildPath(characterId)}/leave`, GuildLeft);
}

export async function disbandGuild(accessToken: string, characterId: string): Promise<GuildDisbanded> {
  return authorizedCall(accessToken, "DELETE", guildPath(characterId), GuildDisbanded);
}
