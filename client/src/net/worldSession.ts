import {
  BattleState,
  duplicateLoginCloseCode,
  duplicateLoginReason,
  type BattleAction,
  type BattleStarted,
  type CharacterSummary,
  type ChatChannelOrAlias,
  type ClaimStarterPayload,
  type Direction,
  type DuplicateLoginKick,
  type HotbarSlotKind,
  type InferInput,
  type LevelMode,
  type MapBundle,
  type MapTransfer,
  type MoveLearnDecision,
  type PcSortCriterion,
  type PcSortScope,
  type PcTransferPayload,
  type SeatReservation,
  type WorldRoomClientMessage,
  type worldRoomClientPayloads,
} from "../contract";
import { mapBundleCache } from "../map/mapBundleCache";
import { resolveServerEndpoint } from "./endpoint";
import { createColyseusClient, type RealtimeClient, type RealtimeRoom } from "./realtime";
import { readRoomPlayers } from "./roomPlayers";
import { postWorldEnter } from "./worldApi";
import { worldMessageHandlers, type WorldMessageContext } from "./worldMessages";
import type { ConnectionStatus, ToastTone, WorldSession, WorldSessionCallbacks } from "./worldSessionTypes";

/** The bundles a session reads and feeds: `mapBundleCache` unless a test passes its own. */
export interface WorldMapCache {
  seed(bundle: MapBundle, accessToken?: string, httpBaseUrl?: string): void;
  getCached(mapId: string): MapBundle | undefined;
  getOrFetch(mapId: string, accessToken: string, httpBaseUrl?: string): Promise<MapBundle>;
}

export interface EnterWorldSessionOptions extends WorldSessionCallbacks {
  accessToken: string;
  character: CharacterSummary;
  preferredChannelId?: number;
  queueTicketId?: string;
  /** Default: the resolved server endpoint. */
  httpBaseUrl?: string;
  /** Default: the resolved server endpoint. */
  wsBaseUrl?: string;
}

/** The facilities a session is built on; each defaults to the real one. */
export interface WorldSessionDependencies {
  createRealtimeClient?: (wsBaseUrl: string) => RealtimeClient;
  mapCache?: WorldMapCache;
  /** How long a map transfer waits for the target bundle before it fails. */
  transferBundleTimeoutMs?: number;
}

export const defaultTransferBundleTimeoutMs = 15_000;

/** The message of a duplicate-login kick told by close code alone. */
const duplicateLoginMessage = "当前账号已在另一设备或新窗口登录，本会话已安全存盘并下线";

type WorldPayload<K extends WorldRoomClientMessage> = InferInput<(typeof worldRoomClientPayloads)[K]>;

function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** A text the caller gave: neither absent nor empty. */
function givenText(value: string | undefined): value is string {
  return value !== undefined && value !== "";
}

/** An index the caller gave; 0 counts. */
function givenIndex(value: number | undefined): value is number {
  return typeof value === "number";
}

/** Switches the room's reconnection off and leaves it with consent; its errors are swallowed. */
function leaveWithConsent(room: RealtimeRoom): void {
  room.reconnection.enabled = false;
  try {
    room.leave(true).catch(() => undefined);
  } catch {
    // A room that cannot even start leaving is gone already.
  }
}

/** Tells the world room the player logs out, then leaves it for good. */
function logOutOf(room: RealtimeRoom): void {
  room.reconnection.enabled = false;
  try {
    room.send("logout", {});
  } finally {
    leaveWithConsent(room);
  }
}

function withTimeout<T>(pending: Promise<T>, timeoutMs: number, timeoutMessage: string): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(timeoutMessage)), timeoutMs);
    pending.then(
      (value) => {
        clearTimeout(timer);
        resolve(value);
      },
      (error: unknown) => {
        clearTimeout(timer);
        reject(error);
      },
    );
  });
}

interface SessionStart {
  accessToken: string;
  character: CharacterSummary;
  httpBaseUrl: string;
  callbacks: WorldSessionCallbacks;
  realtime: RealtimeClient;
  mapCache: WorldMapCache;
  transferBundleTimeoutMs: number;
  mapBundle: MapBundle;
  mapId: string;
  channelId: number;
  devToolsEnabled: boolean;
}

class LiveWorldSession implements WorldSession {
  private readonly accessToken: string;
  private readonly character: CharacterSummary;
  private readonly httpBaseUrl: string;
  private readonly callbacks: WorldSessionCallbacks;
  private readonly realtime: RealtimeClient;
  private readonly mapCache: WorldMapCache;
  private readonly transferBundleTimeoutMs: number;

