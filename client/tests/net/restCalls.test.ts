import { describe, expect, it } from "vitest";
import { MapId } from "../../src/contract";
import {
  blockCharacter,
  cancelQueueTicket,
  createCharacter,
  createGuild,
  deleteCharacter,
  disbandGuild,
  fetchGuildOverview,
  fetchMapBundle,
  fetchMapChannels,
  fetchPokedex,
  fetchQueueTicket,
  fetchServerStatus,
  fetchSocialOverview,
  fetchSpeciesDetail,
  fetchTrainerCard,
  GameApiError,
  GameQueuePendingError,
  inviteToGuild,
  kickGuildMember,
  leaveGuild,
  listCharacters,
  loginAccount,
  postWorldEnter,
  registerAccount,
  removeFriend,
  respondFriendRequest,
  respondGuildInvite,
  sendFriendRequest,
  setGuildMemberRole,
  transferGuildLeader,
  unblockCharacter,
  updateGuildMotd,
  updateSocialPreferences,
  updateTrainerCard,
} from "../../src/net";
import { signUp, useStandin } from "../support/standin";

const standin = useStandin();

const c = "char/1";
const t = "token-1";

// Every call: how it is made, and what the server must receive. Ids are percent-encoded.
const wire: readonly [string, () => Promise<unknown>, string, string, unknown][] = [
  ["registerAccount", () => registerAccount({ username: "u_x", password: "p" }), "POST", "/api/v1/auth/register", { username: "u_x", password: "p" }],
  ["loginAccount", () => loginAccount({ username: "u_x", password: "p" }), "POST", "/api/v1/auth/login", { username: "u_x", password: "p" }],
  ["listCharacters", () => listCharacters(t), "GET", "/api/v1/characters", undefined],
  ["createCharacter", () => createCharacter(t, { name: "N", avatarPreset: "leaf_female" }), "POST", "/api/v1/characters", { name: "N", avatarPreset: "leaf_female" }],
  ["deleteCharacter", () => deleteCharacter(t, c, "N"), "DELETE", "/api/v1/characters/char%2F1", { confirmName: "N" }],
  ["fetchServerStatus", () => fetchServerStatus(), "GET", "/api/v1/world/server-status", undefined],
  ["fetchQueueTicket", () => fetchQueueTicket(t, "tk 1"), "GET", "/api/v1/world/queue/tk%201", undefined],
  ["cancelQueueTicket", () => cancelQueueTicket(t, "tk 1"), "DELETE", "/api/v1/world/queue/tk%201", undefined],
  ["fetchMapChannels", () => fetchMapChannels(t, "MAP&X"), "GET", "/api/v1/world/channels?mapId=MAP%26X", undefined],
  ["fetchPokedex", () => fetchPokedex(t, c), "GET", "/api/v1/characters/char%2F1/pokedex", undefined],
  ["fetchSpeciesDetail", () => fetchSpeciesDetail(t, 25), "GET", "/api/v1/pokedex/species/25", undefined],
  ["fetchTrainerCard", () => fetchTrainerCard(t, c), "GET", "/api/v1/characters/char%2F1/trainer-card", undefined],
  ["updateTrainerCard", () => updateTrainerCard(t, c, { motto: " hi " }), "PATCH", "/api/v1/characters/char%2F1/trainer-card", { motto: " hi " }],
  ["fetchSocialOverview", () => fetchSocialOverview(t, c), "GET", "/api/v1/characters/char%2F1/social", undefined],
  ["updateSocialPreferences", () => updateSocialPreferences(t, c, { autoRejectDuelRequests: true }), "PATCH", "/api/v1/characters/char%2F1/social/preferences", { autoRejectDuelRequests: true }],
  ["sendFriendRequest", () => sendFriendRequest(t, c, { targetCharacterName: "Bo" }), "POST", "/api/v1/characters/char%2F1/friends/requests", { targetCharacterName: "Bo" }],
  ["respondFriendRequest", () => respondFriendRequest(t, c, "r/1", "cancel"), "POST", "/api/v1/characters/char%2F1/friends/requests/r%2F1/respond", { action: "cancel" }],
  ["removeFriend", () => removeFriend(t, c, "f/1"), "DELETE", "/api/v1/characters/char%2F1/friends/f%2F1", undefined],
  ["blockCharacter", () => blockCharacter(t, c, { targetCharacterName: "Bo", reason: "spam" }), "POST", "/api/v1/characters/char%2F1/blocks", { targetCharacterName: "Bo", reason: "spam" }],
  ["unblockCharacter", () => unblockCharacter(t, c, "b/1"), "DELETE", "/api/v1/characters/char%2F1/blocks/b%2F1", undefined],
  ["fetchGuildOverview", () => fetchGuildOverview(t, c), "GET", "/api/v1/characters/char%2F1/guild", undefined],
  ["createGuild", () => createGuild(t, c, { name: "Gx", tag: "GX", motto: "" }), "POST", "/api/v1/characters/char%2F1/guild", { name: "Gx", tag: "GX", motto: "" }],
  ["inviteToGuild", () => inviteToGuild(t, c, { targetCharacterId: "x" }), "POST", "/api/v1/characters/char%2F1/guild/invites", { targetCharacterId: "x" }],
  ["respondGuildInvite", () => respondGuildInvite(t, c, "i/1", "decline"), "POST", "/api/v1/characters/char%2F1/guild/invites/i%2F1/respond", { action: "decline" }],
  ["updateGuildMotd", () => updateGuildMotd(t, c, ""), "PATCH", "/api/v1/characters/char%2F1/guild/motd", { motto: "" }],
  ["setGuildMemberRole", () => setGuildMemberRole(t, c, "m/1", "officer"), "PATCH", "/api/v1/characters/char%2F1/guild/members/m%2F1/role", { role: "officer" }],
  ["transferGuildLeader", () => transferGuildLeader(t, c, "m1"), "POST", "/api/v1/characters/char%2F1/guild/transfer-leader", { targetCharacterId: "m1" }],
  ["kickGuildMember", () => kickGuildMember(t, c, "m/1"), "DELETE", "/api/v1/characters/char%2F1/guild/members/m%2F1", undefined],
  ["leaveGuild", () => leaveGuild(t, c), "POST", "/api/v1/characters/char%2F1/guild/leave", undefined],
  ["disbandGuild", () => disbandGuild(t, c), "DELETE", "/api/v1/characters/char%2F1/guild", undefined],
  ["postWorldEnter", () => postWorldEnter(t, { characterId: c }), "POST", "/api/v1/world/enter", { characterId: c, preferredChannelId: 1 }],
  ["fetchMapBundle", () => fetchMapBundle("MAP/1", t), "GET", "/api/v1/maps/MAP%2F1", undefined],
];

