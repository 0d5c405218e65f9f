import { afterEach, describe, expect, it, vi } from "vitest";
import { CharacterSummary } from "../../src/contract";
import { MapBundleCache } from "../../src/map";
import {
  enterWorldSession,
  type ConnectionStatus,
  type EnterWorldSessionOptions,
  type ToastTone,
  type WorldSession,
  type WorldSessionDependencies,
  type WorldSnapshot,
} from "../../src/net";
import * as fx from "../contract/fixtures";
import { FakeRealtimeClient, FakeRoom } from "./fakeRealtime";

const character = CharacterSummary.parse(fx.character());
const http = "http://game.test:34001";

function reservation(roomId: string, sessionId = `sess-${roomId}`) {
  return { name: "world", roomId, sessionId, processId: "proc-1" };
}

function bundleOf(mapId: string, zhName: string) {
  return { ...fx.mapBundle(), mapId, name: { "zh-Hans": zhName, en: mapId }, contentHash: `hash-${mapId}`, adjacentOpenMapIds: [] };
}

function enterAnswer() {
  return {
    seatReservation: reservation("world-pallet-1", "sess-A"),
    mapId: "MAP_PALLET_TOWN",
    resolvedChannelId: 3,
    mapBundle: fx.mapBundle(),
    devToolsEnabled: false,
  };
}

function transferPayload(withBundle: boolean, mapId = "MAP_VIRIDIAN_CITY") {
  return {
    seatReservation: reservation(`world-${mapId}-2`, "sess-B"),
    transferTicket: "tt-00000001",
    targetMapId: mapId,
    resolvedChannelId: 2,
    spawnX: 4,
    spawnY: 0,
    facing: "down",
    ...(withBundle ? { mapBundle: bundleOf(mapId, "常磐市") } : {}),
  };
}

function battleStarted(roomId = "battle-1") {
  return {
    battleRoomId: roomId,
    battleTicket: "bt-00000001",
    seatReservation: { ...reservation(roomId), name: "battle" },
    kind: "wild",
    role: "p1",
    opponentName: "野生的波波",
  };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

type Event = [string, ...unknown[]];

interface Harness {
  session: WorldSession;
  room: FakeRoom;
  realtime: FakeRealtimeClient;
  events: Event[];
  log: string[];
  cache: MapBundleCache;
  enterRequests: { url: string; init: RequestInit }[];
  named(name: string): unknown[][];
  toasts(): [string, ToastTone][];
  statuses(): ConnectionStatus[];
  lastSnapshot(): WorldSnapshot;
}

interface HarnessOptions {
  options?: Partial<EnterWorldSessionOptions>;
  dependencies?: WorldSessionDependencies;
  /** Map bundles the map route serves; `"hang"` never answers. */
  maps?: Record<string, unknown>;
}

async function enter({ options = {}, dependencies = {}, maps = {} }: HarnessOptions = {}): Promise<Harness> {
  const events: Event[] = [];
  const log: string[] = [];
  const enterRequests: { url: string; init: RequestInit }[] = [];
  vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
    enterRequests.push({ url, init });
    return new Response(JSON.stringify(enterAnswer()), { status: 200 });
  });
  const cache = new MapBundleCache({
    fetch: async (url) => {
      const mapId = decodeURIComponent(url.slice(url.lastIndexOf("/") + 1));
      log.push(`fetch ${mapId}`);
      const served = maps[mapId];
      if (served === "hang") return new Promise<Response>(() => undefined);
      return new Response(JSON.stringify(served ?? {}), { status: served === undefined ? 404 : 200 });
    },
  });
  const realtime = new FakeRealtimeClient(log);
  const record =
    (name: string) =>
    (...args: unknown[]) => {
      events.push([name, ...args]);
    };
  const session = await enterWorldSession(
    {
      accessToken: "token-1",
      character,
      httpBaseUrl: http,
      wsBaseUrl: "ws://game.test:34001",
      onSnapshotChange: record("snapshot"),
      onConnectionStatusChange: record("status"),
      onMoveRejected: record("moveRejected"),
      onToastMessage: record("toast"),
      onDisconnected: record("disconnected"),
      onKickedByDuplicateLogin: record("kicked"),
      onRpgStateChange: record("rpgState"),
      onPcStateChange: record("pcState"),
      onRpgError: record("rpgError"),
      onChatHistory: record("chatHistory"),
      onChatMessage: record("chatMessage"),
      onGmCommandResult: record("gmCommandResult"),
      onNurseJoyHealed: record("nurseJoyHealed"),
      onPvpChallengeInvite: record("pvpInvite"),
      onBattleStateChange: record("battleState"),
      ...options,
    },
    { createRealtimeClient: () => realtime, mapCache: cache, ...dependencies },
  );
  const room = realtime.rooms[0];
  if (room === undefined) throw new Error("no world room joined");
  const named = (name: string) => events.filter(([event]) => event === name).map(([, ...args]) => args);
  return {
    session,
    room,
    realtime,
    events,
    log,
    cache,
    enterRequests,
    named,
    toasts: () => named("toast") as [string, ToastTone][],
    statuses: () => named("status").map(([status]) => status as ConnectionStatus),
    lastSnapshot: () => {
      const snapshots = named("snapshot");
      const last = snapshots[snapshots.length - 1];
      if (last === undefined) throw new Error("no snapshot published");
      return last[0] as WorldSnapshot;
    },
  };
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("entering the world", () => {
  it("posts the character and channel with the bearer token, seeds the cache and joins the seat", async () => {
    const h = await enter({ options: { preferredChannelId: 7, queueTicketId: "ticket-0001" } });
    const [request] = h.enterRequests;
    expect(request?.url).toBe(`${http}/api/v1/world/enter`);
    expect(request?.init.method).toBe("POST");
    expect(new Headers(request?.init.headers).get("authorization")).toBe("Bearer token-1");
    expect(JSON.parse(String(request?.init.body))).toEqual({
      characterId: character.id,
      preferredChannelId: 7,
      queueTicketId: "ticket-0001",
    });
    expect(h.cache.getCached("MAP_PALLET_TOWN")?.contentHash).toBe(fx.mapBundle().contentHash);
    expect(h.realtime.reservations[0]).toEqual(reservation("world-pallet-1", "sess-A"));
    expect(h.room.reconnection.minUptime).toBe(0);
  });

  it("asks for channel 1 and no ticket when none is given", async () => {
    const h = await enter();
    expect(JSON.parse(String(h.enterRequests[0]?.init.body))).toEqual({ characterId: character.id, preferredChannelId: 1 });
  });

  it("publishes a first snapshot with the character as the local player", async () => {
    const h = await enter();
    const snapshot = h.lastSnapshot();
    expect(snapshot).toMatchObject({
      roomId: "world-pallet-1",
      sessionId: "sess-A",
      sessionEpoch: 1,
      mapId: "MAP_PALLET_TOWN",
      channelId: 3,
      devToolsEnabled: false,
      lastEventNote: "已进入 真新镇 (3 线)",
    });
    expect(snapshot.localPlayer).toMatchObject({ sessionId: "sess-A", characterId: character.id, x: 12, y: 30 });
    expect(snapshot.players).toHaveLength(1);
  });

  it("finds the local player by session id, else by character id", async () => {
    const h = await enter();
    const players = new Map<string, unknown>([
      ["sess-Z", { characterId: character.id, name: "旧窗口" }],
      ["sess-A", { characterId: "someone-else", name: "本窗口" }],
    ]);
    h.room.setState({ players });
    expect(h.lastSnapshot().localPlayer?.name).toBe("本窗口");
    players.delete("sess-A");
    h.room.setState({ players });
    expect(h.lastSnapshot().localPlayer?.name).toBe("旧窗口");
    h.room.setState({ players: new Map([["sess-Q", { characterId: "x" }]]) });
    expect(h.lastSnapshot().localPlayer).toBeNull();
  });
});

