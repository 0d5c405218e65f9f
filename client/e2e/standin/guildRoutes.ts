import {
  type CharacterSummary,
  CreateGuildRequest,
  GuildCreated,
  GuildDisbanded,
  GuildInviteResponded,
  GuildInviteSent,
  GuildLeaderTransferred,
  GuildLeft,
  GuildMemberKicked,
  GuildMotdUpdated,
  GuildOverview,
  type GuildRole,
  GuildRoleUpdated,
  InviteToGuildRequest,
  RespondGuildInviteRequest,
  SetGuildMemberRoleRequest,
  TransferGuildLeaderRequest,
  UpdateGuildMotdRequest,
} from "../../src/contract";
import { presenceOf } from "./presence";
import { refuse } from "./refusal";
import type { StandinRooms } from "./rooms";
import { ok, ownCharacter, type RouteDef, type SignedInContext, signedInRoute, targetCharacter } from "./routeTable";
import type { GuildInviteRow, GuildRow, StandinStore } from "./store";

const guildPath = "/api/v1/characters/:characterId/guild";
const maxGuildMembers = 50;
const inviteLifetimeMs = 24 * 3600 * 1000;

function nameOf(store: StandinStore, characterId: string): string {
  return store.characters.get(characterId)?.name ?? "";
}

function inviteView(store: StandinStore, invite: GuildInviteRow) {
  const guild = store.guilds.get(invite.guildId);
  return {
    inviteId: invite.inviteId,
    guildId: invite.guildId,
    inviterCharacterId: invite.inviterId,
    inviteeCharacterId: invite.inviteeId,
    guildName: guild?.name ?? "",
    guildTag: guild?.tag ?? "",
    inviterCharacterName: nameOf(store, invite.inviterId),
    inviteeCharacterName: nameOf(store, invite.inviteeId),
    expiresAtIso: invite.expiresAtIso,
    createdAtIso: invite.createdAtIso,
  };
}

function guildInfo(store: StandinStore, rooms: StandinRooms, guild: GuildRow, characterId: string) {
  return {
    id: guild.id,
    leaderCharacterId: guild.leaderId,
    name: guild.name,
    tag: guild.tag,
    motto: guild.motto,
    maxMembers: guild.maxMembers,
    memberCount: guild.members.size,
    myRole: guild.members.get(characterId)?.role ?? "member",
    createdAtIso: guild.createdAtIso,
    members: [...guild.members.entries()].map(([memberId, member]) => ({
      characterId: memberId,
      characterName: nameOf(store, memberId),
      role: member.role,
      ...presenceOf(rooms, memberId),
      joinedAtIso: member.joinedAtIso,
    })),
    outgoingInvites: [...store.guildInvites.values()]
      .filter((invite) => invite.guildId === guild.id)
      .map((invite) => inviteView(store, invite)),
  };
}

interface Membership {
  readonly self: CharacterSummary;
  readonly guild: GuildRow;
  readonly role: GuildRole;
}

/** The signed-in character's guild, refusing when it has none or its role is not among `roles`. */
function membership(context: SignedInContext<unknown>, roles: readonly GuildRole[]): Membership {
  const self = ownCharacter(context);
  const guild = context.store.guildOf(self.id);
  if (guild === undefined) refuse(404, "NOT_IN_GUILD", "你尚未加入公会");
  const role = guild.members.get(self.id)?.role ?? "member";
  if (!roles.includes(role)) refuse(403, "GUILD_PERMISSION_DENIED", "公会权限不足");
  return { self, guild, role };
}

const anyRole: readonly GuildRole[] = ["leader", "officer", "member"];
const managers: readonly GuildRole[] = ["leader", "officer"];
const leaderOnly: readonly GuildRole[] = ["leader"];

function memberOf(guild: GuildRow, characterId: string) {
  const member = guild.members.get(characterId);
  if (member === undefined) refuse(404, "GUILD_MEMBER_NOT_FOUND", "该角色不是本公会成员");
  return member;
}