  private worldRoom: RealtimeRoom | null = null;
  private battleRoom: RealtimeRoom | null = null;
  private battleState: BattleState | null = null;
  /** Counts battle joins, so a join overtaken by a newer one gives its room up. */
  private battleJoinCount = 0;
  private mapBundle: MapBundle;
  private mapId: string;
  private channelId: number;
  private sessionEpoch = 1;
  private devToolsEnabled: boolean;
  private lastEventNote: string;
  private stepSeq = 0;
  private kicked = false;
  private transferring = false;
  private ended = false;

  private readonly messageContext: WorldMessageContext;

  constructor(start: SessionStart) {
    this.accessToken = start.accessToken;
    this.character = start.character;
    this.httpBaseUrl = start.httpBaseUrl;
    this.callbacks = start.callbacks;
    this.realtime = start.realtime;
    this.mapCache = start.mapCache;
    this.transferBundleTimeoutMs = start.transferBundleTimeoutMs;
    this.mapBundle = start.mapBundle;
    this.mapId = start.mapId;
    this.channelId = start.channelId;
    this.devToolsEnabled = start.devToolsEnabled;
    this.lastEventNote = `已进入 ${this.mapName()} (${this.channelId} 线)`;

    const session = this;
    this.messageContext = {
      callbacks: this.callbacks,
      get mapName() {
        return session.mapName();
      },
      get channelId() {
        return session.channelId;
      },
      note: (text) => {
        this.lastEventNote = text;
      },
      publish: () => this.publish(),
      toast: (text, tone) => this.toast(text, tone),
      setStatus: (status) => this.setStatus(status),
      applyWorldReady: (update) => {
        if (update.mapId !== undefined) this.mapId = update.mapId;
        if (update.channelId !== undefined) this.channelId = update.channelId;
        if (update.sessionEpoch !== undefined) this.sessionEpoch = update.sessionEpoch;
        if (update.devToolsEnabled !== undefined) this.devToolsEnabled = update.devToolsEnabled;
      },
      startMapTransfer: (transfer) => void this.transferTo(transfer),
      startBattleJoin: (started) => void this.joinBattle(started),
      reportKick: (kick) => this.reportKick(kick),
    };
  }

  // ---- rooms ----

  /** Joins a world room from a seat reservation and makes it current. */
  async joinWorldRoom(reservation: SeatReservation): Promise<void> {
    const room = await this.realtime.consumeSeatReservation(reservation);
    if (this.ended) {
      // Logout came while the seat was being taken.
      logOutOf(room);
      return;
    }
    room.reconnection.minUptime = 0;
    this.worldRoom = room;
    this.attachWorldRoom(room);
    this.publish();
  }

  private attachWorldRoom(room: RealtimeRoom): void {
    const isCurrent = () => this.worldRoom === room && !this.ended;
    for (const [type, handler] of Object.entries(worldMessageHandlers)) {
      room.onMessage(type, (raw) => {
        if (this.ended || (handler.currentRoomOnly === true && this.worldRoom !== room)) return;
        const payload = typeof raw === "object" && raw !== null ? (raw as Record<string, unknown>) : {};
        handler.handle(payload, this.messageContext, raw);
      });
    }
    // Messages this client does not know are ignored without a console warning.
    room.onMessage("*", () => undefined);
    room.onStateChange(() => {
      if (isCurrent()) this.publish();
    });
    room.onDrop(() => {
      if (isCurrent() && !this.kicked && !this.transferring) this.setStatus("reconnecting");
    });
    room.onReconnect(() => {
      if (isCurrent()) this.setStatus("connected");
    });
    room.onLeave((code, reason) => {
      if (isCurrent()) this.worldRoomLeft(code, reason ?? "");
    });
  }

  private worldRoomLeft(code: number, reason: string): void {
    if (this.transferring) return;
    this.setStatus("disconnected");
    if (code === duplicateLoginCloseCode) {
      // The close that follows a reported kick says nothing new.
      if (this.kicked) return;
      // The realtime library closes with the same code, without a reason, when
      // its server shuts down: that is a plain disconnect, not a kick.
      if (reason !== "") {
        this.reportKick({
          code: duplicateLoginCloseCode,
          reason: duplicateLoginReason,
          message: duplicateLoginMessage,
          supersededByEpoch: this.sessionEpoch + 1,
        });
        return;
      }
    }
    this.callbacks.onDisconnected(code, reason);
  }

  private reportKick(kick: DuplicateLoginKick): void {
    if (this.kicked) return;
    this.kicked = true;
    this.callbacks.onKickedByDuplicateLogin(kick);
  }

