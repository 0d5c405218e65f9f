// @vitest-environment node
// The world session against the stand-in game server over loopback: real
// rooms, real WebSocket connections, real reconnection.
import { describe, expect, it } from "vitest";
import type { BattleState, CharacterSummary, Direction, DuplicateLoginKick } from "../../src/contract";
import { MapBundleCache } from "../../src/map";
import {
  type ConnectionStatus,
  enterWorldSession,
  GameQueuePendingError,
  type WorldMapCache,
  type WorldSession,
  type WorldSnapshot,
} from "../../src/net";
import { battleState, settlement } from "../../e2e/standin/battleFixtures";
import { battleActionsOf, scriptExhaustedMessage } from "../../e2e/standin/battleScript";
import { useStandin } from "../support/standin";
import { waitFor } from "../support/waitFor";
import { newWorldPlayer } from "../support/worldPlayer";

const standin = useStandin();

interface Recorder {
  snapshots: WorldSnapshot[];
  statuses: ConnectionStatus[];
  toasts: [string, string][];
  disconnects: [number, string][];
  kicks: DuplicateLoginKick[];
  battleStates: (BattleState | null)[];
  rejections: unknown[];
  /** Every callback, by name, in order. */
  calls: string[];
}

function recorder(): Recorder {
  return { snapshots: [], statuses: [], toasts: [], disconnects: [], kicks: [], battleStates: [], rejections: [], calls: [] };
}

/** A cache over the stand-in's map route that never prefetches, so a transfer target stays uncached. */
function nonPrefetchingCache(): WorldMapCache {
  const cache = new MapBundleCache();
  return {
    seed: (bundle) => cache.seed(bundle),
    getCached: (mapId) => cache.getCached(mapId),
    getOrFetch: (mapId, token, base) => cache.getOrFetch(mapId, token, base),
  };
}

const newPlayer = () => newWorldPlayer(standin().httpBaseUrl);

async function enter(
  player: { token: string; character: CharacterSummary },
  record = recorder(),
  mapCache?: WorldMapCache,
): Promise<{ session: WorldSession; record: Recorder }> {
  const push =
    <T>(name: string, list: T[]) =>
    (value: T) => {
      record.calls.push(name);
      list.push(value);
    };
  const session = await enterWorldSession(
    {
      accessToken: player.token,
      character: player.character,
      httpBaseUrl: standin().httpBaseUrl,
      wsBaseUrl: standin().wsBaseUrl,
      onSnapshotChange: push("snapshot", record.snapshots),
      onConnectionStatusChange: push("status", record.statuses),
      onMoveRejected: push("moveRejected", record.rejections),
      onToastMessage: (text, tone) => push("toast", record.toasts)([text, tone]),
      onDisconnected: (code, reason) => push("disconnected", record.disconnects)([code, reason]),
      onKickedByDuplicateLogin: push("kicked", record.kicks),
      onBattleStateChange: push("battleState", record.battleStates),
      onRpgStateChange: () => record.calls.push("rpgState"),
      onChatHistory: () => record.calls.push("chatHistory"),
    },
    mapCache === undefined ? {} : { mapCache },
  );
  return { session, record };
}

function last<T>(list: readonly T[]): T | undefined {
  return list[list.length - 1];
}

/** Walks the steps in order, each one acknowledged and in the room state before the next. */
async function walk(session: WorldSession, record: Recorder, directions: Direction[]): Promise<void> {
  for (const direction of directions) {
    const before = last(record.snapshots)?.localPlayer?.stepSeq ?? 0;
    const seq = session.sendStep(direction, false);
    expect(seq).toBeGreaterThan(before);
    await waitFor(() => last(record.snapshots)?.localPlayer?.stepSeq === seq);
  }
}

function movesOf(characterId: string): number[] {
  return standin()
    .rooms.realtime.received.filter((message) => message.characterId === characterId && message.type === "move")
    .map((message) => (message.payload as { seq: number }).seq);
}

function expectOnlyValidMessages(): void {
  const invalid = standin().rooms.realtime.received.filter((message) => message.issues !== null);
  expect(invalid).toEqual([]);
}

