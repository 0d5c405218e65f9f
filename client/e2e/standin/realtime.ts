import { type Client, matchMaker, Room, type Server } from "@colyseus/core";
import {
  BattleState,
  battleRoomClientPayloads,
  type CharacterSummary,
  type ContractIssue,
  type Direction,
  duplicateLoginCloseCode,
  duplicateLoginReason,
  type MapBundle,
  type MapId,
  type MovePayload,
  RpgState,
  type SeatReservation,
  worldRoomClientPayloads,
} from "../../src/contract";
import { computeFollowerPlacement } from "../../src/map/follower";
import { evaluateStep, type StepEvaluation, type StepRefusalReason, stepVectors } from "../../src/map/movement";
import { roomPlayerFromCharacter } from "../../src/net/roomPlayers";
import { settlement } from "./battleFixtures";
import { BattleScript, type ScriptedBattleOptions } from "./battleScript";
import { StandinHub } from "./hubScript";
import { mapBundleFor } from "./maps";
import { StandinMovementScript } from "./movementScript";
import { PlayerState, WorldState } from "./roomState";
import type { StandinStore } from "./store";

/** One message a room of the stand-in received, with the issues of its payload record. */
export interface ReceivedRoomMessage {
  readonly room: "world" | "battle";
  readonly roomId: string;
  readonly characterId: string;
  readonly type: string;
  readonly payload: unknown;
  /** Null when the payload passed its record; an unknown type is one issue. */
  readonly issues: readonly ContractIssue[] | null;
}

/** How long a dropped world client may come back. */
const reconnectionSeconds = 20;

interface WorldSeat {
  readonly room: StandinWorldRoom;
  readonly client: Client;
}

type PayloadRecords = Readonly<Record<string, { check(input: unknown): { ok: true } | { ok: false; issues: readonly ContractIssue[] } }>>;

function checkPayload(records: PayloadRecords, type: string, payload: unknown): readonly ContractIssue[] | null {
  const record = Object.hasOwn(records, type) ? records[type] : undefined;
  if (record === undefined) return [{ path: [], kind: "unknown_message", message: `unknown message type ${type}` }];
  const result = record.check(payload);
  return result.ok ? null : result.issues;
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null;
}

/** The tile a player arrives on when walking off `from` onto `target`. */
function arrivalTile(from: MapBundle, target: MapBundle, x: number, y: number, direction: Direction) {
  const backWarp = target.warps.find((warp) => warp.status === "open" && warp.destMapId === from.mapId);
  const onMap = x >= 0 && y >= 0 && x < from.width && y < from.height;
  if (onMap && backWarp !== undefined) return { x: backWarp.x, y: backWarp.y };
  const clampX = Math.min(Math.max(x, 0), target.width - 1);
  const clampY = Math.min(Math.max(y, 0), target.height - 1);
  switch (direction) {
    case "up":
      return { x: clampX, y: target.height - 1 };
    case "down":
      return { x: clampX, y: 0 };
    case "left":
      return { x: target.width - 1, y: clampY };
    case "right":
      return { x: 0, y: clampY };
  }
}

/**
 * The realtime side of the stand-in: a world room per map and channel, battle
 * rooms, the one live world session per account, and the test controls.
 */
export class StandinRealtime {
  /** Every message the rooms received, in order. */
  readonly received: ReceivedRoomMessage[] = [];
  /** Reasons the next steps are refused with, whatever the map says. */
  readonly scriptedMoveRejections: StepRefusalReason[] = [];
  /** When false, `map_transfer` leaves the bundle out and the client fetches it. */
  transferCarriesBundle = true;
  /** The RPG and PC states a test set, and the answers to the hub's messages. */
  readonly hub = new StandinHub((characterId, type, payload) => this.sendToCharacter(characterId, type, payload));
  /** Receipt times of steps, the answer delay and server-side moves. */
  readonly movement = new StandinMovementScript(this);

  /** The live world seat of each account. */
  private readonly liveSeats = new Map<string, WorldSeat>();
  private readonly epochs = new Map<string, number>();
  /** Transfer tickets handed out and not yet used, with the character they belong to. */
  private readonly transferTickets = new Map<string, string>();
  private readonly battleRooms = new Map<string, StandinBattleRoom>();
  private readonly battleScripts = new Map<string, BattleScript>();
  private nextTicket = 1;
  private storeOf: StandinStore | undefined;