describe("world room messages", () => {
  // (message, payload) → the one toast it shows.
  const toastCases: [string, unknown, string, ToastTone][] = [
    ["channel_switch_error", { message: "目标线路已满" }, "目标线路已满", "warning"],
    ["channel_switch_error", {}, "切换分线失败", "warning"],
    ["channel_switch_noop", undefined, "当前已在 3 线", "info"],
    ["starter_claim_error", {}, "无法重复领取御三家", "warning"],
    ["dev_set_lead_error", { message: "" }, "队首切换被拒绝", "warning"],
    ["rpg_error", {}, "操作未执行", "warning"],
    ["chat_error", { message: 42 }, "消息发送失败", "warning"],
    ["npc_dialogue", { speaker: "大木博士", text: "欢迎来到宝可梦的世界！", roleKind: "oak" }, "大木博士：欢迎来到宝可梦的世界！", "info"],
    ["npc_dialogue", { speaker: "", text: "前方是1号道路", roleKind: "sign" }, "前方是1号道路", "info"],
    ["mart_opened", undefined, "欢迎光临友好商店！请选择购买或出售道具。", "info"],
    ["mart_tx_ok", { mode: "sell", quantity: 3, remainingGold: 1200 }, "出售完成（×3），当前金币 ₽1200", "success"],
    ["mart_tx_ok", { mode: "buy" }, "购买成功（×1），当前金币 ₽0", "success"],
    ["bag_item_used", { repelStepsRemaining: 100 }, "已喷洒除虫喷雾（有效步数 100 步）", "success"],
    ["bag_item_used", { repelStepsRemaining: 0 }, "道具已生效！", "success"],
    ["bag_item_destroyed", {}, "已销毁道具 ×1（剩余 0）", "info"],
    ["bag_item_destroyed", { destroyedQuantity: 5, remainingQuantity: 2 }, "已销毁道具 ×5（剩余 2）", "info"],
    ["hotbar_updated", { notice: "已绑定到快捷栏", unboundBattleNotice: "战斗快捷栏已解绑" }, "已绑定到快捷栏 ｜ 战斗快捷栏已解绑", "warning"],
    ["hotbar_updated", { notice: "已绑定到快捷栏", unboundBattleNotice: "" }, "已绑定到快捷栏", "success"],
    ["party_pokemon_released", {}, "宝可梦已放生", "info"],
    ["follower_updated", { followerEnabled: true }, "已更新大世界跟随宝可梦！", "success"],
    ["follower_updated", { followerEnabled: false }, "已收回跟随宝可梦。", "success"],
    ["chat_dnd_state", { enabled: true }, "已开启勿扰模式（私聊将自动回复）", "info"],
    ["chat_dnd_state", {}, "已关闭勿扰模式", "info"],
    ["move_learn_resolved", { decision: "replace" }, "已成功替换学习新招式！", "info"],
    ["move_learn_resolved", { decision: "skip" }, "已跳过学习该招式", "info"],
    ["pvp_challenge_sent", {}, "已向 玩家 发出 1v1 切磋邀请，等待对方响应…", "info"],
    ["pvp_challenge_sent", { targetName: "小茂" }, "已向 小茂 发出 1v1 切磋邀请，等待对方响应…", "info"],
    ["pvp_challenge_declined", {}, "对方 婉拒了你的切磋邀请", "warning"],
    ["starter_claimed", { speciesId: 4 }, "已从大木博士处领到初始搭档 #4，心金跟随已激活！", "success"],
    ["dev_set_lead_ok", { speciesId: 25, isShiny: true, followerVisible: true }, "[DEV] 队首已切换为 #25 ★闪光（心金地面跟随中）", "info"],
    ["dev_set_lead_ok", { speciesId: 500, isShiny: true, followerVisible: false }, "[DEV] 队首已切换为合众 #500（触发优雅降级：仅 HUD 图标展示）", "info"],
  ];

  it.each(toastCases)("%s %j shows one toast", async (type, payload, text, tone) => {
    const h = await enter();
    h.room.emit(type, payload);
    expect(h.toasts()).toEqual([[text, tone]]);
  });

  it("reports an RPG refusal to its callback after the toast", async () => {
    const h = await enter();
    h.room.emit("rpg_error", { message: "背包已满" });
    expect(h.events.filter(([name]) => name === "toast" || name === "rpgError")).toEqual([
      ["toast", "背包已满", "warning"],
      ["rpgError"],
    ]);
  });

  it("shows no toast for a hotbar update without notices", async () => {
    const h = await enter();
    h.room.emit("hotbar_updated", { notice: "", unboundBattleNotice: null });
    expect(h.toasts()).toEqual([]);
  });

  it("publishes the notes of claimed starters and dev lead changes", async () => {
    const h = await enter();
    h.room.emit("starter_claimed", { speciesId: 7 });
    expect(h.lastSnapshot().lastEventNote).toBe("已从大木博士处领到初始搭档 #7，心金跟随已激活！");
    h.room.emit("dev_set_lead_ok", { speciesId: 150, isShiny: false, followerVisible: true });
    expect(h.lastSnapshot().lastEventNote).toBe("[DEV] 队首已切换为 #150（心金地面跟随中）");
  });

  // (message, valid payload, callback) → the callback gets the validated record; a broken payload calls nothing.
  const recordCases: [string, unknown, string, unknown][] = [
    ["rpg_state", fx.rpgState(), "rpgState", { ...fx.rpgState(), gold: -1 }],
    ["pc_state", fx.pcState(), "pcState", { ...fx.pcState(), unlockedBoxes: 0 }],
    ["chat_message", fx.chatMessage(), "chatMessage", { ...fx.chatMessage(), content: "" }],
    [
      "pvp_challenge_invite",
      {
        challengeId: "duel-0001",
        challengerCharacterId: fx.ids.otherCharacter,
        targetCharacterId: fx.ids.character,
        challengerName: "小茂",
        targetName: "小赤",
        levelMode: "flat_50",
        expiresAtMs: 1714550460000,
      },
      "pvpInvite",
      { challengeId: "duel-0001" },
    ],
  ];

  it.each(recordCases)("%s passes its record to the callback and ignores a broken one", async (type, valid, callback, broken) => {
    const h = await enter();
    h.room.emit(type, broken);
    expect(h.named(callback)).toEqual([]);
    h.room.emit(type, valid);
    expect(h.named(callback)).toEqual([[valid]]);
    expect(h.toasts()).toEqual([]);
  });

  it("hands the list of a chat history on", async () => {
    const h = await enter();
    h.room.emit("chat_history", { messages: [fx.chatMessage()] });
    h.room.emit("chat_history", { messages: [{ id: "" }] });
    expect(h.named("chatHistory")).toEqual([[[fx.chatMessage()]]]);
  });

  it("reports a GM command result and toasts it by its outcome", async () => {
    const h = await enter();
    const refused = { ok: false, verb: "//tp", code: "FORBIDDEN", message: "权限不足" };
    h.room.emit("gm_command_result", refused);
    h.room.emit("gm_command_result", { ...refused, ok: true, message: "已传送" });
    h.room.emit("gm_command_result", { ...refused, ok: "yes" });
    expect(h.named("gmCommandResult")).toHaveLength(2);
    expect(h.toasts()).toEqual([
      ["[GM //tp] 权限不足", "warning"],
      ["[GM //tp] 已传送", "success"],
    ]);
  });

  it("silences nurse dialogue under fast text, and only nurse dialogue", async () => {
    const h = await enter({ options: { isFastTextEnabled: () => true } });
    h.room.emit("npc_dialogue", { speaker: "乔伊", text: "欢迎光临宝可梦中心", roleKind: "nurse_joy" });
    h.room.emit("npc_dialogue", { speaker: "店员", text: "需要什么？", roleKind: "mart_clerk" });
    expect(h.toasts()).toEqual([["店员：需要什么？", "info"]]);
  });

  it("reports a heal to its callback, or toasts it when there is none", async () => {
    const withCallback = await enter();
    withCallback.room.emit("nurse_joy_healed", { healedCount: 3 });
    withCallback.room.emit("nurse_joy_healed", {});
    expect(withCallback.named("nurseJoyHealed")).toEqual([[3], [0]]);
    expect(withCallback.toasts()).toEqual([]);

    const withoutCallback = await enter({ options: { onNurseJoyHealed: undefined } });
    withoutCallback.room.emit("nurse_joy_healed", { healedCount: 2 });
    expect(withoutCallback.toasts()).toEqual([["乔伊护士已为全部 2 只随身宝可梦恢复满状态！", "success"]]);
    // The note waits for the next snapshot.
    expect(withoutCallback.lastSnapshot().lastEventNote).toBe("已进入 真新镇 (3 线)");
    withoutCallback.room.setState({});
    expect(withoutCallback.lastSnapshot().lastEventNote).toBe("乔伊护士已为全部 2 只随身宝可梦恢复满状态！");
  });

  it("takes the well-typed members of world_ready and goes connected", async () => {
    const h = await enter();
    h.room.emit("world_ready", { mapId: "MAP_PALLET_TOWN", channelId: 5, sessionEpoch: "9", devToolsEnabled: true });
    expect(h.statuses()).toEqual(["connected"]);
    expect(h.lastSnapshot()).toMatchObject({
      channelId: 5,
      sessionEpoch: 1,
      devToolsEnabled: true,
      lastEventNote: "真新镇 · 5 线在线同步中",
    });
    h.room.emit("world_ready", { sessionEpoch: 4, kickedPreviousSession: true });
    expect(h.lastSnapshot()).toMatchObject({ sessionEpoch: 4, lastEventNote: "已原子顶下异地旧窗口并继承最新落盘坐标" });
  });

  it("notes acknowledged steps and ledge jumps", async () => {
    const h = await enter();
    h.room.emit("move_ack", { x: 3, y: 4, jumpedLedge: false });
    expect(h.lastSnapshot().lastEventNote).toBe("权威坐标 (3, 4)");
    h.room.emit("move_ack", { x: 3, y: 6, jumpedLedge: true });
    expect(h.lastSnapshot().lastEventNote).toBe("跨越单向跳台 → (3, 6)");
  });

  it("reports a refused step with the authoritative tile", async () => {
    const h = await enter();
    h.room.emit("move_rejected", {
      seq: 4,
      reason: "collision_blocked",
      messageKey: "MOVE_BLOCKED",
      authoritativeX: 2,
      authoritativeY: 9,
    });
    expect(h.named("moveRejected")).toEqual([
      [
        {
          seq: 4,
          reason: "collision_blocked",
          messageKey: "MOVE_BLOCKED",
          authoritativeX: 2,
          authoritativeY: 9,
          authoritativeFacing: "down",
        },
      ],
    ]);
    expect(h.lastSnapshot().lastEventNote).toBe("移动拦截 (collision_blocked) → 拉回 (2, 9)");
  });

  it("ignores unknown messages and payloads that are not objects", async () => {
    const h = await enter();
    const before = h.events.length;
    h.room.emit("weather_changed", { rain: true });
    h.room.emit("map_transfer", "not a transfer");
    h.room.emit("session_kicked", { code: 4001 });
    expect(h.events.length).toBe(before);
  });
});

