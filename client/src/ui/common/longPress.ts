import { useCallback, useEffect, useRef } from "react";

/** How long a touch is held before it acts as a right click. */
export const longPressDelayMs = 420;

/** How long after the finger lifts the browser's own follow-up events still arrive. */
const followUpWindowMs = 600;

export interface LongPress {
  /** Starts the timer (clearing an earlier one); `onFire` runs when it elapses. */
  start(onFire: () => void): void;
  /** Clears the timer (touch end and touch cancel). */
  cancel(): void;
  /**
   * True while the contextmenu and click that a fired long press leaves behind
   * may still arrive: the caller swallows them, so the menu the timer opened
   * stays open and nothing is used. A swallowed click ends the window.
   */
  consumeFollowUp(kind: "contextmenu" | "click"): boolean;
}

/**
 * A touch held for 420 ms. Touch browsers send a contextmenu while the finger is
 * still down and often a click after it lifts; both belong to the long press.
 */
export function useLongPress(): LongPress {
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const fired = useRef(false);
  const releasedAt = useRef<number | null>(null);

  const clearTimer = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  }, []);

  useEffect(() => clearTimer, [clearTimer]);

  const start = useCallback(
    (onFire: () => void) => {
      clearTimer();
      fired.current = false;
      releasedAt.current = null;
      timer.current = setTimeout(() => {
        timer.current = null;
        fired.current = true;
        onFire();
      }, longPressDelayMs);
    },
    [clearTimer],
  );

  const cancel = useCallback(() => {
    clearTimer();
    if (fired.current && releasedAt.current === null) releasedAt.current = Date.now();
  }, [clearTimer]);

  const consumeFollowUp = useCallback((kind: "contextmenu" | "click") => {
    if (!fired.current) return false;
    const released = releasedAt.current;
    if (released !== null && Date.now() - released > followUpWindowMs) {
      fired.current = false;
      return false;
    }
    if (kind === "click") fired.current = false;
    return true;
  }, []);

  return { start, cancel, consumeFollowUp };
}
