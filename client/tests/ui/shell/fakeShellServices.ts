// In-memory fakes of the game-server calls and the world session for the shell's tests.
import { vi } from "vitest";
import {
  type CharacterSummary,
  CharacterSummary as CharacterSummaryRecord,
  type QueueTicket,
  type QueueTicketStatus,
  type ServerStatus,
} from "../../../src/contract";
import {
  type EnterWorldSessionOptions,
  GameApiError,
  GameQueuePendingError,
  type WorldSession,
  type WorldSnapshot,
} from "../../../src/net";
import type { ShellServices } from "../../../src/ui/shell";
import { account, character, ids, mapBundle } from "../../contract/fixtures";

export type FakeWorldSession = { [K in keyof WorldSession]: ReturnType<typeof vi.fn> } & WorldSession;

export function fakeWorldSession(): FakeWorldSession {
  const session: Record<string, unknown> = {};
  const names = [
    "getCurrentRoom", "sendStep", "switchChannel", "claimStarter", "devSetLead", "requestRpgState", "interactNpc",
    "nurseJoyHeal", "martBuy", "martSell", "openPcStorage", "pcTransfer", "reorderParty", "releasePokemon",
    "setFollowerPokemon", "hideFollowerPokemon", "applyBagItemOutOfBattle", "destroyBagItem", "registerHotbarSlot",
    "unregisterHotbarSlot", "triggerHotbarSlot", "resolvePendingMoveLearn", "sendPvpChallenge", "respondPvpChallenge",
    "spectateBattle", "sendChatOrGmCommand", "setChatDnd", "giveHeldItem", "takeHeldItem", "batchMovePcPokemon",
    "sortPcBoxes", "renamePcBox", "sendBattleAction", "leaveBattleView", "simulateNetworkDrop", "logout",
  ];
  for (const name of names) session[name] = vi.fn();
  return session as unknown as FakeWorldSession;
}

export function snapshotFor(who: CharacterSummary): WorldSnapshot {
  const bundle = { ...mapBundle(), mapId: who.mapId } as WorldSnapshot["mapBundle"];
  return {
    roomId: "world_1",
    sessionId: "sess-1",
    sessionEpoch: 1,
    mapId: who.mapId,
    channelId: 1,
    mapBundle: bundle,
    devToolsEnabled: false,
    players: [],
    localPlayer: {
      characterId: who.id,
      name: who.name,
    } as unknown as WorldSnapshot["localPlayer"],
    lastEventNote: "已进入大世界",
  };
}

export function characterNamed(name: string, slotIndex: number, id: string): CharacterSummary {
  return CharacterSummaryRecord.parse({ ...character(), name, slotIndex, id });
}

export function queueTicket(change: Partial<QueueTicket> = {}): QueueTicket {
  return {
    queued: true,
    ticketId: "ticket-0001",
    characterId: ids.character,
    preferredChannelId: 1,
    position: 3,
    queueLength: 5,
    estimatedWaitSeconds: 15,
    pollAfterMs: 1000,
    ...change,
  };
}

export function serverStatus(change: Partial<ServerStatus> = {}): ServerStatus {
  return {
    serverName: "测试服",
    status: "online",
    onlinePlayers: 12,
    maxConcurrentSessions: 180,
    queueLength: 0,
    estimatedQueueWaitSeconds: 0,
    channels: [
      { channelId: 1, onlinePlayers: 10, maxPlayers: 60, activeMapCount: 2, loadLevel: "low" },
      { channelId: 2, onlinePlayers: 2, maxPlayers: 60, activeMapCount: 1, loadLevel: "low" },
    ],
    checkedAtIso: "2026-01-01T00:00:00.000Z",
    ...change,
  };
}

export interface FakeGameServer {
  readonly services: ShellServices;
  characters: CharacterSummary[];
  activeCharacterId: string | null;
  /** Answers of the queue polls, in order; the last one repeats. */
  queueAnswers: QueueTicketStatus[];
  /** Thrown by the next world entries instead of entering (a ticket queues). */
  entryOutcomes: (QueueTicket | Error)[];
  readonly sessions: FakeWorldSession[];
  readonly entries: EnterWorldSessionOptions[];
  /** The callbacks of the last entry. */
  callbacks(): EnterWorldSessionOptions;
}

export function fakeGameServer(): FakeGameServer {
  const server: FakeGameServer = {
    characters: [],
    activeCharacterId: null,
    queueAnswers: [],
    entryOutcomes: [],
    sessions: [],
    entries: [],
    callbacks() {
      const last = server.entries.at(-1);
      if (last === undefined) throw new Error("no world entry yet");
      return last;
    },
    services: {
      registerAccount: vi.fn(async ({ username, password }) => {
        if (password.length < 8) throw new GameApiError("WEAK_PASSWORD", 400, "密码太弱");
        return { accessToken: "token-1", expiresInSeconds: 3600, account: { ...account(), username }, characters: server.characters };
      }),
      loginAccount: vi.fn(async ({ username, password }) => {
        if (password !== "correct-horse") throw new GameApiError("INVALID_CREDENTIALS", 401, "用户名或密码错误");
        return { accessToken: "token-1", expiresInSeconds: 3600, account: { ...account(), username }, characters: server.characters };
      }),
      listCharacters: vi.fn(async () => ({
        account: account() as ReturnType<typeof account> & { role: "player" },
        characters: server.characters,
        activeCharacterId: server.activeCharacterId,
      })),
      createCharacter: vi.fn(async (_token, request) => {
        const created = CharacterSummaryRecord.parse({
          ...character(),
          id: `00000000-0000-4000-8000-00000000000${server.characters.length + 1}`,
          slotIndex: server.characters.length + 1,
          name: request.name,
          avatarPreset: request.avatarPreset,
          rivalName: request.rivalName,
        });
        server.characters = [...server.characters, created];
        return created;
      }),
      deleteCharacter: vi.fn(async (_token, characterId) => {
        server.characters = server.characters.filter((entry) => entry.id !== characterId);
        return { deletedCharacterId: characterId, remainingCharacters: server.characters };
      }),
      fetchServerStatus: vi.fn(async () => serverStatus()),
      fetchQueueTicket: vi.fn(async () => {
        const answer = server.queueAnswers.length > 1 ? server.queueAnswers.shift() : server.queueAnswers[0];
        if (answer === undefined) throw new Error("no queue answer scripted");
        return answer;
      }),
      cancelQueueTicket: vi.fn(async () => undefined),
      enterWorldSession: vi.fn(async (options: EnterWorldSessionOptions) => {
        server.entries.push(options);
        const outcome = server.entryOutcomes.shift();
        if (outcome instanceof Error) throw outcome;
        if (outcome !== undefined) throw new GameQueuePendingError(outcome);
        const session = fakeWorldSession();
        server.sessions.push(session);
        return session;
      }),
      fetchSocialOverview: vi.fn(async () => {
        throw new Error("not scripted");
      }),
      fetchGuildOverview: vi.fn(async () => {
        throw new Error("not scripted");
      }),
      updateSocialPreferences: vi.fn(async () => {
        throw new Error("not scripted");
      }),
    } as unknown as ShellServices,
  };
  return server;
}