describe("senders", () => {
  const pokemon = fx.ids.pokemon;
  // (call, message type, payload)
  const cases: [string, (session: WorldSession) => void, string, unknown][] = [
    ["switchChannel", (s) => s.switchChannel(4), "switch_channel", { targetChannelId: 4 }],
    ["claimStarter", (s) => s.claimStarter(7), "claim_starter", { starterSpeciesId: 7 }],
    ["devSetLead", (s) => s.devSetLead(25, true), "dev_set_lead", { speciesId: 25, isShiny: true }],
    ["requestRpgState", (s) => s.requestRpgState(), "request_rpg_state", {}],
    ["interactNpc", (s) => s.interactNpc(0), "interact_npc", { npcLocalIndex: 0 }],
    ["nurseJoyHeal", (s) => s.nurseJoyHeal(), "nurse_joy_heal", {}],
    ["martBuy", (s) => s.martBuy(4, 10), "mart_buy", { itemId: 4, quantity: 10 }],
    ["martSell", (s) => s.martSell(17, 2), "mart_sell", { itemId: 17, quantity: 2 }],
    ["openPcStorage", (s) => s.openPcStorage(), "pc_open", {}],
    [
      "pcTransfer",
      (s) => s.pcTransfer({ operation: "withdraw_to_party", pokemonId: pokemon }),
      "pc_transfer",
      { operation: "withdraw_to_party", pokemonId: pokemon },
    ],
    ["reorderParty", (s) => s.reorderParty("a", "b"), "party_reorder", { firstPokemonId: "a", secondPokemonId: "b" }],
    ["releasePokemon", (s) => s.releasePokemon(pokemon), "party_release", { pokemonId: pokemon }],
    ["setFollowerPokemon", (s) => s.setFollowerPokemon(pokemon), "party_set_follower", { action: "set", pokemonId: pokemon }],
    ["hideFollowerPokemon", (s) => s.hideFollowerPokemon(), "party_set_follower", { action: "hide" }],
    ["applyBagItem (item only)", (s) => s.applyBagItemOutOfBattle(17), "bag_use_item", { itemId: 17 }],
    ["applyBagItem (empty target)", (s) => s.applyBagItemOutOfBattle(17, ""), "bag_use_item", { itemId: 17 }],
    [
      "applyBagItem (target, slot 0)",
      (s) => s.applyBagItemOutOfBattle(30, pokemon, 0),
      "bag_use_item",
      { itemId: 30, targetPokemonId: pokemon, replaceMoveSlotIndex: 0 },
    ],
    ["destroyBagItem", (s) => s.destroyBagItem(17, 3), "bag_destroy", { itemId: 17, quantity: 3 }],
    ["registerHotbarSlot", (s) => s.registerHotbarSlot("general", 2, 17), "hotbar_register", { slotKind: "general", slotIndex: 2, itemId: 17 }],
    ["unregisterHotbarSlot", (s) => s.unregisterHotbarSlot("battle", 9), "hotbar_unregister", { slotKind: "battle", slotIndex: 9 }],
    ["triggerHotbarSlot", (s) => s.triggerHotbarSlot("general", 1), "hotbar_trigger", { slotKind: "general", slotIndex: 1 }],
    [
      "triggerHotbarSlot (target)",
      (s) => s.triggerHotbarSlot("general", 1, pokemon),
      "hotbar_trigger",
      { slotKind: "general", slotIndex: 1, targetPokemonId: pokemon },
    ],
    [
      "resolvePendingMoveLearn (skip)",
      (s) => s.resolvePendingMoveLearn(pokemon, 52, "skip"),
      "resolve_move_learn",
      { pokemonId: pokemon, moveId: 52, decision: "skip" },
    ],
    [
      "resolvePendingMoveLearn (slot 0)",
      (s) => s.resolvePendingMoveLearn(pokemon, 52, "replace", 0),
      "resolve_move_learn",
      { pokemonId: pokemon, moveId: 52, decision: "replace", replaceSlotIndex: 0 },
    ],
    ["sendPvpChallenge", (s) => s.sendPvpChallenge(fx.ids.otherCharacter, "flat_50"), "pvp_challenge_send", { targetCharacterId: fx.ids.otherCharacter, levelMode: "flat_50" }],
    ["respondPvpChallenge", (s) => s.respondPvpChallenge("duel-0001", false), "pvp_challenge_respond", { challengeId: "duel-0001", accept: false }],
    ["spectateBattle", (s) => s.spectateBattle(fx.ids.otherCharacter), "spectate_battle", { targetCharacterId: fx.ids.otherCharacter }],
    ["sendChatOrGmCommand", (s) => s.sendChatOrGmCommand("world", "你好", ""), "chat_send", { channel: "world", content: "你好" }],
    [
      "sendChatOrGmCommand (whisper)",
      (s) => s.sendChatOrGmCommand("whisper", "在吗", "小茂"),
      "chat_send",
      { channel: "whisper", content: "在吗", targetCharacterName: "小茂" },
    ],
    ["setChatDnd", (s) => s.setChatDnd(true, "稍后回复"), "chat_set_dnd", { enabled: true, autoReply: "稍后回复" }],
    ["giveHeldItem", (s) => s.giveHeldItem(pokemon, 200), "pokemon_give_item", { pokemonId: pokemon, itemId: 200 }],
    ["takeHeldItem", (s) => s.takeHeldItem(pokemon), "pokemon_take_item", { pokemonId: pokemon }],
    ["sortPcBoxes", (s) => s.sortPcBoxes("all_boxes", "level"), "pc_sort_boxes", { scope: "all_boxes", criterion: "level" }],
    ["sortPcBoxes (box 0)", (s) => s.sortPcBoxes("single_box", "name", 0), "pc_sort_boxes", { scope: "single_box", criterion: "name", boxIndex: 0 }],
    ["renamePcBox", (s) => s.renamePcBox(2, "水系"), "pc_rename_box", { boxIndex: 2, name: "水系" }],
  ];

  it.each(cases)("%s", async (_name, call, type, payload) => {
    const h = await enter();
    call(h.session);
    expect(h.room.sent).toEqual([[type, payload]]);
  });

  it("sends a copy of the ids of a batch move", async () => {
    const h = await enter();
    const ids: string[] = [fx.ids.pokemon];
    h.session.batchMovePcPokemon(ids, 3);
    ids.push(fx.ids.otherPokemon);
    expect(h.room.sent).toEqual([["pc_batch_move", { pokemonIds: [fx.ids.pokemon], targetBoxIndex: 3 }]]);
  });

  it("numbers steps 1, 2, 3 and keeps counting without a room", async () => {
    const h = await enter();
    expect([h.session.sendStep("up", false), h.session.sendStep("left", true), h.session.sendStep("up", false)]).toEqual([1, 2, 3]);
    expect(h.room.messagesOf("move")).toEqual([
      { seq: 1, direction: "up", isRunning: false },
      { seq: 2, direction: "left", isRunning: true },
      { seq: 3, direction: "up", isRunning: false },
    ]);
    h.session.logout();
    expect(h.session.sendStep("down", false)).toBe(4);
    expect(h.room.messagesOf("move")).toHaveLength(3);
  });

  it("drops the connection without a consented leave", async () => {
    const h = await enter();
    h.session.simulateNetworkDrop();
    expect(h.room.leaves).toEqual([false]);
  });
});