describe("world session over loopback", () => {
  it("enters the world with the character as the local player of the room state", async () => {
    const player = await newPlayer();
    const { session, record } = await enter(player);
    await waitFor(() => record.statuses.includes("connected"));
    await waitFor(() => last(record.snapshots)?.players.some((entry) => entry.characterId === player.character.id) === true);
    const snapshot = last(record.snapshots);
    expect(snapshot?.mapId).toBe("MAP_PALLET_TOWN_PLAYERS_HOUSE_2F");
    expect(snapshot?.localPlayer).toMatchObject({
      sessionId: session.getCurrentRoom()?.sessionId,
      characterId: player.character.id,
      name: player.character.name,
      x: 4,
      y: 4,
    });
    expect(snapshot?.lastEventNote).toBe("自宅 2F · 1 线在线同步中");
    await walk(session, record, ["up"]);
    expect(last(record.snapshots)?.localPlayer).toMatchObject({ x: 4, y: 3, facing: "up" });
    session.logout();
    expectOnlyValidMessages();
  });

  it("raises GameQueuePendingError with the ticket when the server answers 202", async () => {
    const player = await newPlayer();
    standin().store.world.queueAhead = 4;
    try {
      const entering = enter(player);
      await expect(entering).rejects.toBeInstanceOf(GameQueuePendingError);
      const error = (await entering.catch((caught: unknown) => caught)) as GameQueuePendingError;
      expect(error.queued).toMatchObject({ queued: true, position: 4, characterId: player.character.id });
      expect(error.message).toBe("服务器满载排队中（第 4 位）");
    } finally {
      standin().store.world.queueAhead = 0;
    }
  });

  it("refuses a step into a wall, and a scripted one, with the authoritative tile", async () => {
    const player = await newPlayer();
    const { session, record } = await enter(player);
    await walk(session, record, ["up", "up", "up"]);
    session.sendStep("up", false);
    await waitFor(() => record.rejections.length === 1);
    expect(record.rejections[0]).toMatchObject({ seq: 4, reason: "collision_blocked", authoritativeX: 4, authoritativeY: 1 });
    // A scripted refusal of a step the map allows.
    standin().rooms.realtime.scriptedMoveRejections.push("out_of_bounds");
    session.sendStep("down", false);
    await waitFor(() => record.rejections.length === 2);
    expect(record.rejections[1]).toMatchObject({ seq: 5, reason: "out_of_bounds", authoritativeX: 4, authoritativeY: 1, authoritativeFacing: "up" });
    expect(last(record.snapshots)?.lastEventNote).toBe("移动拦截 (out_of_bounds) → 拉回 (4, 1)");
    session.logout();
  });

  it("fetches the bundle of an uncached map before it leaves the old room", async () => {
    const player = await newPlayer();
    const realtime = standin().rooms.realtime;
    realtime.transferCarriesBundle = false;
    standin().control.injectDelay("fetchMapBundle", 300);
    try {
      const { session, record } = await enter(player, recorder(), nonPrefetchingCache());
      await walk(session, record, ["right", "right", "right", "right", "up", "up"]);
      const oldRoom = realtime.worldSeatOf(player.character.id)?.room;
      session.sendStep("up", false);
      await waitFor(() => standin().control.requests({ route: "fetchMapBundle" }).length > 0);
      // The bundle is on its way and the player still stands in the old room.
      expect(record.statuses).toEqual(["connected", "transferring"]);
      expect(realtime.worldSeatOf(player.character.id)?.room).toBe(oldRoom);
      await waitFor(() => last(record.statuses) === "connected" && last(record.snapshots)?.mapId === "MAP_PALLET_TOWN_PLAYERS_HOUSE_1F");
      expect(realtime.worldSeatOf(player.character.id)?.room).not.toBe(oldRoom);
      expect(last(record.snapshots)?.localPlayer).toMatchObject({ x: 10, y: 1 });
      expect(last(record.snapshots)?.mapBundle.name["zh-Hans"]).toBe("自宅 1F");
      expect(record.disconnects).toEqual([]);
      session.logout();
    } finally {
      realtime.transferCarriesBundle = true;
      standin().control.injectDelay("fetchMapBundle", 0);
    }
  });

  it("survives a dropped connection and delivers every step once", async () => {
    const player = await newPlayer();
    const { session, record } = await enter(player);
    await walk(session, record, ["right"]);
    standin().rooms.realtime.dropConnection(player.character.id);
    await waitFor(() => record.statuses.includes("reconnecting"));
    session.sendStep("right", false);
    session.sendStep("down", false);
    await waitFor(() => last(record.snapshots)?.localPlayer?.stepSeq === 3);
    expect(record.statuses).toEqual(["connected", "reconnecting", "connected", "connected"]);
    expect(record.toasts).toEqual([]);
    expect(movesOf(player.character.id)).toEqual([1, 2, 3]);
    expect(last(record.snapshots)?.localPlayer).toMatchObject({ x: 6, y: 5 });
    session.logout();
  });

  it("reports a newer login as one kick and no disconnect", async () => {
    const player = await newPlayer();
    const first = await enter(player);
    await waitFor(() => first.record.statuses.includes("connected"));
    const second = await enter(player);
    await waitFor(() => last(first.record.statuses) === "disconnected");
    await waitFor(() => second.record.snapshots.some((snapshot) => snapshot.lastEventNote === "已原子顶下异地旧窗口并继承最新落盘坐标"));
    expect(first.record.kicks).toEqual([
      {
        code: 4001,
        reason: "DUPLICATE_LOGIN_KICKED",
        message: "当前账号已在另一设备或新窗口登录，本会话已安全存盘并下线",
        supersededByEpoch: 2,
      },
    ]);
    expect(first.record.disconnects).toEqual([]);
    expect(last(second.record.snapshots)?.sessionEpoch).toBe(2);
    second.session.logout();
  });

  it("reports a bare 4001 close with a reason as the kick, once", async () => {
    const player = await newPlayer();
    const { record } = await enter(player);
    await waitFor(() => record.statuses.includes("connected"));
    standin().rooms.realtime.closeWorldConnection(player.character.id, 4001, "DUPLICATE_LOGIN_KICKED");
    await waitFor(() => record.kicks.length === 1);
    expect(record.kicks[0]?.supersededByEpoch).toBe(2);
    expect(record.disconnects).toEqual([]);
  });

  it("keeps a finished battle on screen and clears one whose room closes mid-battle", async () => {
    const player = await newPlayer();
    const { session, record } = await enter(player);
    const realtime = standin().rooms.realtime;
    await waitFor(() => record.statuses.includes("connected"));

    await realtime.startBattle(player.character.id);
    await waitFor(() => record.battleStates.length === 1);
    session.sendBattleAction({ actionType: "run" });
    await waitFor(() => last(record.battleStates)?.phase === "finished");
    await new Promise((resolve) => setTimeout(resolve, 200));
    expect(record.battleStates.map((state) => state?.phase ?? null)).toEqual(["active", "finished"]);

    const midBattle = await realtime.startBattle(player.character.id);
    await waitFor(() => record.battleStates.length === 3);
    await realtime.closeBattle(midBattle);
    await waitFor(() => record.battleStates.length === 4);
    expect(last(record.battleStates)).toBeNull();
    expect(realtime.received.filter((message) => message.room === "battle").map((message) => message.payload)).toEqual([
      { actionType: "run" },
    ]);
    session.logout();
    expectOnlyValidMessages();
  });

  it("plays a scripted battle: states in answer to actions, pushed states, an error when the script runs out", async () => {
    const player = await newPlayer();
    const { session, record } = await enter(player);
    const realtime = standin().rooms.realtime;
    await waitFor(() => record.statuses.includes("connected"));

    const battleRoomId = await realtime.startBattle(player.character.id, {
      initial: battleState({ kind: "trainer", turn: 1 }),
      replies: [battleState({ kind: "trainer", turn: 2, requestState: "switch" })],
      replyDelayMs: 30,
    });
    await waitFor(() => record.battleStates.length === 1);
    expect(record.battleStates[0]).toMatchObject({ battleRoomId, kind: "trainer", turn: 1 });
    session.sendBattleAction({ actionType: "move", moveSlotIndex: 2 });
    await waitFor(() => record.battleStates.length === 2);
    expect(last(record.battleStates)).toMatchObject({ battleRoomId, turn: 2, requestState: "switch" });

    realtime.battleScript(battleRoomId).push(battleState({ kind: "trainer", turn: 2, spectatorCount: 5 }));
    await waitFor(() => record.battleStates.length === 3);
    expect(last(record.battleStates)?.spectatorCount).toBe(5);

    session.sendBattleAction({ actionType: "switch", partySlotIndex: 3 });
    await waitFor(() => record.toasts.some(([text]) => text === scriptExhaustedMessage));
    realtime.battleScript(battleRoomId).queueReplies(battleState({ phase: "finished", requestState: "finished", settlement: settlement() }));
    session.sendBattleAction({ actionType: "forfeit" });
    await waitFor(() => last(record.battleStates)?.phase === "finished");
    expect(battleActionsOf(realtime.received, player.character.id)).toEqual([
      { actionType: "move", moveSlotIndex: 2 },
      { actionType: "switch", partySlotIndex: 3 },
      { actionType: "forfeit" },
    ]);
    session.logout();
    expectOnlyValidMessages();
  });

  it("sends logout on logout and calls nothing back afterwards", async () => {
    const player = await newPlayer();
    const { session, record } = await enter(player);
    await waitFor(() => record.statuses.includes("connected"));
    const realtime = standin().rooms.realtime;
    session.logout();
    const callsAtLogout = record.calls.length;
    await waitFor(() => realtime.worldSeatOf(player.character.id) === undefined);
    await new Promise((resolve) => setTimeout(resolve, 100));
    const fromPlayer = realtime.received.filter((message) => message.characterId === player.character.id);
    expect(fromPlayer.map((message) => message.type)).toEqual(["logout"]);
    expect(record.calls.length).toBe(callsAtLogout);
  });
});