  private get store(): StandinStore {
    if (this.storeOf === undefined) throw new Error("the stand-in rooms are not defined yet");
    return this.storeOf;
  }

  /** Registers the world and battle room types over the stand-in's data. */
  define(server: Server, store: StandinStore): void {
    this.storeOf = store;
    const realtime = this;
    server
      .define(
        "world",
        class extends StandinWorldRoom {
          protected override readonly realtime = realtime;
        },
      )
      .filterBy(["mapId", "channelId"]);
    server.define(
      "battle",
      class extends StandinBattleRoom {
        protected override readonly realtime = realtime;
      },
    );
  }

  /** A seat in the world room of the character's map on the channel. */
  async reserveWorldSeat(character: CharacterSummary, channelId: number, transferTicket?: string): Promise<SeatReservation> {
    const seat = await matchMaker.joinOrCreate("world", {
      mapId: character.mapId,
      channelId,
      characterId: character.id,
      ...(transferTicket === undefined ? {} : { transferTicket }),
    });
    return { ...seat };
  }

  // ---- test controls ----

  /** The world room the character plays in now, if any. */
  worldSeatOf(characterId: string): WorldSeat | undefined {
    for (const seat of this.liveSeats.values()) {
      if (seat.room.characterOf(seat.client) === characterId) return seat;
    }
    return undefined;
  }

  /** Cuts the character's world connection on the server's side, as a network failure would. */
  dropConnection(characterId: string): void {
    // The transport's socket; terminating it skips the closing handshake.
    (this.requireSeat(characterId).client.ref as unknown as { terminate(): void }).terminate();
  }

  /** Sends one world message to the character. */
  sendToCharacter(characterId: string, type: string, payload: unknown): void {
    this.requireSeat(characterId).client.send(type, payload);
  }

  /** Closes the character's world connection with a close code and reason. */
  closeWorldConnection(characterId: string, code: number, reason?: string): void {
    const seat = this.requireSeat(characterId);
    seat.room.noReconnection.add(seat.client.sessionId);
    seat.client.leave(code, reason);
  }

  /**
   * Starts a battle for the character: a battle room and `battle_started` with its seat.
   * Without a script it is a wild battle where every action plays a turn and `run` ends it;
   * with one the room sends the script's states.
   */
  async startBattle(characterId: string, script?: ScriptedBattleOptions): Promise<string> {
    const character = this.requireCharacter(characterId);
    const battleRoomId = `battle-${this.nextTicket++}`;
    const scripted = script === undefined ? undefined : new BattleScript(battleRoomId, script);
    if (scripted !== undefined) this.battleScripts.set(battleRoomId, scripted);
    const seat = await matchMaker.create("battle", { battleRoomId, characterId, playerName: character.name });
    this.sendToCharacter(characterId, "battle_started", {
      battleRoomId,
      battleTicket: `bt-${String(this.nextTicket++).padStart(8, "0")}`,
      seatReservation: { ...seat },
      kind: scripted?.current.kind ?? "wild",
      role: scripted?.current.role ?? "p1",
      ...(scripted?.current.levelMode === undefined ? {} : { levelMode: scripted.current.levelMode }),
      opponentName: scripted?.opponentName ?? "野生的波波",
    });
    return battleRoomId;
  }

  /** The script of a scripted battle, to push states, queue answers or change the delay. */
  battleScript(battleRoomId: string): BattleScript {
    const script = this.battleScripts.get(battleRoomId);
    if (script === undefined) throw new Error(`battle ${battleRoomId} is not scripted`);
    return script;
  }

  /** Closes a battle room while the battle is still on. */
  async closeBattle(battleRoomId: string): Promise<void> {
    await this.battleRooms.get(battleRoomId)?.disconnect();
  }

  // ---- shared by the rooms ----

  character(characterId: string): CharacterSummary | undefined {
    return this.store.characters.get(characterId);
  }

  updateCharacter(characterId: string, change: Partial<CharacterSummary>): void {
    const character = this.store.characters.get(characterId);
    if (character !== undefined) this.store.characters.set(characterId, { ...character, ...change });
  }

  devToolsEnabledFor(character: CharacterSummary): boolean {
    return this.store.world.devToolsEnabled || this.store.accounts.get(character.accountId)?.role === "gm";
  }

  record(message: ReceivedRoomMessage): void {
    this.received.push(message);
  }

