// The in-memory replay of one battle: recorded frames and the playback position.
import type { BattleActiveSummary, BattleState } from "../../contract";

export const maxReplayFrames = 300;
export const maxReplayTurn = 100;

export interface BattleReplay {
  /** The battle room the frames belong to; null before the first state. */
  readonly roomId: string | null;
  readonly frames: readonly BattleState[];
  readonly open: boolean;
  readonly index: number;
  readonly playing: boolean;
}

export const emptyReplay: BattleReplay = Object.freeze({ roomId: null, frames: [], open: false, index: 0, playing: false });

export type ReplayEvent =
  | { readonly type: "record"; readonly state: BattleState }
  | { readonly type: "start" }
  | { readonly type: "toggle_play" }
  | { readonly type: "previous" }
  | { readonly type: "next" }
  | { readonly type: "tick" }
  | { readonly type: "close" };

function sameHp(a: BattleActiveSummary | null, b: BattleActiveSummary | null): boolean {
  if (a === null || b === null) return a === b;
  return a.hpPercent === b.hpPercent;
}

/** Whether a state repeats a frame closely enough not to be kept again. */
export function isRepeatedFrame(last: BattleState, next: BattleState): boolean {
  return (
    last.turn === next.turn &&
    last.phase === next.phase &&
    last.eventsLog.length === next.eventsLog.length &&
    sameHp(last.p1Active, next.p1Active) &&
    sameHp(last.p2Active, next.p2Active)
  );
}

function record(replay: BattleReplay, state: BattleState): BattleReplay {
  if (state.battleRoomId !== replay.roomId) {
    return { roomId: state.battleRoomId, frames: [state], open: false, index: 0, playing: false };
  }
  if (state.turn > maxReplayTurn || replay.frames.length >= maxReplayFrames) return replay;
  const last = replay.frames.at(-1);
  if (last !== undefined && isRepeatedFrame(last, state)) return replay;
  return { ...replay, frames: [...replay.frames, state] };
}

export function replayReducer(replay: BattleReplay, event: ReplayEvent): BattleReplay {
  const lastIndex = Math.max(0, replay.frames.length - 1);
  switch (event.type) {
    case "record":
      return record(replay, event.state);
    case "start":
      return { ...replay, open: true, index: 0, playing: true };
    case "toggle_play":
      if (replay.playing) return { ...replay, playing: false };
      return { ...replay, playing: true, index: replay.index >= lastIndex ? 0 : replay.index };
    case "previous":
      return { ...replay, playing: false, index: Math.max(0, replay.index - 1) };
    case "next":
      return { ...replay, playing: false, index: Math.min(lastIndex, replay.index + 1) };
    case "tick": {
      if (!replay.playing) return replay;
      const next = replay.index + 1;
      // Playback stops on the last frame.
      if (next >= lastIndex) return { ...replay, index: lastIndex, playing: false };
      return { ...replay, index: next };
    }
    case "close":
      return { ...replay, open: false, playing: false };
  }
}

export function replayStepMs(fastBattleReplay: boolean): number {
  return fastBattleReplay ? 550 : 1100;
}