  private async transferTo(transfer: MapTransfer): Promise<void> {
    // One transfer at a time: a second one would join a second current room.
    if (this.transferring) return;
    this.transferring = true;
    this.setStatus("transferring");
    try {
      let bundle: MapBundle;
      try {
        bundle = await this.transferBundle(transfer);
      } catch (error) {
        // The old room is still joined; leave it so the failed session holds no room.
        this.forgetWorldRoom();
        throw error;
      }
      if (this.ended) return;
      this.forgetWorldRoom();
      this.mapBundle = bundle;
      this.mapId = transfer.targetMapId;
      this.channelId = transfer.resolvedChannelId;
      this.lastEventNote = `已无缝切换至 ${this.mapName()} (${this.channelId} 线)`;
      await this.joinWorldRoom(transfer.seatReservation);
    } catch (error) {
      if (!this.ended) {
        this.toast(`切换地图分线失败: ${errorMessage(error)}`, "warning");
        this.setStatus("disconnected");
        this.callbacks.onDisconnected(4002, "MAP_TRANSFER_FAILED");
      }
    } finally {
      this.transferring = false;
    }
  }

  /** The payload's bundle, else the cached one (both seeded), else a bounded fetch. */
  private transferBundle(transfer: MapTransfer): Promise<MapBundle> {
    const known = transfer.mapBundle ?? this.mapCache.getCached(transfer.targetMapId);
    if (known !== undefined) {
      this.mapCache.seed(known, this.accessToken, this.httpBaseUrl);
      return Promise.resolve(known);
    }
    return withTimeout(
      this.mapCache.getOrFetch(transfer.targetMapId, this.accessToken, this.httpBaseUrl),
      this.transferBundleTimeoutMs,
      `拉取地图 ${transfer.targetMapId} 超时`,
    );
  }

  private forgetWorldRoom(): void {
    const room = this.worldRoom;
    this.worldRoom = null;
    if (room !== null) leaveWithConsent(room);
  }

  private async joinBattle(started: BattleStarted): Promise<void> {
    if (this.ended) return;
    const attempt = ++this.battleJoinCount;
    const previous = this.battleRoom;
    this.battleRoom = null;
    if (previous !== null) leaveWithConsent(previous);
    let room: RealtimeRoom;
    try {
      room = await this.realtime.consumeSeatReservation(started.seatReservation);
    } catch (error) {
      if (!this.ended && attempt === this.battleJoinCount) {
        this.toast(`连接战斗房间失败: ${errorMessage(error)}`, "warning");
      }
      return;
    }
    if (this.ended || attempt !== this.battleJoinCount) {
      leaveWithConsent(room);
      return;
    }
    this.battleRoom = room;
    this.attachBattleRoom(room);
  }

  private attachBattleRoom(room: RealtimeRoom): void {
    room.onMessage("battle_state", (raw) => {
      if (this.battleRoom !== room || this.ended) return;
      const result = BattleState.check(raw);
      if (!result.ok) return;
      this.battleState = result.value;
      this.callbacks.onBattleStateChange?.(result.value);
    });
    room.onMessage("battle_error", (raw) => {
      if (this.ended) return;
      const message = (raw as { message?: unknown } | null)?.message;
      this.toast(typeof message === "string" && message !== "" ? message : "战斗指令无效", "warning");
    });
    room.onMessage("*", () => undefined);
    room.onLeave(() => {
      if (this.battleRoom !== room) return;
      this.battleRoom = null;
      // A finished battle's last state stays on screen for its settlement.
      if (this.battleState?.phase === "finished") return;
      this.battleState = null;
      this.callbacks.onBattleStateChange?.(null);
    });
  }

  // ---- what the interface sees ----

  private mapName(): string {
    return this.mapBundle.name["zh-Hans"];
  }

  private publish(): void {
    const room = this.worldRoom;
    if (room === null || this.ended) return;
    const players = readRoomPlayers(room.state, this.character, room.sessionId);
    const localPlayer =
      players.find((player) => player.sessionId === room.sessionId) ??
      players.find((player) => player.characterId === this.character.id) ??
      null;
    this.callbacks.onSnapshotChange({
      roomId: room.roomId,
      sessionId: room.sessionId,
      sessionEpoch: this.sessionEpoch,
      mapId: this.mapId,
      channelId: this.channelId,
      mapBundle: this.mapBundle,
      devToolsEnabled: this.devToolsEnabled,
      players,
      localPlayer,
      lastEventNote: this.lastEventNote,
    });
  }