  /**
   * Takes a world seat for the account. A new login supersedes the live one,
   * which is told so and closed with 4001; a transfer only moves the seat.
   */
  takeSeat(accountId: string, seat: WorldSeat, transferTicket: string | undefined): { epoch: number; kicked: boolean } {
    const characterId = seat.room.characterOf(seat.client);
    const transfer = transferTicket !== undefined && this.transferTickets.get(transferTicket) === characterId;
    if (transferTicket !== undefined) this.transferTickets.delete(transferTicket);
    const previous = this.liveSeats.get(accountId);
    this.liveSeats.set(accountId, seat);
    if (transfer || previous === undefined) {
      const epoch = this.epochs.get(accountId) ?? 1;
      this.epochs.set(accountId, epoch);
      return { epoch, kicked: false };
    }
    const epoch = (this.epochs.get(accountId) ?? 1) + 1;
    this.epochs.set(accountId, epoch);
    previous.client.send("session_kicked", {
      code: duplicateLoginCloseCode,
      reason: duplicateLoginReason,
      message: "当前账号已在另一设备或新窗口登录，本会话已安全存盘并下线",
      supersededByEpoch: epoch,
    });
    previous.room.noReconnection.add(previous.client.sessionId);
    previous.client.leave(duplicateLoginCloseCode, duplicateLoginReason);
    return { epoch, kicked: true };
  }

  releaseSeat(accountId: string, client: Client): void {
    if (this.liveSeats.get(accountId)?.client === client) this.liveSeats.delete(accountId);
  }

  /** The live seat moved to a reconnected client object. */
  reseat(accountId: string, seat: WorldSeat): void {
    this.liveSeats.set(accountId, seat);
  }

  newTransferTicket(characterId: string): string {
    const ticket = `transfer-${String(this.nextTicket++).padStart(6, "0")}`;
    this.transferTickets.set(ticket, characterId);
    return ticket;
  }

  registerBattle(battleRoomId: string, room: StandinBattleRoom | undefined): void {
    if (room === undefined) this.battleRooms.delete(battleRoomId);
    else this.battleRooms.set(battleRoomId, room);
  }

  scriptedBattle(battleRoomId: string): BattleScript | undefined {
    return this.battleScripts.get(battleRoomId);
  }

  private requireCharacter(characterId: string): CharacterSummary {
    const character = this.character(characterId);
    if (character === undefined) throw new Error(`stand-in has no character ${characterId}`);
    return character;
  }

  private requireSeat(characterId: string): WorldSeat {
    const seat = this.worldSeatOf(characterId);
    if (seat === undefined) throw new Error(`character ${characterId} is in no world room`);
    return seat;
  }
}

interface WorldRoomOptions {
  mapId: MapId;
  channelId: number;
}

interface WorldJoinOptions {
  characterId: string;
  transferTicket?: string;
}

/** The world room of one map and channel. */
export abstract class StandinWorldRoom extends Room<{ state: WorldState }> {
  protected abstract readonly realtime: StandinRealtime;
  /** Sessions closed on purpose, which may not come back. */
  readonly noReconnection = new Set<string>();
  private mapId!: MapId;
  private channelId = 1;
  private bundle!: MapBundle;
  private readonly characterIds = new Map<string, string>();

  characterOf(client: Client): string {
    return this.characterIds.get(client.sessionId) ?? "";
  }

  /** The map and channel this room serves. */
  place(): { readonly mapId: MapId; readonly channelId: number } {
    return { mapId: this.mapId, channelId: this.channelId };
  }

  override onCreate(options: WorldRoomOptions): void {
    const bundle = mapBundleFor(options.mapId);
    if (bundle === undefined) throw new Error(`no map ${options.mapId}`);
    this.mapId = options.mapId;
    this.channelId = options.channelId;
    this.bundle = bundle;
    this.state = new WorldState();
    this.onMessage("*", (client: Client, type: string | number, payload: unknown) => {
      this.receive(client, String(type), payload);
    });
  }

  override onJoin(client: Client, options: WorldJoinOptions): void {
    const character = this.realtime.character(options.characterId);
    if (character === undefined) throw new Error("unknown character");
    this.characterIds.set(client.sessionId, character.id);
    const { sessionId: _, ...player } = roomPlayerFromCharacter(character, client.sessionId);
    this.state.players.set(client.sessionId, new PlayerState(player));
    const { epoch, kicked } = this.realtime.takeSeat(character.accountId, { room: this, client }, options.transferTicket);
    client.send("world_ready", {
      mapId: this.mapId,
      channelId: this.channelId,
      sessionEpoch: epoch,
      devToolsEnabled: this.realtime.devToolsEnabledFor(character),
      kickedPreviousSession: kicked,
    });
    client.send("chat_history", { messages: [] });
  }