const publicCalls = new Set(["registerAccount", "loginAccount", "fetchServerStatus"]);
// Calls that do not go through requestGameApi and send no content type.
const bareCalls = new Set(["cancelQueueTicket", "fetchMapBundle"]);

describe("the REST calls on the wire", () => {
  it("covers every route of the game server once", () => {
    expect(wire.map(([route]) => route).sort()).toEqual(standin().control.routeIds().sort());
  });

  it.each(wire)("%s sends its method, path, headers and body", async (route, call, method, url, body) => {
    await call().catch(() => undefined);
    const sent = standin().control.lastRequest(route);
    expect({ method: sent.method, url: sent.url, body: sent.body }).toEqual({ method, url, body });
    expect(sent.headers.authorization).toBe(publicCalls.has(route) ? undefined : `Bearer ${t}`);
    expect(sent.headers["content-type"]).toBe(bareCalls.has(route) ? undefined : "application/json");
  });
});

describe("accounts and characters", () => {
  it("registers, creates, lists, logs in and deletes", async () => {
    const auth = await registerAccount({ username: "  ash_ketchum ", password: "pikachu-25" });
    expect(auth.account.username).toBe("ash_ketchum");
    expect(auth.characters).toEqual([]);
    const created = await createCharacter(auth.accessToken, { name: "小智_Ash-1", avatarPreset: "red_male" });
    expect(created).toMatchObject({ name: "小智_Ash-1", slotIndex: 1, rivalName: "青绿", startingRegion: "kanto" });
    const login = await loginAccount({ username: "ash_ketchum", password: "pikachu-25" });
    expect(login.accessToken).not.toBe(auth.accessToken);
    expect((await listCharacters(login.accessToken)).characters.map((one) => one.id)).toEqual([created.id]);

    await expect(deleteCharacter(login.accessToken, created.id, "小智")).rejects.toMatchObject({
      code: "CONFIRM_NAME_MISMATCH",
      status: 400,
    });
    const deleted = await deleteCharacter(login.accessToken, created.id, "小智_Ash-1");
    expect(deleted).toEqual({ deletedCharacterId: created.id, remainingCharacters: [] });
  });

  it("answers refusals in the envelope with the contract's messages", async () => {
    await registerAccount({ username: "misty_2", password: "password-123" });
    await expect(registerAccount({ username: "MISTY_2", password: "password-123" })).rejects.toMatchObject({
      code: "USERNAME_TAKEN",
      status: 409,
    });
    await expect(loginAccount({ username: "misty_2", password: "wrong-password" })).rejects.toMatchObject({
      code: "INVALID_CREDENTIALS",
      status: 401,
    });
    const refused = await registerAccount({ username: " ab ", password: "password-123" }).catch((error: unknown) => error);
    expect(refused).toBeInstanceOf(GameApiError);
    expect(refused).toMatchObject({ code: "VALIDATION_FAILED", status: 400, message: "用户名至少 3 个字符" });
    expect(standin().control.lastRequest("registerAccount").issues?.[0]?.message).toBe("用户名至少 3 个字符");
  });

  it("keeps at most three characters per account and never shows another account's", async () => {
    const token = await signUp();
    for (const name of ["甲乙", "丙丁", "戊己"]) await createCharacter(token, { name, avatarPreset: "leaf_female" });
    await expect(createCharacter(token, { name: "庚辛", avatarPreset: "red_male" })).rejects.toMatchObject({
      code: "CHARACTER_LIMIT_REACHED",
      status: 409,
    });
    const [first] = (await listCharacters(token)).characters;
    const stranger = await signUp();
    await expect(fetchTrainerCard(stranger, first?.id ?? "")).rejects.toMatchObject({ code: "CHARACTER_NOT_FOUND" });
    await expect(listCharacters("forged")).rejects.toMatchObject({ code: "UNAUTHORIZED", status: 401 });
  });
});

