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