  /** A dropped player keeps the seat for a while, unless the room closed it on purpose. */
  override onDrop(client: Client): void {
    if (this.noReconnection.has(client.sessionId)) return;
    const accountId = this.realtime.character(this.characterOf(client))?.accountId ?? "";
    this.allowReconnection(client, reconnectionSeconds).then(
      (resumed) => this.realtime.reseat(accountId, { room: this, client: resumed }),
      () => undefined,
    );
  }

  override onReconnect(client: Client): void {
    client.send("session_reconnected", {});
  }

  override onLeave(client: Client): void {
    const characterId = this.characterOf(client);
    const character = this.realtime.character(characterId);
    if (character !== undefined) this.realtime.releaseSeat(character.accountId, client);
    this.state.players.delete(client.sessionId);
    this.characterIds.delete(client.sessionId);
    this.noReconnection.delete(client.sessionId);
  }

  private receive(client: Client, type: string, payload: unknown): void {
    const characterId = this.characterOf(client);
    const issues = checkPayload(worldRoomClientPayloads, type, payload);
    this.realtime.record({ room: "world", roomId: this.roomId, characterId, type, payload, issues });
    if (issues !== null) return;
    if (this.realtime.hub.answer(client, characterId, type, payload)) return;
    switch (type) {
      case "move":
        void this.move(client, payload as MovePayload);
        break;
      case "request_rpg_state":
        this.sendRpgState(client, characterId);
        break;
      default:
        break;
    }
  }

  private async move(client: Client, step: MovePayload): Promise<void> {
    await this.realtime.movement.receive(this.characterOf(client), step);
    const player = this.state.players.get(client.sessionId);
    if (player === undefined) return;
    const scripted = this.realtime.scriptedMoveRejections.shift();
    const evaluation: StepEvaluation =
      scripted === undefined
        ? evaluateStep(this.bundle, player.x, player.y, step.direction)
        : { allowed: false, reason: scripted };
    if (!evaluation.allowed) {
      client.send("move_rejected", {
        seq: step.seq,
        reason: evaluation.reason,
        ...(evaluation.messageKey === undefined ? {} : { messageKey: evaluation.messageKey }),
        authoritativeX: player.x,
        authoritativeY: player.y,
        authoritativeFacing: player.facing,
      });
      return;
    }
    if (evaluation.willTransferMap) {
      await this.transfer(client, player, step.direction);
      return;
    }
    const { nextX, nextY } = evaluation;
    const follower = computeFollowerPlacement(player.leadSpeciesId, player.x, player.y, nextX, nextY, step.direction);
    player.x = nextX;
    player.y = nextY;
    player.facing = step.direction;
    player.isRunning = step.isRunning;
    player.stepSeq = step.seq;
    player.followerVisible = follower.visible;
    player.followerX = follower.x;
    player.followerY = follower.y;
    player.followerFacing = follower.facing;
    this.realtime.updateCharacter(player.characterId, { x: nextX, y: nextY, facing: step.direction });
    client.send("move_ack", { seq: step.seq, x: nextX, y: nextY, jumpedLedge: evaluation.jumpedLedge });
  }

  /** Sends the player on to the map behind the warp or edge ahead. */
  private async transfer(client: Client, player: PlayerState, direction: Direction): Promise<void> {
    const { dx, dy } = stepVectors[direction];
    const aheadX = player.x + dx;
    const aheadY = player.y + dy;
    const warp = this.bundle.warps.find((entry) => entry.x === aheadX && entry.y === aheadY && entry.status === "open");
    const connection = this.bundle.connections.find((entry) => entry.direction === direction && entry.status === "open");
    const targetMapId = warp?.status === "open" ? warp.destMapId : connection?.status === "open" ? connection.targetMapId : undefined;
    const target = targetMapId === undefined ? undefined : mapBundleFor(targetMapId);
    if (targetMapId === undefined || target === undefined) return;
    const spawn = arrivalTile(this.bundle, target, aheadX, aheadY, direction);
    this.realtime.updateCharacter(player.characterId, { mapId: targetMapId, x: spawn.x, y: spawn.y, facing: direction });
    const character = this.realtime.character(player.characterId);
    if (character === undefined) return;
    const transferTicket = this.realtime.newTransferTicket(character.id);
    const seatReservation = await this.realtime.reserveWorldSeat(character, this.channelId, transferTicket);
    client.send("map_transfer", {
      seatReservation,
      transferTicket,
      targetMapId,
      resolvedChannelId: this.channelId,
      spawnX: spawn.x,
      spawnY: spawn.y,
      facing: direction,
      ...(this.realtime.transferCarriesBundle ? { mapBundle: target } : {}),
    });
  }