describe("world entry, queue, channels and maps", () => {
  it("queues an entrant with 202 tickets while the world is full", async () => {
    const token = await signUp();
    const character = await createCharacter(token, { name: "排队者", avatarPreset: "red_male" });
    standin().store.world.queueAhead = 2;
    try {
      expect(await fetchServerStatus()).toMatchObject({ status: "full", queueLength: 2 });
      const pending = await postWorldEnter(token, { characterId: character.id, preferredChannelId: 2 }).catch(
        (error: unknown) => error,
      );
      expect(pending).toBeInstanceOf(GameQueuePendingError);
      const { queued } = pending as GameQueuePendingError;
      expect((pending as Error).message).toBe("服务器满载排队中（第 2 位）");
      expect(queued).toMatchObject({ queued: true, characterId: character.id, preferredChannelId: 2, position: 2 });
      expect(await fetchQueueTicket(token, queued.ticketId)).toMatchObject({ status: "waiting", position: 1 });
      expect(await fetchQueueTicket(token, queued.ticketId)).toMatchObject({ status: "ready", position: 0 });
      // Ready: the next enter gets past the queue to a seat in the world room of the character's map.
      const entered = await postWorldEnter(token, { characterId: character.id, queueTicketId: queued.ticketId });
      expect(entered).toMatchObject({ mapId: character.mapId, resolvedChannelId: 1, seatReservation: { name: "world" } });
      expect(standin().control.lastRequest("postWorldEnter").body).toEqual({
        characterId: character.id,
        preferredChannelId: 1,
        queueTicketId: queued.ticketId,
      });

      const again = (await postWorldEnter(token, { characterId: character.id }).catch((e: unknown) => e)) as GameQueuePendingError;
      await cancelQueueTicket(token, again.queued.ticketId);
      await expect(fetchQueueTicket(token, again.queued.ticketId)).rejects.toMatchObject({ status: 404 });
    } finally {
      standin().store.world.queueAhead = 0;
    }
  });

  it("uses the world enter error fallback for answers without the envelope", async () => {
    standin().control.scriptNext("postWorldEnter", { status: 500, text: "down" });
    await expect(postWorldEnter("token", { characterId: "x" })).rejects.toMatchObject({
      code: "HTTP_500",
      message: "进图失败 (HTTP 500)",
    });
  });

  it("serves a valid bundle for each of the sixteen maps and channels for a map", async () => {
    const token = await signUp();
    for (const mapId of MapId.values) {
      const bundle = await fetchMapBundle(mapId, token);
      expect(bundle.mapId).toBe(mapId);
      expect(bundle.metatileIdGrid).toHaveLength(bundle.width * bundle.height);
    }
    await expect(fetchMapBundle("MAP_NOWHERE", token)).rejects.toMatchObject({ code: "MAP_NOT_FOUND", status: 404 });
    standin().control.scriptNext("fetchMapBundle", { status: 502 });
    await expect(fetchMapBundle("MAP_ROUTE1", token)).rejects.toMatchObject({ message: "拉取地图 MAP_ROUTE1 失败" });
    expect((await fetchMapChannels(token, "MAP_ROUTE1")).channels.map((one) => one.channelId)).toEqual([1, 2, 3]);
  });
});

