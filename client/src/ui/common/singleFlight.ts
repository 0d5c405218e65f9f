import { useCallback, useEffect, useRef, useState } from "react";

export interface SingleFlight {
  /** True while a task runs; actions are disabled meanwhile. */
  readonly busy: boolean;
  /**
   * Runs the task unless one is already running (then nothing happens and
   * undefined comes back): a double click sends one request.
   */
  run<T>(task: () => Promise<T>): Promise<T | undefined>;
}

/** One change at a time; the guard is synchronous, so it holds before React re-renders. */
export function useSingleFlight(): SingleFlight {
  const running = useRef(false);
  const mounted = useRef(true);
  const [busy, setBusy] = useState(false);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  const run = useCallback(async <T,>(task: () => Promise<T>): Promise<T | undefined> => {
    if (running.current) return undefined;
    running.current = true;
    setBusy(true);
    try {
      return await task();
    } finally {
      running.current = false;
      if (mounted.current) setBusy(false);
    }
  }, []);
  return { busy, run };
}
