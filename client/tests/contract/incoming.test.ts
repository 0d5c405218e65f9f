import { describe, expect, it } from "vitest";
import * as contract from "../../src/contract";
import type { ContractRecord } from "../../src/contract";
import type { z } from "zod";
import * as fx from "./fixtures";
import { expectFirstIssue, expectValid, type Path, withMember } from "./support";

const { ids } = fx;

interface IncomingCase {
  record: ContractRecord<z.ZodType>;
  fixture: () => unknown;
  /** An object inside the fixture that gets an unknown member. */
  nested: Path;
  /** One member changed to a value the record refuses. */
  mutation: { path: Path; key: string; value: unknown };
}

const cases: IncomingCase[] = [
  {
    record: contract.MapBundle,
    fixture: fx.mapBundle,
    nested: ["warps", 1],
    mutation: { path: ["warps", 1], key: "status", value: "sealed" },
  },
  {
    record: contract.AuthResponse,
    fixture: () => ({ accessToken: "tok-1", expiresInSeconds: 3600, account: fx.account(), characters: [fx.character()] }),
    nested: ["characters", 0, "leadPokemon"],
    mutation: { path: ["account"], key: "role", value: "admin" },
  },
  {
    record: contract.CharacterListResponse,
    fixture: () => ({ account: fx.account(), characters: [fx.character()], activeCharacterId: null }),
    nested: ["account"],
    mutation: { path: [], key: "activeCharacterId", value: "active" },
  },
  {
    record: contract.CreateCharacterResponse,
    fixture: () => ({ character: fx.character() }),
    nested: ["character", "shinyCounter"],
    mutation: { path: ["character"], key: "avatarPreset", value: "blue_male" },
  },
  {
    record: contract.DeleteCharacterResponse,
    fixture: () => ({ deletedCharacterId: ids.character, remainingCharacters: [] }),
    nested: [],
    mutation: { path: [], key: "deletedCharacterId", value: "0b6e4c3d-2a19-0f7e-8d5c-3b2a1f0e9d8c" },
  },
  {
    record: contract.DuplicateLoginKick,
    fixture: () => ({ code: 4001, reason: "DUPLICATE_LOGIN_KICKED", message: "已在别处登录", supersededByEpoch: 2 }),
    nested: [],
    mutation: { path: [], key: "code", value: 4000 },
  },
  {
    record: contract.WorldEnterResponse,
    fixture: () => ({
      seatReservation: fx.seatReservation(),
      mapId: "MAP_PALLET_TOWN",
      resolvedChannelId: 1,
      mapBundle: fx.mapBundle(),
      devToolsEnabled: false,
    }),
    nested: ["mapBundle", "npcs", 0],
    mutation: { path: [], key: "mapId", value: "MAP_CERULEAN_CITY" },
  },
  {
    record: contract.QueueTicket,
    fixture: () => ({
      queued: true,
      ticketId: "qt-00000001",
      characterId: ids.character,
      preferredChannelId: 1,
      position: 3,
      queueLength: 9,
      estimatedWaitSeconds: 45,
      pollAfterMs: 2000,
    }),
    nested: [],
    mutation: { path: [], key: "queued", value: false },
  },
  {
    record: contract.QueueTicketStatus,
    fixture: () => ({
      ticketId: "qt-00000001",
      status: "ready",
      position: 0,
      queueLength: 0,
      estimatedWaitSeconds: 0,
      pollAfterMs: 1000,
    }),
    nested: [],
    mutation: { path: [], key: "status", value: "cancelled" },
  },
  {
    record: contract.ServerStatus,
    fixture: () => ({
      serverName: "关都一区",
      status: "busy",
      onlinePlayers: 800,
      maxConcurrentSessions: 1000,
      queueLength: 0,
      estimatedQueueWaitSeconds: 0,
      channels: [{ channelId: 1, onlinePlayers: 60, maxPlayers: 60, activeMapCount: 16, loadLevel: "full" }],
      checkedAtIso: "2024-05-01T08:00:00Z",
    }),
    nested: ["channels", 0],
    mutation: { path: ["channels", 0], key: "loadLevel", value: "extreme" },
  },
  {
    record: contract.MapChannelList,
    fixture: () => ({ mapId: "MAP_ROUTE1", channels: [{ channelId: 2, onlineCount: 5, maxClients: 60 }] }),
    nested: ["channels", 0],
    mutation: { path: ["channels", 0], key: "channelId", value: 100 },
  },
  {
    record: contract.MapTransfer,
    fixture: () => ({
      seatReservation: fx.seatReservation(),
      transferTicket: "tt-12345678",
      targetMapId: "MAP_PALLET_TOWN",
      resolvedChannelId: 3,
      spawnX: 4,
      spawnY: 0,
      facing: "down",
      mapBundle: fx.mapBundle(),
    }),
    nested: ["mapBundle", "name"],
    mutation: { path: [], key: "facing", value: "north" },
  },
  {
    record: contract.RpgState,
    fixture: fx.rpgState,
    nested: ["party", 0, "stats"],
    mutation: { path: ["bag", 0], key: "category", value: "tms" },
  },
  {
    record: contract.PcState,
    fixture: fx.pcState,
    nested: ["pokemon", 0, "moves", 0],
    mutation: { path: ["pokemon", 0], key: "boxSlot", value: 30 },
  },
  {
    record: contract.PvpChallengeInvite,
    fixture: () => ({
      challengeId: "duel-0001",
      challengerCharacterId: ids.character,
      targetCharacterId: ids.otherCharacter,
      challengerName: "小赤",
      targetName: "小茂",
      levelMode: "flat_50",
      expiresAtMs: 1714550460000,
    }),
    nested: [],
    mutation: { path: [], key: "levelMode", value: "flat_100" },
  },
  {
    record: contract.BattleStarted,
    fixture: () => ({
      battleRoomId: "battle_81",
      battleTicket: "bt-000081",
      seatReservation: fx.seatReservation(),
      kind: "pvp_duel",
      role: "spectator",
      levelMode: "flat_50",
      opponentName: "小茂",
    }),
    nested: [],
    mutation: { path: [], key: "kind", value: "raid" },
  },
  {
    record: contract.BattleState,
    fixture: fx.battleState,
    nested: ["ownParty", 0, "moves", 0],
    mutation: { path: [], key: "requestState", value: "run" },
  },
  {
    record: contract.BattleState,
    fixture: () => ({ ...fx.battleState(), phase: "finished", requestState: "finished", settlement: fx.battleSettlement() }),
    nested: ["settlement", "capturedPokemon"],
    mutation: { path: ["settlement"], key: "outcome", value: "draw" },
  },
  {
    record: contract.ChatMessage,
    fixture: fx.chatMessage,
    nested: [],
    mutation: { path: [], key: "senderRole", value: "admin" },
  },
  {
    record: contract.ChatHistory,
    fixture: () => ({ messages: [fx.chatMessage()] }),
    nested: ["messages", 0],
    mutation: { path: ["messages", 0], key: "channel", value: "pm" },
  },
  {
    record: contract.GmCommandResult,
    fixture: () => ({ ok: true, verb: "//heal", code: "OK", message: "已治疗全部宝可梦", auditId: ids.audit }),
    nested: [],
    mutation: { path: [], key: "auditId", value: "audit-1" },
  },
  {
    record: contract.PokedexOverview,
    fixture: () => ({
      characterId: ids.character,
      maxSpeciesId: 649,
      seenTotal: 2,
      caughtTotal: 1,
      shinyTotal: 0,
      entries: [
        { speciesId: 16, seenAtIso: "2024-05-01", caughtAtIso: null, seenCount: 3, caughtCount: 0, caughtShiny: false },
      ],
    }),
    nested: ["entries", 0],
    mutation: { path: ["entries", 0], key: "seenCount", value: 0 },
  },
  {
    record: contract.SpeciesDetail,
    fixture: fx.speciesDetail,
    nested: ["evolutionNodes", 1],
    mutation: { path: [], key: "generation", value: 6 },
  },
  {
    record: contract.TrainerCard,
    fixture: fx.trainerCard,
    nested: ["badges", 0],
    mutation: { path: ["badges", 0], key: "index", value: 9 },
  },
  {
    record: contract.SocialOverview,
    fixture: fx.socialOverview,
    nested: ["friends", 0],
    mutation: { path: ["friends", 0], key: "sinceIso", value: "2024-05-03T09:00:00+08:00" },
  },
  {
    record: contract.GuildOverview,
    fixture: fx.guildOverview,
    nested: ["guild", "members", 0],
    mutation: { path: ["guild"], key: "myRole", value: "owner" },
  },
  {
    record: contract.SocialPreferencesResponse,
    fixture: () => ({ preferences: fx.socialOverview().preferences }),
    nested: ["preferences"],
    mutation: { path: ["preferences"], key: "autoRejectDuelRequests", value: "yes" },
  },
  {
    record: contract.FriendRequestSent,
    fixture: () => ({
      requestId: ids.request,
      status: "pending",
      targetCharacterId: ids.otherCharacter,
      targetCharacterName: "小茂",
    }),
    nested: [],
    mutation: { path: [], key: "status", value: "sent" },
  },
  {
    record: contract.FriendRequestResponded,
    fixture: () => ({ requestId: ids.request, action: "cancel" }),
    nested: [],
    mutation: { path: [], key: "action", value: "ignore" },
  },
  {
    record: contract.FriendRemoved,
    fixture: () => ({ removedCharacterId: ids.otherCharacter }),
    nested: [],
    mutation: { path: [], key: "removedCharacterId", value: 42 },
  },
  {
    record: contract.CharacterBlocked,
    fixture: () => ({ blockedCharacterId: ids.otherCharacter, blockedCharacterName: "捣蛋鬼", reason: "刷屏" }),
    nested: [],
    mutation: { path: [], key: "reason", value: null },
  },
  {
    record: contract.CharacterUnblocked,
    fixture: () => ({ unblockedCharacterId: ids.otherCharacter }),
    nested: [],
    mutation: { path: [], key: "unblockedCharacterId", value: "" },
  },
  {
    record: contract.GuildCreated,
    fixture: () => ({ guildId: ids.guild, name: "关都探险队", tag: "KT", remainingGold: 0 }),
    nested: [],
    mutation: { path: [], key: "remainingGold", value: -1 },
  },
  {
    record: contract.GuildInviteSent,
    fixture: () => ({
      inviteId: ids.invite,
      guildId: ids.guild,
      targetCharacterId: ids.otherCharacter,
      targetCharacterName: "小茂",
      expiresAtIso: "2024-05-10T00:00:00Z",
    }),
    nested: [],
    mutation: { path: [], key: "inviteId", value: "invite" },
  },
  {
    record: contract.GuildInviteResponded,
    fixture: () => ({ inviteId: ids.invite, guildId: ids.guild, action: "decline" }),
    nested: [],
    mutation: { path: [], key: "action", value: "cancel" },
  },
  {
    record: contract.GuildMotdUpdated,
    fixture: () => ({ guildId: ids.guild, motto: "周末团战" }),
    nested: [],
    mutation: { path: [], key: "motto", value: 7 },
  },
  {
    record: contract.GuildRoleUpdated,
    fixture: () => ({ guildId: ids.guild, targetCharacterId: ids.otherCharacter, role: "officer" }),
    nested: [],
    mutation: { path: [], key: "role", value: "captain" },
  },
  {
    record: contract.GuildLeaderTransferred,
    fixture: () => ({ guildId: ids.guild, newLeaderCharacterId: ids.otherCharacter }),
    nested: [],
    mutation: { path: [], key: "newLeaderCharacterId", value: null },
  },
  {
    record: contract.GuildMemberKicked,
    fixture: () => ({ guildId: ids.guild, kickedCharacterId: ids.otherCharacter }),
    nested: [],
    mutation: { path: [], key: "guildId", value: "g" },
  },
  {
    record: contract.GuildLeft,
    fixture: () => ({ leftGuildId: ids.guild }),
    nested: [],
    mutation: { path: [], key: "leftGuildId", value: "" },
  },
  {
    record: contract.GuildDisbanded,
    fixture: () => ({ disbandedGuildId: ids.guild }),
    nested: [],
    mutation: { path: [], key: "disbandedGuildId", value: "00000000-0000-0000-0000-00000000000g" },
  },
];

describe.each(cases.map((c) => [`${c.record.name} (${c.mutation.key})`, c] as const))("%s", (_label, c) => {
  it("validates the fixture unchanged", () => {
    const fixture = c.fixture();
    expect(expectValid(c.record.check(fixture))).toEqual(fixture);
  });

  it("drops unknown members at the top and in depth", () => {
    const extra = withMember(withMember(c.fixture(), c.nested, "futureMember", { x: 1 }), [], "serverBuild", "v9");
    expect(expectValid(c.record.check(extra))).toEqual(c.fixture());
  });

  it("fails the whole record on the mutated member", () => {
    const { path, key, value } = c.mutation;
    const issue = expectFirstIssue(c.record.check(withMember(c.fixture(), path, key, value)));
    expect(issue.path).toEqual([...path, key]);
    expect(() => c.record.parse(withMember(c.fixture(), path, key, value))).toThrow(contract.ContractValidationError);
  });
});