describe("connection events", () => {
  it("goes reconnecting on a drop and connected on the reconnect", async () => {
    const h = await enter();
    h.room.drop();
    h.room.reconnect();
    expect(h.statuses()).toEqual(["reconnecting", "connected"]);
  });

  it("reports a closed room as a disconnect with its code and reason", async () => {
    const h = await enter();
    h.room.close(4002, "room disposed");
    expect(h.statuses()).toEqual(["disconnected"]);
    expect(h.named("disconnected")).toEqual([[4002, "room disposed"]]);
  });

  it("reports a kick told by close code 4001 once, with the next epoch", async () => {
    const h = await enter();
    h.room.emit("world_ready", { sessionEpoch: 6 });
    h.room.close(4001, "DUPLICATE_LOGIN_KICKED");
    h.room.close(4001, "DUPLICATE_LOGIN_KICKED");
    expect(h.named("kicked")).toEqual([
      [
        {
          code: 4001,
          reason: "DUPLICATE_LOGIN_KICKED",
          message: "当前账号已在另一设备或新窗口登录，本会话已安全存盘并下线",
          supersededByEpoch: 7,
        },
      ],
    ]);
    expect(h.named("disconnected")).toEqual([]);
  });

  it("reports session_kicked followed by close 4001 as one kick and no disconnect", async () => {
    const h = await enter();
    const kick = { code: 4001, reason: "DUPLICATE_LOGIN_KICKED", message: "已在别处登录", supersededByEpoch: 2 };
    h.room.emit("session_kicked", kick);
    h.room.drop();
    h.room.close(4001, "");
    expect(h.named("kicked")).toEqual([[kick]]);
    expect(h.named("disconnected")).toEqual([]);
    expect(h.statuses()).toEqual(["disconnected"]);
  });

  it("reports the library's own shutdown close (4001 without a reason) as a plain disconnect", async () => {
    const h = await enter();
    h.room.close(4001, undefined);
    expect(h.named("kicked")).toEqual([]);
    expect(h.named("disconnected")).toEqual([[4001, ""]]);
  });
});