export const guildRoutes: readonly RouteDef[] = [
  signedInRoute({ id: "fetchGuildOverview", method: "GET", path: guildPath, answer: GuildOverview }, (context) => {
    const { store } = context;
    const self = ownCharacter(context);
    const guild = store.guildOf(self.id);
    return ok({
      characterId: self.id,
      guild: guild === undefined ? null : guildInfo(store, context.rooms, guild, self.id),
      incomingInvites: [...store.guildInvites.values()]
        .filter((invite) => invite.inviteeId === self.id)
        .map((invite) => inviteView(store, invite)),
      createCostGold: store.guildCreateCostGold,
    });
  }),
  signedInRoute(
    { id: "createGuild", method: "POST", path: guildPath, request: CreateGuildRequest, answer: GuildCreated },
    (context) => {
      const { store, body } = context;
      const self = ownCharacter(context);
      if (store.guildOf(self.id) !== undefined) refuse(409, "ALREADY_IN_GUILD", "你已加入公会");
      const guilds = [...store.guilds.values()];
      if (guilds.some((guild) => guild.name.toLowerCase() === body.name.toLowerCase())) {
        refuse(409, "GUILD_NAME_TAKEN", "公会名称已被占用");
      }
      if (guilds.some((guild) => guild.tag.toLowerCase() === body.tag.toLowerCase())) {
        refuse(409, "GUILD_TAG_TAKEN", "公会标签已被占用");
      }
      if (self.gold < store.guildCreateCostGold) refuse(400, "INSUFFICIENT_GOLD", "金币不足，无法创建公会");
      self.gold -= store.guildCreateCostGold;
      const now = store.nowIso();
      const guild: GuildRow = {
        id: store.newId(),
        name: body.name,
        tag: body.tag,
        motto: body.motto,
        leaderId: self.id,
        maxMembers: maxGuildMembers,
        createdAtIso: now,
        members: new Map([[self.id, { role: "leader", joinedAtIso: now }]]),
      };
      store.guilds.set(guild.id, guild);
      return ok({ guildId: guild.id, name: guild.name, tag: guild.tag, remainingGold: self.gold });
    },
  ),
  signedInRoute(
    {
      id: "inviteToGuild",
      method: "POST",
      path: `${guildPath}/invites`,
      request: InviteToGuildRequest,
      answer: GuildInviteSent,
    },
    (context) => {
      const { store } = context;
      const { self, guild } = membership(context, managers);
      const target = targetCharacter(store, context.body, self);
      if (store.guildOf(target.id) !== undefined) refuse(409, "TARGET_IN_GUILD", "对方已加入公会");
      if (store.preferencesOf(target.id).autoRejectGuildInvites) {
        refuse(403, "GUILD_INVITE_AUTO_REJECTED", "对方已开启自动拒绝公会邀请");
      }
      const pending = [...store.guildInvites.values()];
      if (pending.some((invite) => invite.guildId === guild.id && invite.inviteeId === target.id)) {
        refuse(409, "GUILD_INVITE_PENDING", "已向对方发送过邀请");
      }
      const now = store.now();
      const invite: GuildInviteRow = {
        inviteId: store.newId(),
        guildId: guild.id,
        inviterId: self.id,
        inviteeId: target.id,
        createdAtIso: now.toISOString(),
        expiresAtIso: new Date(now.getTime() + inviteLifetimeMs).toISOString(),
      };
      store.guildInvites.set(invite.inviteId, invite);
      return ok({
        inviteId: invite.inviteId,
        guildId: guild.id,
        targetCharacterId: target.id,
        targetCharacterName: target.name,
        expiresAtIso: invite.expiresAtIso,
      });
    },
  ),
  signedInRoute(
    {
      id: "respondGuildInvite",
      method: "POST",
      path: `${guildPath}/invites/:inviteId/respond`,
      request: RespondGuildInviteRequest,
      answer: GuildInviteResponded,
    },
    (context) => {
      const { store, body } = context;
      const self = ownCharacter(context);
      const invite = store.guildInvites.get(context.params.inviteId ?? "");
      if (invite === undefined || invite.inviteeId !== self.id) {
        refuse(404, "GUILD_INVITE_NOT_FOUND", "公会邀请不存在或已失效");
      }
      const guild = store.guilds.get(invite.guildId);
      if (body.action === "accept") {
        if (guild === undefined) refuse(404, "GUILD_NOT_FOUND", "公会已解散");
        if (store.guildOf(self.id) !== undefined) refuse(409, "ALREADY_IN_GUILD", "你已加入公会");
        if (guild.members.size >= guild.maxMembers) refuse(409, "GUILD_FULL", "公会人数已满");
        guild.members.set(self.id, { role: "member", joinedAtIso: store.nowIso() });
      }
      store.guildInvites.delete(invite.inviteId);
      return ok({ inviteId: invite.inviteId, guildId: invite.guildId, action: body.action });
    },
  ),
  signedInRoute(
    {
      id: "updateGuildMotd",
      method: "PATCH",
      path: `${guildPath}/motd`,
      request: UpdateGuildMotdRequest,
      answer: GuildMotdUpdated,
    },
    (context) => {
      const { guild } = membership(context, managers);
      guild.motto = context.body.motto;
      return ok({ guildId: guild.id, motto: guild.motto });
    },
  ),
  signedInRoute(
    {
      id: "setGuildMemberRole",
      method: "PATCH",
      path: `${guildPath}/members/:memberCharacterId/role`,
      request: SetGuildMemberRoleRequest,
      answer: GuildRoleUpdated,
    },
    (context) => {
      const { self, guild } = membership(context, leaderOnly);
      const targetId = context.params.memberCharacterId ?? "";
      const member = memberOf(guild, targetId);
      if (targetId === self.id) refuse(400, "CANNOT_TARGET_SELF", "不能修改自己的职位");
      member.role = context.body.role;
      return ok({ guildId: guild.id, targetCharacterId: targetId, role: member.role });
    },
  ),
  signedInRoute(
    {
      id: "transferGuildLeader",
      method: "POST",
      path: `${guildPath}/transfer-leader`,
      request: TransferGuildLeaderRequest,
      answer: GuildLeaderTransferred,
    },
    (context) => {
      const { self, guild } = membership(context, leaderOnly);
      const targetId = context.body.targetCharacterId;
      if (targetId === self.id) refuse(400, "CANNOT_TARGET_SELF", "你已是会长");
      memberOf(guild, targetId).role = "leader";
      memberOf(guild, self.id).role = "officer";
      guild.leaderId = targetId;
      return ok({ guildId: guild.id, newLeaderCharacterId: targetId });
    },
  ),
  signedInRoute(
    {
      id: "kickGuildMember",
      method: "DELETE",
      path: `${guildPath}/members/:memberCharacterId`,
      answer: GuildMemberKicked,
    },
    (context) => {
      const { self, guild, role } = membership(context, managers);
      const targetId = context.params.memberCharacterId ?? "";
      const member = memberOf(guild, targetId);
      if (targetId === self.id) refuse(400, "CANNOT_TARGET_SELF", "不能将自己移出公会");
      if (role !== "leader" && member.role !== "member") refuse(403, "GUILD_PERMISSION_DENIED", "公会权限不足");
      guild.members.delete(targetId);
      return ok({ guildId: guild.id, kickedCharacterId: targetId });
    },
  ),
  signedInRoute({ id: "leaveGuild", method: "POST", path: `${guildPath}/leave`, answer: GuildLeft }, (context) => {
    const { self, guild, role } = membership(context, anyRole);
    if (role === "leader") refuse(409, "LEADER_CANNOT_LEAVE", "会长需先转让会长或解散公会");
    guild.members.delete(self.id);
    return ok({ leftGuildId: guild.id });
  }),
  signedInRoute({ id: "disbandGuild", method: "DELETE", path: guildPath, answer: GuildDisbanded }, (context) => {
    const { guild } = membership(context, leaderOnly);
    context.store.guilds.delete(guild.id);
    context.store.dropGuildInvites(guild.id);
    return ok({ disbandedGuildId: guild.id });
  }),
];
