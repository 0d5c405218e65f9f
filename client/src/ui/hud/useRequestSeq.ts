import { useEffect, useRef } from "react";

/**
 * Calls `onRequest` each time `seq` takes a new value above 0. The value held when the
 * component is created counts as already handled, so showing the component again does
 * not repeat an old request.
 */
export function useRequestSeq(seq: number | undefined, onRequest: () => void): void {
  const handled = useRef(seq);
  const latest = useRef(onRequest);
  latest.current = onRequest;
  useEffect(() => {
    if (seq === undefined || seq === handled.current) return;
    handled.current = seq;
    if (seq > 0) latest.current();
  }, [seq]);
}