  private sendRpgState(client: Client, characterId: string): void {
    const character = this.realtime.character(characterId);
    if (character === undefined) return;
    const state = RpgState.parse({
      characterId: character.id,
      gold: character.gold,
      repelStepsRemaining: 0,
      respawnMapId: character.respawnMapId,
      shinyCounter: character.shinyCounter,
      badges: [],
      defeatedTrainers: [],
      hasStarter: character.leadPokemon !== null,
      followerPokemonId: character.leadPokemon?.id ?? null,
      followerEnabled: true,
      party: [],
      bag: [],
      hotbarSlots: [],
      currentMartItems: [],
    });
    client.send("rpg_state", state);
  }
}

interface BattleRoomOptions {
  battleRoomId: string;
  characterId: string;
  playerName: string;
}

/** A one-player wild battle (every action plays a turn, `run` ends it), or a scripted battle. */
export abstract class StandinBattleRoom extends Room {
  protected abstract readonly realtime: StandinRealtime;
  private battleRoomId = "";
  private characterId = "";
  private playerName = "";
  private turn = 1;
  private finished = false;

  override onCreate(options: BattleRoomOptions): void {
    this.battleRoomId = options.battleRoomId;
    this.characterId = options.characterId;
    this.playerName = options.playerName;
    this.realtime.registerBattle(this.battleRoomId, this);
    this.onMessage("*", (client: Client, type: string | number, payload: unknown) => {
      this.receive(client, String(type), payload);
    });
  }

  override onJoin(client: Client): void {
    const script = this.realtime.scriptedBattle(this.battleRoomId);
    const state = script?.attach({
      broadcast: (type, payload) => this.broadcast(type, payload),
      close: () => void this.disconnect(),
    });
    client.send("battle_state", state ?? this.battleState());
  }

  override onDispose(): void {
    this.realtime.scriptedBattle(this.battleRoomId)?.dispose();
    this.realtime.registerBattle(this.battleRoomId, undefined);
  }

  private receive(client: Client, type: string, payload: unknown): void {
    const issues = checkPayload(battleRoomClientPayloads, type, payload);
    this.realtime.record({ room: "battle", roomId: this.roomId, characterId: this.characterId, type, payload, issues });
    if (issues !== null) return;
    const script = this.realtime.scriptedBattle(this.battleRoomId);
    if (script !== undefined) {
      if (type === "battle_action") script.answer((replyType, replyPayload) => client.send(replyType, replyPayload));
      return;
    }
    if (this.finished) {
      client.send("battle_error", { message: "战斗已结束" });
      return;
    }
    const action = isObject(payload) ? payload.actionType : undefined;
    this.turn += 1;
    this.finished = action === "run";
    client.send("battle_state", this.battleState());
    // The room closes shortly after the settlement, as a finished battle does.
    if (this.finished) setTimeout(() => void this.disconnect(), 50);
  }

  private battleState(): BattleState {
    return BattleState.parse({
      battleRoomId: this.battleRoomId,
      kind: "wild",
      phase: this.finished ? "finished" : "active",
      role: "p1",
      turn: this.turn,
      p1Name: this.playerName,
      p2Name: "野生的波波",
      p1TotalCount: 1,
      p2TotalCount: 1,
      p1RemainingCount: 1,
      p2RemainingCount: 1,
      p1Active: null,
      p2Active: null,
      requestState: this.finished ? "finished" : "move",
      canEscape: true,
      canUseBag: false,
      spectatorCount: 0,
      turnDeadlineAtMs: null,
      eventsLog: this.finished ? ["成功逃走了！"] : [],
      settlement: this.finished ? settlement({ outcome: "escaped" }) : null,
    });
  }
}
