// The keep-or-revert countdown that follows a save of interface scale or full
// screen. It belongs to the window's whole life, so it keeps counting while the
// window is closed.
import { useEffect, useRef, useState } from "react";
import type { ClientSettings, KeybindingConfig } from "../../contract";
import { type PendingRevert, revertGuardedSave, type RevertedRecords } from "./guardedRevert";
import { whenSettled } from "./settle";

type ApplyRecords = (settings: ClientSettings, keybindings: KeybindingConfig) => unknown;

export interface GuardedRevertOptions {
  readonly countdownSeconds: number;
  /** The applied records now (read when the revert happens). */
  readonly applied: () => RevertedRecords;
  readonly apply: ApplyRecords;
  /** Called with what the revert applies, before it is applied. */
  readonly onReverted: (records: RevertedRecords) => void;
}

export interface GuardedRevert {
  readonly pending: PendingRevert | null;
  readonly busy: boolean;
  /** Applies the saved records and starts the countdown. */
  start(previous: RevertedRecords, next: RevertedRecords): void;
  /** Reverts now; false when nothing is pending or a revert is still being applied. */
  revertNow(): boolean;
  /** Keeps the saved records; false when nothing is pending or a revert is being applied. */
  keep(): boolean;
}

export function useGuardedRevert(options: GuardedRevertOptions): GuardedRevert {
  const latest = useRef(options);
  latest.current = options;
  const [pending, setPendingState] = useState<PendingRevert | null>(null);
  const [busy, setBusyState] = useState(false);
  // Refs answer at once, so two clicks before a re-render act once.
  const pendingRef = useRef<PendingRevert | null>(null);
  const busyRef = useRef(false);

  const setPending = (value: PendingRevert | null) => {
    pendingRef.current = value;
    setPendingState(value);
  };
  const setBusy = (value: boolean) => {
    busyRef.current = value;
    setBusyState(value);
  };

  const revertNow = (): boolean => {
    const current = pendingRef.current;
    if (current === null || busyRef.current) return false;
    setBusy(true);
    setPending(null);
    const { applied, apply, onReverted } = latest.current;
    const { settings, keybindings } = applied();
    const records = revertGuardedSave(current, settings, keybindings);
    onReverted(records);
    whenSettled(
      () => apply(records.settings, records.keybindings),
      () => setBusy(false),
    );
    return true;
  };

  useEffect(() => {
    if (pending === null) return;
    if (pending.remainingSeconds <= 0) {
      if (!busy) revertNow();
      return;
    }
    const timer = window.setTimeout(() => {
      const current = pendingRef.current;
      if (current !== null) setPending({ ...current, remainingSeconds: current.remainingSeconds - 1 });
    }, 1000);
    return () => window.clearTimeout(timer);
    // revertNow reads everything it needs from refs.
  }, [pending, busy]);

  return {
    pending,
    busy,
    start(previous, next) {
      setBusy(false);
      latest.current.apply(next.settings, next.keybindings);
      setPending({
        previousSettings: previous.settings,
        previousKeybindings: previous.keybindings,
        nextSettings: next.settings,
        nextKeybindings: next.keybindings,
        remainingSeconds: latest.current.countdownSeconds,
      });
    },
    revertNow,
    keep() {
      if (pendingRef.current === null || busyRef.current) return false;
      setPending(null);
      return true;
    },
  };
}