  private toast(text: string, tone: ToastTone): void {
    this.callbacks.onToastMessage(text, tone);
  }

  private setStatus(status: ConnectionStatus): void {
    this.callbacks.onConnectionStatusChange(status);
  }

  // ---- senders ----

  private sendWorld<K extends WorldRoomClientMessage>(type: K, payload: WorldPayload<K>): void {
    this.worldRoom?.send(type, payload);
  }

  getCurrentRoom(): RealtimeRoom | null {
    return this.worldRoom;
  }

  sendStep(direction: Direction, running: boolean): number {
    this.stepSeq += 1;
    this.sendWorld("move", { seq: this.stepSeq, direction, isRunning: running });
    return this.stepSeq;
  }

  switchChannel(channelId: number): void {
    this.sendWorld("switch_channel", { targetChannelId: channelId });
  }

  claimStarter(speciesId: ClaimStarterPayload["starterSpeciesId"]): void {
    this.sendWorld("claim_starter", { starterSpeciesId: speciesId });
  }

  devSetLead(speciesId: number, shiny: boolean): void {
    this.sendWorld("dev_set_lead", { speciesId, isShiny: shiny });
  }

  requestRpgState(): void {
    this.sendWorld("request_rpg_state", {});
  }

  interactNpc(npcLocalIndex: number): void {
    this.sendWorld("interact_npc", { npcLocalIndex });
  }

  nurseJoyHeal(): void {
    this.sendWorld("nurse_joy_heal", {});
  }

  martBuy(itemId: number, quantity: number): void {
    this.sendWorld("mart_buy", { itemId, quantity });
  }

  martSell(itemId: number, quantity: number): void {
    this.sendWorld("mart_sell", { itemId, quantity });
  }

  openPcStorage(): void {
    this.sendWorld("pc_open", {});
  }

  pcTransfer(payload: PcTransferPayload): void {
    this.sendWorld("pc_transfer", payload);
  }

  reorderParty(firstPokemonId: string, secondPokemonId: string): void {
    this.sendWorld("party_reorder", { firstPokemonId, secondPokemonId });
  }

  releasePokemon(pokemonId: string): void {
    this.sendWorld("party_release", { pokemonId });
  }

  setFollowerPokemon(pokemonId: string): void {
    this.sendWorld("party_set_follower", { action: "set", pokemonId });
  }

  hideFollowerPokemon(): void {
    this.sendWorld("party_set_follower", { action: "hide" });
  }

  applyBagItemOutOfBattle(itemId: number, targetPokemonId?: string, replaceMoveSlotIndex?: number): void {
    const payload: WorldPayload<"bag_use_item"> = { itemId };
    if (givenText(targetPokemonId)) payload.targetPokemonId = targetPokemonId;
    if (givenIndex(replaceMoveSlotIndex)) payload.replaceMoveSlotIndex = replaceMoveSlotIndex;
    this.sendWorld("bag_use_item", payload);
  }

  destroyBagItem(itemId: number, quantity: number): void {
    this.sendWorld("bag_destroy", { itemId, quantity });
  }

  registerHotbarSlot(slotKind: HotbarSlotKind, slotIndex: number, itemId: number): void {
    this.sendWorld("hotbar_register", { slotKind, slotIndex, itemId });
  }

  unregisterHotbarSlot(slotKind: HotbarSlotKind, slotIndex: number): void {
    this.sendWorld("hotbar_unregister", { slotKind, slotIndex });
  }

  triggerHotbarSlot(slotKind: HotbarSlotKind, slotIndex: number, targetPokemonId?: string): void {
    const payload: WorldPayload<"hotbar_trigger"> = { slotKind, slotIndex };
    if (givenText(targetPokemonId)) payload.targetPokemonId = targetPokemonId;
    this.sendWorld("hotbar_trigger", payload);
  }

  resolvePendingMoveLearn(
    pokemonId: string,
    moveId: number,
    decision: MoveLearnDecision,
    replaceSlotIndex?: number,
  ): void {
    const payload: WorldPayload<"resolve_move_learn"> = { pokemonId, moveId, decision };
    if (givenIndex(replaceSlotIndex)) payload.replaceSlotIndex = replaceSlotIndex;
    this.sendWorld("resolve_move_learn", payload);
  }

  sendPvpChallenge(targetCharacterId: string, levelMode: LevelMode): void {
    this.sendWorld("pvp_challenge_send", { targetCharacterId, levelMode });
  }

