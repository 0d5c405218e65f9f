// Scripted battles: a test hands the stand-in the battle states it sends, first on
// join and then one in answer to every valid action, and may push more at any time.
import type { BattleState } from "../../src/contract";
import type { ReceivedRoomMessage } from "./realtime";

export interface ScriptedBattleOptions {
  /** Sent when the client joins; its `battleRoomId` is replaced by the room's. */
  readonly initial: BattleState;
  /** Sent one by one in answer to valid `battle_action` messages. */
  readonly replies?: readonly BattleState[];
  /** Name in `battle_started`; default the other side's name. */
  readonly opponentName?: string;
  /** Waits this long before each answer (default 0). */
  readonly replyDelayMs?: number;
  /** Closes the room shortly after a finished state, as the game server does (default true). */
  readonly closeWhenFinished?: boolean;
}

/** What a scripted battle needs from its room. */
export interface BattleRoomSink {
  broadcast(type: string, payload: unknown): void;
  close(): void;
}

export const scriptExhaustedMessage = "战斗脚本没有更多状态";
const closeAfterFinishMs = 50;

/** One scripted battle room. */
export class BattleScript {
  private readonly replies: BattleState[];
  private sink: BattleRoomSink | null = null;
  private last: BattleState;
  private readonly timers = new Set<ReturnType<typeof setTimeout>>();
  /** Answers are delayed by this much; a test may change it while the battle runs. */
  replyDelayMs: number;

  constructor(
    readonly battleRoomId: string,
    private readonly options: ScriptedBattleOptions,
  ) {
    this.replies = [...(options.replies ?? [])];
    this.replyDelayMs = options.replyDelayMs ?? 0;
    this.last = this.ownState(options.initial);
  }

  get opponentName(): string {
    const initial = this.options.initial;
    return this.options.opponentName ?? (initial.role === "p2" ? initial.p1Name : initial.p2Name);
  }

  /** The state the client saw last. */
  get current(): BattleState {
    return this.last;
  }

  /** Appends answers to the queue. */
  queueReplies(...states: BattleState[]): void {
    this.replies.push(...states);
  }

  /** Sends a state now, outside the answer queue. */
  push(state: BattleState): void {
    this.send(this.ownState(state));
  }

  // ---- used by the battle room ----

  attach(sink: BattleRoomSink): BattleState {
    this.sink = sink;
    return this.last;
  }

  /** Answers one valid action with the next queued state, or with an error when none is left. */
  answer(reply: (type: string, payload: unknown) => void): void {
    const next = this.replies.shift();
    if (next === undefined) {
      reply("battle_error", { message: scriptExhaustedMessage });
      return;
    }
    const state = this.ownState(next);
    if (this.replyDelayMs <= 0) this.send(state);
    else this.later(this.replyDelayMs, () => this.send(state));
  }

  dispose(): void {
    for (const timer of this.timers) clearTimeout(timer);
    this.timers.clear();
    this.sink = null;
  }

  private send(state: BattleState): void {
    const sink = this.sink;
    if (sink === null) return;
    this.last = state;
    sink.broadcast("battle_state", state);
    if (state.phase === "finished" && this.options.closeWhenFinished !== false) {
      this.later(closeAfterFinishMs, () => sink.close());
    }
  }

  private later(ms: number, task: () => void): void {
    const timer = setTimeout(() => {
      this.timers.delete(timer);
      task();
    }, ms);
    this.timers.add(timer);
  }

  private ownState(state: BattleState): BattleState {
    return { ...state, battleRoomId: this.battleRoomId };
  }
}

/** The `battle_action` payloads a character sent, in order. */
export function battleActionsOf(received: readonly ReceivedRoomMessage[], characterId: string): unknown[] {
  return received
    .filter((message) => message.room === "battle" && message.characterId === characterId && message.type === "battle_action")
    .map((message) => message.payload);
}