describe("pokedex and trainer card", () => {
  it("answers the species index, a species and the card, and updates the card", async () => {
    const token = await signUp();
    const character = await createCharacter(token, { name: "图鉴", avatarPreset: "leaf_female" });
    expect(await fetchPokedex(token, character.id)).toMatchObject({ maxSpeciesId: 649, seenTotal: 0, entries: [] });
    expect(await fetchSpeciesDetail(token, 649)).toMatchObject({ speciesId: 649, generation: 5 });
    await expect(fetchSpeciesDetail(token, 650)).rejects.toMatchObject({ code: "SPECIES_NOT_FOUND" });
    const card = await updateTrainerCard(token, character.id, { motto: "  一起冒险 ", favoriteSpeciesId: 25 });
    expect(card).toMatchObject({ motto: "一起冒险", favoriteSpeciesId: 25, characterName: "图鉴" });
    expect(await fetchTrainerCard(token, character.id)).toEqual(card);
    await expect(updateTrainerCard(token, character.id, { motto: "x".repeat(121) })).rejects.toMatchObject({
      message: "个性签名最多 120 字",
    });
  });
});

describe("friends and blocks", () => {
  it("sends, accepts, removes, blocks and unblocks", async () => {
    const aToken = await signUp();
    const bToken = await signUp();
    const a = await createCharacter(aToken, { name: "Alpha", avatarPreset: "red_male" });
    const b = await createCharacter(bToken, { name: "Bravo", avatarPreset: "leaf_female" });

    const sent = await sendFriendRequest(aToken, a.id, { targetCharacterName: " bravo " });
    expect(sent).toMatchObject({ status: "pending", targetCharacterId: b.id, targetCharacterName: "Bravo" });
    const incoming = (await fetchSocialOverview(bToken, b.id)).incomingRequests;
    expect(incoming).toEqual([expect.objectContaining({ requestId: sent.requestId, characterId: a.id, direction: "incoming" })]);
    await expect(respondFriendRequest(aToken, a.id, sent.requestId, "accept")).rejects.toMatchObject({ status: 404 });
    expect(await respondFriendRequest(bToken, b.id, sent.requestId, "accept")).toEqual({
      requestId: sent.requestId,
      action: "accept",
    });
    expect((await fetchSocialOverview(aToken, a.id)).friends.map((friend) => friend.characterName)).toEqual(["Bravo"]);

    expect(await removeFriend(aToken, a.id, b.id)).toEqual({ removedCharacterId: b.id });
    expect(await updateSocialPreferences(bToken, b.id, { autoRejectFriendRequests: true })).toEqual({
      autoRejectFriendRequests: true,
      autoRejectGuildInvites: false,
      autoRejectDuelRequests: false,
    });
    await expect(sendFriendRequest(aToken, a.id, { targetCharacterId: b.id })).rejects.toMatchObject({
      code: "FRIEND_REQUEST_AUTO_REJECTED",
    });
    await expect(updateSocialPreferences(bToken, b.id, {})).rejects.toMatchObject({
      message: "至少需要提供一项防打扰偏好设置",
    });

    expect(await blockCharacter(aToken, a.id, { targetCharacterId: b.id, reason: " 刷屏 " })).toEqual({
      blockedCharacterId: b.id,
      blockedCharacterName: "Bravo",
      reason: "刷屏",
    });
    expect((await fetchSocialOverview(aToken, a.id)).blocks).toEqual([
      expect.objectContaining({ blockedCharacterId: b.id, reason: "刷屏" }),
    ]);
    await expect(blockCharacter(aToken, a.id, { reason: "x" })).rejects.toMatchObject({
      message: "必须指定待拉黑的目标角色 ID 或角色名",
    });
    expect(await unblockCharacter(aToken, a.id, b.id)).toEqual({ unblockedCharacterId: b.id });
    await expect(unblockCharacter(aToken, a.id, b.id)).rejects.toMatchObject({ code: "BLOCK_NOT_FOUND" });
  });
});