  respondPvpChallenge(challengeId: string, accept: boolean): void {
    this.sendWorld("pvp_challenge_respond", { challengeId, accept });
  }

  spectateBattle(targetCharacterId: string): void {
    this.sendWorld("spectate_battle", { targetCharacterId });
  }

  sendChatOrGmCommand(channel: ChatChannelOrAlias, content: string, targetCharacterName?: string): void {
    const payload: WorldPayload<"chat_send"> = { channel, content };
    if (givenText(targetCharacterName)) payload.targetCharacterName = targetCharacterName;
    this.sendWorld("chat_send", payload);
  }

  setChatDnd(enabled: boolean, autoReply: string): void {
    this.sendWorld("chat_set_dnd", { enabled, autoReply });
  }

  giveHeldItem(pokemonId: string, itemId: number): void {
    this.sendWorld("pokemon_give_item", { pokemonId, itemId });
  }

  takeHeldItem(pokemonId: string): void {
    this.sendWorld("pokemon_take_item", { pokemonId });
  }

  batchMovePcPokemon(pokemonIds: readonly string[], targetBoxIndex: number): void {
    this.sendWorld("pc_batch_move", { pokemonIds: [...pokemonIds], targetBoxIndex });
  }

  sortPcBoxes(scope: PcSortScope, criterion: PcSortCriterion, boxIndex?: number): void {
    const payload: WorldPayload<"pc_sort_boxes"> = { scope, criterion };
    if (givenIndex(boxIndex)) payload.boxIndex = boxIndex;
    this.sendWorld("pc_sort_boxes", payload);
  }

  renamePcBox(boxIndex: number, name: string): void {
    this.sendWorld("pc_rename_box", { boxIndex, name });
  }

  sendBattleAction(action: BattleAction): void {
    this.battleRoom?.send("battle_action", action);
  }

  leaveBattleView(): void {
    const room = this.battleRoom;
    this.battleRoom = null;
    this.battleState = null;
    this.callbacks.onBattleStateChange?.(null);
    if (room !== null) leaveWithConsent(room);
    this.sendWorld("request_rpg_state", {});
  }

  simulateNetworkDrop(): void {
    const room = this.worldRoom;
    if (room === null) return;
    try {
      room.leave(false).catch(() => undefined);
    } catch {
      // Nothing to drop.
    }
  }

  logout(): void {
    this.ended = true;
    const battle = this.battleRoom;
    this.battleRoom = null;
    this.battleState = null;
    if (battle !== null) leaveWithConsent(battle);
    const world = this.worldRoom;
    this.worldRoom = null;
    if (world !== null) logOutOf(world);
  }
}

/**
 * Enters the world over HTTP and joins the world room with the seat the game
 * server hands out. Raises `GameQueuePendingError` (202), `GameApiError`, the
 * answer's validation error, or the realtime library's join error.
 */
export async function enterWorldSession(
  options: EnterWorldSessionOptions,
  dependencies: WorldSessionDependencies = {},
): Promise<WorldSession> {
  const endpoint =
    options.httpBaseUrl === undefined || options.wsBaseUrl === undefined ? resolveServerEndpoint() : undefined;
  const httpBaseUrl = options.httpBaseUrl ?? endpoint?.httpBaseUrl ?? "";
  const wsBaseUrl = options.wsBaseUrl ?? endpoint?.wsBaseUrl ?? "";
  const mapCache = dependencies.mapCache ?? mapBundleCache;

  const enterBody: { characterId: string; preferredChannelId?: number; queueTicketId?: string } = {
    characterId: options.character.id,
  };
  if (options.preferredChannelId !== undefined) enterBody.preferredChannelId = options.preferredChannelId;
  if (givenText(options.queueTicketId)) enterBody.queueTicketId = options.queueTicketId;
  const answer = await postWorldEnter(options.accessToken, enterBody, httpBaseUrl);

  mapCache.seed(answer.mapBundle, options.accessToken, httpBaseUrl);
  const session = new LiveWorldSession({
    accessToken: options.accessToken,
    character: options.character,
    httpBaseUrl,
    callbacks: options,
    realtime: (dependencies.createRealtimeClient ?? createColyseusClient)(wsBaseUrl),
    mapCache,
    transferBundleTimeoutMs: dependencies.transferBundleTimeoutMs ?? defaultTransferBundleTimeoutMs,
    mapBundle: answer.mapBundle,
    mapId: answer.mapId,
    channelId: answer.resolvedChannelId,
    devToolsEnabled: answer.devToolsEnabled,
  });
  await session.joinWorldRoom(answer.seatReservation);
  return session;
}
