// The battle view's three timers; each is cancelled when its inputs change and on unmount.
import { useEffect, useRef, useState } from "react";
import type { BattlePhase } from "../../contract";
import { countdownSeconds, elapsedSeconds } from "./battleRules";

export const countdownIntervalMs = 500;
export const elapsedIntervalMs = 1000;

/** Seconds left in the turn while the battle is active and has a deadline; else null. */
export function useTurnCountdown(deadlineAtMs: number | null, phase: BattlePhase): number | null {
  const [seconds, setSeconds] = useState<number | null>(null);
  const running = deadlineAtMs !== null && phase === "active";
  useEffect(() => {
    if (!running || deadlineAtMs === null) {
      setSeconds(null);
      return;
    }
    const update = () => setSeconds(countdownSeconds(deadlineAtMs, Date.now()));
    update();
    const timer = setInterval(update, countdownIntervalMs);
    return () => clearInterval(timer);
  }, [running, deadlineAtMs]);
  return running ? seconds : null;
}

/**
 * Seconds since the battle began. Without a start time from the server the
 * clock starts when the view first saw that battle room.
 */
export function useElapsedClock(startedAtEpochMs: number | undefined, battleRoomId: string, phase: BattlePhase): number {
  const firstSeen = useRef<{ roomId: string; atMs: number } | null>(null);
  if (firstSeen.current?.roomId !== battleRoomId) firstSeen.current = { roomId: battleRoomId, atMs: Date.now() };
  const startMs = startedAtEpochMs ?? firstSeen.current.atMs;
  const [seconds, setSeconds] = useState(0);
  useEffect(() => {
    const update = () => setSeconds(elapsedSeconds(startMs, Date.now()));
    update();
    if (phase !== "active") return;
    const timer = setInterval(update, elapsedIntervalMs);
    return () => clearInterval(timer);
  }, [startMs, phase]);
  return seconds;
}

/** Calls `step` every `intervalMs` while `active`; restarted whenever a dependency changes. */
export function useRepeatingStep(active: boolean, intervalMs: number, step: () => void, restartKey: unknown): void {
  const latest = useRef(step);
  latest.current = step;
  useEffect(() => {
    if (!active) return;
    const timer = setInterval(() => latest.current(), intervalMs);
    return () => clearInterval(timer);
  }, [active, intervalMs, restartKey]);
}