describe("map transfer", () => {
  it("switches to the new room with the payload's bundle", async () => {
    const h = await enter();
    const old = h.room;
    old.emit("map_transfer", transferPayload(true));
    await flush();
    const [, next] = h.realtime.rooms;
    expect(next?.roomId).toBe("world-MAP_VIRIDIAN_CITY-2");
    expect(old.reconnection.enabled).toBe(false);
    expect(old.leaves).toEqual([true]);
    expect(h.cache.getCached("MAP_VIRIDIAN_CITY")?.name["zh-Hans"]).toBe("常磐市");
    expect(h.session.getCurrentRoom()).toBe(next);
    expect(next?.reconnection.minUptime).toBe(0);
    expect(h.statuses()).toEqual(["transferring"]);
    expect(h.lastSnapshot()).toMatchObject({
      roomId: "world-MAP_VIRIDIAN_CITY-2",
      mapId: "MAP_VIRIDIAN_CITY",
      channelId: 2,
      lastEventNote: "已无缝切换至 常磐市 (2 线)",
    });
    next?.emit("world_ready", { mapId: "MAP_VIRIDIAN_CITY", channelId: 2 });
    expect(h.statuses()).toEqual(["transferring", "connected"]);
  });

  it("fetches an uncached bundle before it leaves the old room", async () => {
    const h = await enter({ maps: { MAP_VIRIDIAN_CITY: bundleOf("MAP_VIRIDIAN_CITY", "常磐市") } });
    h.log.length = 0;
    h.room.emit("map_transfer", transferPayload(false));
    await flush();
    expect(h.log.slice(0, 3)).toEqual(["fetch MAP_VIRIDIAN_CITY", "leave world-pallet-1", "join world-MAP_VIRIDIAN_CITY-2"]);
    expect(h.lastSnapshot().mapBundle.name["zh-Hans"]).toBe("常磐市");
  });

  it("mutes the old room and reports no reconnecting while the transfer runs", async () => {
    let release: (room: FakeRoom) => void = () => undefined;
    const h = await enter();
    h.realtime.answerNext(new Promise<FakeRoom>((resolve) => (release = resolve)));
    const old = h.room;
    old.emit("map_transfer", transferPayload(true));
    await flush();
    old.drop();
    old.close(4000, "");
    old.emit("world_ready", { channelId: 9 });
    const next = new FakeRoom("world-next", "sess-B");
    release(next);
    await flush();
    // The old room still speaks for messages that are not tied to the current room.
    old.emit("chat_error", {});
    old.emit("move_ack", { x: 1, y: 1 });
    expect(h.statuses()).toEqual(["transferring"]);
    expect(h.named("disconnected")).toEqual([]);
    expect(h.toasts()).toEqual([["消息发送失败", "warning"]]);
    expect(h.lastSnapshot()).toMatchObject({ roomId: "world-next", channelId: 2 });
  });

  it("reports no reconnecting for a drop while the target bundle loads", async () => {
    const h = await enter({ maps: { MAP_VIRIDIAN_CITY: "hang" }, dependencies: { transferBundleTimeoutMs: 50 } });
    h.room.emit("map_transfer", transferPayload(false));
    h.room.drop();
    expect(h.statuses()).toEqual(["transferring"]);
  });

  it("fails with 4002 when the new room cannot be joined", async () => {
    const h = await enter();
    h.realtime.answerNext(new Error("seat expired"));
    h.room.emit("map_transfer", transferPayload(true));
    await flush();
    expect(h.toasts()).toEqual([["切换地图分线失败: seat expired", "warning"]]);
    expect(h.named("disconnected")).toEqual([[4002, "MAP_TRANSFER_FAILED"]]);
    expect(h.statuses()).toEqual(["transferring", "disconnected"]);
    expect(h.session.getCurrentRoom()).toBeNull();
  });

  it("fails with 4002 and leaves the old room when the bundle cannot be fetched", async () => {
    const h = await enter();
    h.room.emit("map_transfer", transferPayload(false));
    await flush();
    expect(h.toasts()).toEqual([["切换地图分线失败: 拉取地图 MAP_VIRIDIAN_CITY 失败", "warning"]]);
    expect(h.named("disconnected")).toEqual([[4002, "MAP_TRANSFER_FAILED"]]);
    expect(h.statuses()).toEqual(["transferring", "disconnected"]);
    expect(h.room.leaves).toEqual([true]);
    expect(h.realtime.reservations).toHaveLength(1);
  });

  it("gives up on a bundle fetch that hangs", async () => {
    const h = await enter({ maps: { MAP_VIRIDIAN_CITY: "hang" }, dependencies: { transferBundleTimeoutMs: 20 } });
    h.room.emit("map_transfer", transferPayload(false));
    await new Promise((resolve) => setTimeout(resolve, 60));
    expect(h.toasts()).toEqual([["切换地图分线失败: 拉取地图 MAP_VIRIDIAN_CITY 超时", "warning"]]);
    expect(h.statuses()).toEqual(["transferring", "disconnected"]);
    // A later drop of the left room is no longer the session's concern.
    h.room.drop();
    expect(h.statuses()).toEqual(["transferring", "disconnected"]);
  });
});