describe("guilds", () => {
  it("creates, invites, promotes, hands over, kicks and disbands", async () => {
    const leaderToken = await signUp();
    const memberToken = await signUp();
    const leader = await createCharacter(leaderToken, { name: "会长甲", avatarPreset: "red_male" });
    const member = await createCharacter(memberToken, { name: "成员乙", avatarPreset: "leaf_female" });

    const created = await createGuild(leaderToken, leader.id, { name: "  常青同盟 ", tag: "CQ", motto: "" });
    expect(created).toMatchObject({ name: "常青同盟", tag: "CQ", remainingGold: 2000 });
    const invite = await inviteToGuild(leaderToken, leader.id, { targetCharacterName: "成员乙" });
    const incoming = await fetchGuildOverview(memberToken, member.id);
    expect(incoming).toMatchObject({ guild: null, createCostGold: 1000 });
    expect(incoming.incomingInvites.map((one) => one.inviteId)).toEqual([invite.inviteId]);
    expect(await respondGuildInvite(memberToken, member.id, invite.inviteId, "accept")).toEqual({
      inviteId: invite.inviteId,
      guildId: created.guildId,
      action: "accept",
    });

    await expect(updateGuildMotd(memberToken, member.id, "hi")).rejects.toMatchObject({ code: "GUILD_PERMISSION_DENIED", status: 403 });
    expect(await setGuildMemberRole(leaderToken, leader.id, member.id, "officer")).toMatchObject({ role: "officer" });
    expect(await updateGuildMotd(memberToken, member.id, " 周末集合 ")).toEqual({ guildId: created.guildId, motto: "周末集合" });
    expect(await transferGuildLeader(leaderToken, leader.id, member.id)).toEqual({
      guildId: created.guildId,
      newLeaderCharacterId: member.id,
    });
    const info = (await fetchGuildOverview(leaderToken, leader.id)).guild;
    expect(info).toMatchObject({ leaderCharacterId: member.id, myRole: "officer", memberCount: 2, motto: "周末集合" });

    await expect(leaveGuild(memberToken, member.id)).rejects.toMatchObject({ code: "LEADER_CANNOT_LEAVE" });
    expect(await kickGuildMember(memberToken, member.id, leader.id)).toEqual({
      guildId: created.guildId,
      kickedCharacterId: leader.id,
    });
    expect(await disbandGuild(memberToken, member.id)).toEqual({ disbandedGuildId: created.guildId });
    await expect(leaveGuild(memberToken, member.id)).rejects.toMatchObject({ code: "NOT_IN_GUILD", status: 404 });
  });
});
