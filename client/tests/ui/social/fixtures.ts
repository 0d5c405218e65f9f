import type { GuildInfo, GuildMember, GuildOverview, SocialOverview } from "../../../src/contract";

export const selfId = "11111111-1111-4111-8111-111111111111";
export const otherId = "22222222-2222-4222-8222-222222222222";
export const thirdId = "33333333-3333-4333-8333-333333333333";
const guildId = "44444444-4444-4444-8444-444444444444";
const when = "2026-01-02T03:04:05Z";

export function socialOverview(extra: Partial<SocialOverview> = {}): SocialOverview {
  return {
    characterId: selfId,
    friends: [],
    incomingRequests: [],
    outgoingRequests: [],
    blocks: [],
    preferences: { autoRejectFriendRequests: false, autoRejectGuildInvites: false, autoRejectDuelRequests: false },
    ...extra,
  };
}

export function member(characterId: string, characterName: string, role: GuildMember["role"], online = true): GuildMember {
  return { characterId, characterName, role, online, mapId: "PALLET_TOWN", channelId: 2, joinedAtIso: when };
}

export function guildInfo(myRole: GuildInfo["myRole"], extra: Partial<GuildInfo> = {}): GuildInfo {
  const members = [member(selfId, "小赤", myRole), member(otherId, "小蓝", "officer"), member(thirdId, "小绿", "member", false)];
  return {
    id: guildId,
    leaderCharacterId: selfId,
    name: "真新镇冒险团",
    tag: "KNT",
    motto: "",
    maxMembers: 50,
    memberCount: members.length,
    myRole,
    createdAtIso: when,
    members,
    outgoingInvites: [],
    ...extra,
  };
}

export function guildOverview(guild: GuildInfo | null, extra: Partial<GuildOverview> = {}): GuildOverview {
  return { characterId: selfId, guild, incomingInvites: [], createCostGold: 15000, ...extra };
}
