import { useEffect, useRef } from "react";

/**
 * Drops answers that a later request, or a change of context, has superseded:
 * `begin()` starts a request and gives a check that stays true only while it is the latest.
 */
export interface StaleGuard {
  begin(): () => boolean;
  /** Makes every request begun so far stale (a close, a new token). */
  invalidate(): void;
}

export function createStaleGuard(): StaleGuard {
  let generation = 0;
  return {
    begin() {
      const mine = ++generation;
      return () => mine === generation;
    },
    invalidate() {
      generation += 1;
    },
  };
}

/** A guard for one component; everything begun is stale after unmount. */
export function useStaleGuard(): StaleGuard {
  const guard = useRef<StaleGuard | null>(null);
  guard.current ??= createStaleGuard();
  useEffect(() => {
    const current = guard.current;
    return () => current?.invalidate();
  }, []);
  return guard.current;
}

export interface GuardedHandlers<T> {
  readonly onValue: (value: T) => void;
  readonly onError: (failure: unknown) => void;
  /** After either, while still current (e.g. clearing a loading flag). */
  readonly onSettled?: () => void;
}

/** Starts a request under the guard; its outcome reaches the handlers only while it is the latest. */
export function runGuarded<T>(guard: StaleGuard, request: () => Promise<T>, handlers: GuardedHandlers<T>): void {
  const isCurrent = guard.begin();
  request().then(
    (value) => {
      if (!isCurrent()) return;
      handlers.onValue(value);
      handlers.onSettled?.();
    },
    (failure: unknown) => {
      if (!isCurrent()) return;
      handlers.onError(failure);
      handlers.onSettled?.();
    },
  );
}
