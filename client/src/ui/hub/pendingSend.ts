import { useCallback, useEffect, useRef, useState } from "react";

/** How long a send keeps its controls disabled when no new state arrives. */
export const pendingSendTimeoutMs = 3000;

export interface PendingSend {
  /** True from a send until the next state, a release or the timeout. */
  readonly pending: boolean;
  /** Runs the send unless one is pending; the guard holds before React re-renders. */
  send(action: () => void): void;
  release(): void;
}

/**
 * Controls that act on the state shown (reorder, follower, release, destroy,
 * move learn) wait for the answer to their send: a second click would act on
 * the stale state. Any change of `releaseKeys` (a new state, an error) releases.
 */
export function usePendingSend(releaseKeys: readonly unknown[]): PendingSend {
  const pendingRef = useRef(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const [pending, setPending] = useState(false);
  const release = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
    pendingRef.current = false;
    setPending(false);
  }, []);
  useEffect(release, releaseKeys);
  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );
  const send = useCallback(
    (action: () => void) => {
      if (pendingRef.current) return;
      pendingRef.current = true;
      setPending(true);
      action();
      timer.current = setTimeout(release, pendingSendTimeoutMs);
    },
    [release],
  );
  return { pending, send, release };
}