describe("battle rooms", () => {
  async function inBattle() {
    const h = await enter();
    h.room.emit("battle_started", battleStarted());
    await flush();
    const battle = h.realtime.rooms[1];
    if (battle === undefined) throw new Error("no battle room joined");
    return { ...h, battle };
  }

  it("joins from the payload's seat and passes valid battle states on", async () => {
    const h = await inBattle();
    expect(h.realtime.reservations[1]).toEqual({ ...reservation("battle-1"), name: "battle" });
    h.battle.emit("battle_state", { ...fx.battleState(), turn: -1 });
    h.battle.emit("battle_state", fx.battleState());
    expect(h.named("battleState")).toEqual([[fx.battleState()]]);
    h.battle.emit("battle_error", {});
    h.battle.emit("battle_error", { message: "招式PP不足" });
    expect(h.toasts()).toEqual([
      ["战斗指令无效", "warning"],
      ["招式PP不足", "warning"],
    ]);
    h.session.sendBattleAction({ actionType: "move", moveSlotIndex: 2 });
    expect(h.battle.sent).toEqual([["battle_action", { actionType: "move", moveSlotIndex: 2 }]]);
  });

  it("keeps a finished battle's last state when its room closes", async () => {
    const h = await inBattle();
    const finished = { ...fx.battleState(), phase: "finished", requestState: "finished", settlement: fx.battleSettlement() };
    h.battle.emit("battle_state", finished);
    h.battle.close(4000);
    expect(h.named("battleState")).toEqual([[finished]]);
    h.session.sendBattleAction({ actionType: "run" });
    expect(h.battle.sent).toEqual([]);
  });

  it("clears the battle view when the room closes mid-battle", async () => {
    const h = await inBattle();
    h.battle.emit("battle_state", fx.battleState());
    h.battle.close(1006);
    expect(h.named("battleState")).toEqual([[fx.battleState()], [null]]);
  });

  it("leaves the battle view on request and asks for the RPG state", async () => {
    const h = await inBattle();
    h.battle.emit("battle_state", fx.battleState());
    h.session.leaveBattleView();
    h.battle.close(4000);
    h.battle.emit("battle_state", fx.battleState());
    expect(h.named("battleState")).toEqual([[fx.battleState()], [null]]);
    expect(h.battle.leaves).toEqual([true]);
    expect(h.room.sent).toEqual([["request_rpg_state", {}]]);
  });

  it("leaves the previous battle room when a new battle starts", async () => {
    const h = await inBattle();
    h.room.emit("battle_started", battleStarted("battle-2"));
    await flush();
    expect(h.battle.leaves).toEqual([true]);
    h.battle.emit("battle_state", fx.battleState());
    h.realtime.rooms[2]?.emit("battle_state", { ...fx.battleState(), battleRoomId: "battle-2" });
    expect(h.named("battleState")).toEqual([[{ ...fx.battleState(), battleRoomId: "battle-2" }]]);
  });

  it("toasts a failed battle join and keeps the world session", async () => {
    const h = await enter();
    h.realtime.answerNext(new Error("battle is over"));
    h.room.emit("battle_started", battleStarted());
    await flush();
    expect(h.toasts()).toEqual([["连接战斗房间失败: battle is over", "warning"]]);
    expect(h.session.getCurrentRoom()).toBe(h.room);
    h.session.requestRpgState();
    expect(h.room.sent).toEqual([["request_rpg_state", {}]]);
  });
});

