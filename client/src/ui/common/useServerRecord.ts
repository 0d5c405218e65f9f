import { useCallback, useEffect, useRef, useState } from "react";
import type { ToastTone } from "../../net";
import { errorMessageOr } from "./errorMessage";
import { useSingleFlight } from "./singleFlight";
import { runGuarded, useStaleGuard } from "./staleGuard";


export interface ServerRecordOptions<T> {
  /** Reads the record; changes of its inputs make earlier answers stale. */
  readonly load: () => Promise<T>;
  /** A record given up front: shown at once, and the window then does not read on open. */
  readonly initial?: T;
  /** The inputs the record belongs to (token, character); a change drops answers in flight and reads again. */
  readonly scope: readonly unknown[];
  readonly loadFallback: string;
  readonly onSynced?: (record: T) => void;
  readonly onToast?: (text: string, tone: ToastTone) => void;
}

export interface ServerChange<A> {
  readonly call: () => Promise<A>;
  readonly success: (answer: A) => { readonly text: string; readonly tone: ToastTone };
  readonly fallback: string;
  /** Runs after the success toast, before the record is read again. */
  readonly after?: (answer: A) => void;
}

export interface ServerRecordWindow<T> {
  readonly record: T | undefined;
  readonly loading: boolean;
  /** A change is in flight: every change and the refresh are disabled. */
  readonly busy: boolean;
  readonly error: string | undefined;
  refresh(): void;
  /** One change at a time; success shows its toast and reads the record again, failure shows the error. */
  change<A>(change: ServerChange<A>): void;
}

/**
 * A window over one server record changed by REST calls: read on open, on
 * refresh and after each successful change; answers that arrive after the
 * window closed or its scope changed are dropped.
 */
export function useServerRecord<T>(options: ServerRecordOptions<T>): ServerRecordWindow<T> {
  const [record, setRecord] = useState<T | undefined>(options.initial);
  const [loading, setLoading] = useState(options.initial === undefined);
  const [error, setError] = useState<string | undefined>();
  const flight = useSingleFlight();
  const reads = useStaleGuard();
  const scopes = useStaleGuard();
  const inScope = useRef<() => boolean>(() => false);
  const latest = useRef(options);
  latest.current = options;

  const refresh = useCallback(() => {
    setLoading(true);
    setError(undefined);
    runGuarded(reads, () => latest.current.load(), {
      onValue: (value) => {
        setRecord(value);
        latest.current.onSynced?.(value);
      },
      onError: (failure) => setError(errorMessageOr(failure, latest.current.loadFallback)),
      onSettled: () => setLoading(false),
    });
  }, [reads]);

  const hasInitial = options.initial !== undefined;
  useEffect(() => {
    inScope.current = scopes.begin();
    if (!hasInitial) refresh();
    return () => {
      scopes.invalidate();
      reads.invalidate();
    };
    // The scope lists the inputs the record belongs to.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [hasInitial, refresh, reads, scopes, ...options.scope]);

  const change = useCallback(
    <A,>(step: ServerChange<A>) => {
      void flight.run(async () => {
        const current = inScope.current;
        setError(undefined);
        let answer: A;
        try {
          answer = await step.call();
        } catch (failure) {
          if (!current()) return;
          const message = errorMessageOr(failure, step.fallback);
          setError(message);
          latest.current.onToast?.(message, "warning");
          return;
        }
        if (!current()) return;
        const toast = step.success(answer);
        latest.current.onToast?.(toast.text, toast.tone);
        step.after?.(answer);
        refresh();
      });
    },
    [flight, refresh],
  );

  return { record, loading, busy: flight.busy, error, refresh, change };
}
