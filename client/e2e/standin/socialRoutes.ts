import {
  BlockCharacterRequest,
  CharacterBlocked,
  CharacterUnblocked,
  type CharacterSummary,
  FriendRemoved,
  FriendRequestResponded,
  FriendRequestSent,
  RespondFriendRequestRequest,
  SendFriendRequestRequest,
  SocialOverview,
  SocialPreferencesResponse,
  UpdateSocialPreferencesRequest,
} from "../../src/contract";
import { presenceOf } from "./presence";
import { refuse } from "./refusal";
import type { StandinRooms } from "./rooms";
import { ok, ownCharacter, type RouteDef, signedInRoute, targetCharacter } from "./routeTable";
import { pairKey, type StandinStore } from "./store";

function nameOf(store: StandinStore, characterId: string): string {
  return store.characters.get(characterId)?.name ?? "";
}

function socialOverview(store: StandinStore, rooms: StandinRooms, character: CharacterSummary) {
  const friends = [];
  for (const [key, sinceIso] of store.friendships) {
    const [a, b] = key.split("|");
    const other = a === character.id ? b : b === character.id ? a : undefined;
    if (other === undefined) continue;
    friends.push({ characterId: other, characterName: nameOf(store, other), ...presenceOf(rooms, other), sinceIso });
  }
  const requests = [...store.friendRequests.values()];
  const requestView = (characterId: string, direction: "incoming" | "outgoing", requestId: string, createdAtIso: string) => ({
    requestId,
    characterId,
    direction,
    characterName: nameOf(store, characterId),
    createdAtIso,
  });
  return {
    characterId: character.id,
    friends,
    incomingRequests: requests
      .filter((request) => request.toId === character.id)
      .map((request) => requestView(request.fromId, "incoming", request.requestId, request.createdAtIso)),
    outgoingRequests: requests
      .filter((request) => request.fromId === character.id)
      .map((request) => requestView(request.toId, "outgoing", request.requestId, request.createdAtIso)),
    blocks: [...(store.blocks.get(character.id) ?? new Map()).entries()].map(([blockedId, block]) => ({
      blockedCharacterId: blockedId,
      blockedCharacterName: nameOf(store, blockedId),
      reason: block.reason,
      createdAtIso: block.createdAtIso,
    })),
    preferences: store.preferencesOf(character.id),
  };
}

function dropRequestsBetween(store: StandinStore, a: string, b: string): void {
  for (const [id, request] of store.friendRequests) {
    if (pairKey(request.fromId, request.toId) === pairKey(a, b)) store.friendRequests.delete(id);
  }
}

/** Removes every trace of a character from the social and guild data. */
export function forgetCharacter(store: StandinStore, characterId: string): void {
  for (const key of store.friendships.keys()) {
    if (key.split("|").includes(characterId)) store.friendships.delete(key);
  }
  for (const [id, request] of store.friendRequests) {
    if (request.fromId === characterId || request.toId === characterId) store.friendRequests.delete(id);
  }
  store.blocks.delete(characterId);
  for (const blocks of store.blocks.values()) blocks.delete(characterId);
  for (const [id, invite] of store.guildInvites) {
    if (invite.inviteeId === characterId || invite.inviterId === characterId) store.guildInvites.delete(id);
  }
  const guild = store.guildOf(characterId);
  if (guild !== undefined) {
    guild.members.delete(characterId);
    if (guild.leaderId === characterId) {
      store.guilds.delete(guild.id);
      store.dropGuildInvites(guild.id);
    }
  }
  store.pokedex.delete(characterId);
  store.trainerCards.delete(characterId);
  store.preferences.delete(characterId);
}

