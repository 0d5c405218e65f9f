import { type RefObject, useCallback, useLayoutEffect, useRef } from "react";

/** How close to the end (in pixels) still counts as being at the bottom. */
const bottomSlackPx = 8;

function isAtBottom(element: HTMLElement): boolean {
  return element.scrollHeight - element.scrollTop - element.clientHeight <= bottomSlackPx;
}

/**
 * Keeps a scrolling list at its end. `followKey` names the newest entry: when it changes the
 * list scrolls down, but only if it was at the bottom before, so reading older lines is not
 * interrupted. A change of `resetKey` (another view of the list, or the list shown again)
 * scrolls down in any case.
 */
export function useStickToBottom(
  followKey: string | undefined,
  resetKey: string,
): { readonly listRef: RefObject<HTMLDivElement | null>; readonly onScroll: () => void } {
  const listRef = useRef<HTMLDivElement>(null);
  const wasAtBottom = useRef(true);
  const lastReset = useRef<string | undefined>(undefined);

  const onScroll = useCallback(() => {
    const element = listRef.current;
    if (element) wasAtBottom.current = isAtBottom(element);
  }, []);

  useLayoutEffect(() => {
    const element = listRef.current;
    if (!element || followKey === undefined) return;
    const reset = lastReset.current !== resetKey;
    lastReset.current = resetKey;
    if (reset || wasAtBottom.current) {
      element.scrollTop = element.scrollHeight;
      wasAtBottom.current = true;
    }
  }, [followKey, resetKey]);

  return { listRef, onScroll };
}