describe("logout", () => {
  it("sends logout, leaves both rooms with consent and calls back no more", async () => {
    const h = await enter();
    h.room.emit("battle_started", battleStarted());
    await flush();
    const battle = h.realtime.rooms[1];
    h.session.logout();
    expect(h.room.sent).toEqual([["logout", {}]]);
    expect(h.room.reconnection.enabled).toBe(false);
    expect(h.room.leaves).toEqual([true]);
    expect(battle?.leaves).toEqual([true]);
    expect(h.session.getCurrentRoom()).toBeNull();

    const before = h.events.length;
    h.room.emit("chat_error", {});
    h.room.emit("world_ready", {});
    h.room.setState({});
    h.room.drop();
    h.room.close(4001, "DUPLICATE_LOGIN_KICKED");
    battle?.emit("battle_state", fx.battleState());
    battle?.close(1006);
    h.session.requestRpgState();
    expect(h.events.length).toBe(before);
    expect(h.room.sent).toHaveLength(1);
  });

  it("stops a transfer that is under way and logs out of the room it joins", async () => {
    let release: (room: FakeRoom) => void = () => undefined;
    const h = await enter();
    h.realtime.answerNext(new Promise<FakeRoom>((resolve) => (release = resolve)));
    h.room.emit("map_transfer", transferPayload(true));
    await flush();
    h.session.logout();
    const next = new FakeRoom("world-next", "sess-B");
    release(next);
    await flush();
    expect(next.sent).toEqual([["logout", {}]]);
    expect(next.leaves).toEqual([true]);
    expect(h.session.getCurrentRoom()).toBeNull();
    expect(h.named("disconnected")).toEqual([]);
  });
});