export const socialRoutes: readonly RouteDef[] = [
  signedInRoute(
    { id: "fetchSocialOverview", method: "GET", path: "/api/v1/characters/:characterId/social", answer: SocialOverview },
    (context) => ok(socialOverview(context.store, context.rooms, ownCharacter(context))),
  ),
  signedInRoute(
    {
      id: "updateSocialPreferences",
      method: "PATCH",
      path: "/api/v1/characters/:characterId/social/preferences",
      request: UpdateSocialPreferencesRequest,
      answer: SocialPreferencesResponse,
    },
    (context) => {
      const preferences = context.store.preferencesOf(ownCharacter(context).id);
      const { autoRejectFriendRequests, autoRejectGuildInvites, autoRejectDuelRequests } = context.body;
      if (autoRejectFriendRequests !== undefined) preferences.autoRejectFriendRequests = autoRejectFriendRequests;
      if (autoRejectGuildInvites !== undefined) preferences.autoRejectGuildInvites = autoRejectGuildInvites;
      if (autoRejectDuelRequests !== undefined) preferences.autoRejectDuelRequests = autoRejectDuelRequests;
      return ok({ preferences });
    },
  ),
  signedInRoute(
    {
      id: "sendFriendRequest",
      method: "POST",
      path: "/api/v1/characters/:characterId/friends/requests",
      request: SendFriendRequestRequest,
      answer: FriendRequestSent,
    },
    (context) => {
      const { store } = context;
      const self = ownCharacter(context);
      const target = targetCharacter(store, context.body, self);
      const answer = (requestId: string, status: "pending" | "accepted") =>
        ok({ requestId, status, targetCharacterId: target.id, targetCharacterName: target.name });
      if (store.friendships.has(pairKey(self.id, target.id))) refuse(409, "ALREADY_FRIENDS", "你们已经是好友");
      if (store.isBlocked(self.id, target.id) || store.isBlocked(target.id, self.id)) {
        refuse(403, "FRIEND_REQUEST_BLOCKED", "无法向该角色发送好友申请");
      }
      const requests = [...store.friendRequests.values()];
      if (requests.some((request) => request.fromId === self.id && request.toId === target.id)) {
        refuse(409, "FRIEND_REQUEST_PENDING", "已发送过好友申请，请等待对方处理");
      }
      const reverse = requests.find((request) => request.fromId === target.id && request.toId === self.id);
      if (reverse !== undefined) {
        store.friendRequests.delete(reverse.requestId);
        store.friendships.set(pairKey(self.id, target.id), store.nowIso());
        return answer(reverse.requestId, "accepted");
      }
      if (store.preferencesOf(target.id).autoRejectFriendRequests) {
        refuse(403, "FRIEND_REQUEST_AUTO_REJECTED", "对方已开启自动拒绝好友申请");
      }
      const requestId = store.newId();
      store.friendRequests.set(requestId, { requestId, fromId: self.id, toId: target.id, createdAtIso: store.nowIso() });
      return answer(requestId, "pending");
    },
  ),
  signedInRoute(
    {
      id: "respondFriendRequest",
      method: "POST",
      path: "/api/v1/characters/:characterId/friends/requests/:requestId/respond",
      request: RespondFriendRequestRequest,
      answer: FriendRequestResponded,
    },
    (context) => {
      const { store, body } = context;
      const self = ownCharacter(context);
      const request = store.friendRequests.get(context.params.requestId ?? "");
      const mine = body.action === "cancel" ? request?.fromId === self.id : request?.toId === self.id;
      if (request === undefined || !mine) refuse(404, "FRIEND_REQUEST_NOT_FOUND", "好友申请不存在或已处理");
      store.friendRequests.delete(request.requestId);
      if (body.action === "accept") store.friendships.set(pairKey(request.fromId, request.toId), store.nowIso());
      return ok({ requestId: request.requestId, action: body.action });
    },
  ),
  signedInRoute(
    {
      id: "removeFriend",
      method: "DELETE",
      path: "/api/v1/characters/:characterId/friends/:friendCharacterId",
      answer: FriendRemoved,
    },
    (context) => {
      const self = ownCharacter(context);
      const friendId = context.params.friendCharacterId ?? "";
      if (!context.store.friendships.delete(pairKey(self.id, friendId))) {
        refuse(404, "FRIEND_NOT_FOUND", "对方不在你的好友列表中");
      }
      return ok({ removedCharacterId: friendId });
    },
  ),
  signedInRoute(
    {
      id: "blockCharacter",
      method: "POST",
      path: "/api/v1/characters/:characterId/blocks",
      request: BlockCharacterRequest,
      answer: CharacterBlocked,
    },
    (context) => {
      const { store } = context;
      const self = ownCharacter(context);
      const target = targetCharacter(store, context.body, self);
      let blocks = store.blocks.get(self.id);
      if (blocks === undefined) {
        blocks = new Map();
        store.blocks.set(self.id, blocks);
      }
      if (blocks.has(target.id)) refuse(409, "ALREADY_BLOCKED", "该角色已在黑名单中");
      blocks.set(target.id, { reason: context.body.reason, createdAtIso: store.nowIso() });
      store.friendships.delete(pairKey(self.id, target.id));
      dropRequestsBetween(store, self.id, target.id);
      return ok({ blockedCharacterId: target.id, blockedCharacterName: target.name, reason: context.body.reason });
    },
  ),
  signedInRoute(
    {
      id: "unblockCharacter",
      method: "DELETE",
      path: "/api/v1/characters/:characterId/blocks/:blockedCharacterId",
      answer: CharacterUnblocked,
    },
    (context) => {
      const self = ownCharacter(context);
      const blockedId = context.params.blockedCharacterId ?? "";
      if (!(context.store.blocks.get(self.id)?.delete(blockedId) ?? false)) {
        refuse(404, "BLOCK_NOT_FOUND", "该角色不在黑名单中");
      }
      return ok({ unblockedCharacterId: blockedId });
    },
  ),
];
