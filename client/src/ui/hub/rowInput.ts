import { type KeyboardEvent, type MouseEvent, useCallback, useEffect, useRef } from "react";

/** A touch held this long acts as a right click on hub rows. */
export const longPressMs = 420;

export type ClickGesture = "shift_ctrl" | "shift" | "ctrl" | "alt" | "plain";

export function clickGesture(event: Pick<MouseEvent, "shiftKey" | "ctrlKey" | "altKey">): ClickGesture {
  if (event.shiftKey && event.ctrlKey) return "shift_ctrl";
  if (event.altKey) return "alt";
  if (event.shiftKey) return "shift";
  if (event.ctrlKey) return "ctrl";
  return "plain";
}

/** True when the event started on a control inside the row, which handles it itself. */
export function fromInnerControl(event: MouseEvent | KeyboardEvent): boolean {
  const target = event.target as Element | null;
  const control = target?.closest?.("button, input, select, textarea, label, a");
  return control !== null && control !== undefined && control !== event.currentTarget;
}

/** Enter or Space on the focused row itself. */
export function isRowActivation(event: KeyboardEvent): boolean {
  return event.target === event.currentTarget && (event.key === "Enter" || event.key === " ");
}

export interface TouchHandlers {
  readonly onTouchStart: () => void;
  readonly onTouchEnd: () => void;
  readonly onTouchCancel: () => void;
}

/** The panel's one long-press timer: each touch start replaces it, touch end and cancel clear it. */
export function useLongPress(): (action: () => void) => TouchHandlers {
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const clear = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  }, []);
  useEffect(() => clear, [clear]);
  return useCallback(
    (action: () => void) => ({
      onTouchStart: () => {
        clear();
        timer.current = setTimeout(() => {
          timer.current = null;
          action();
        }, longPressMs);
      },
      onTouchEnd: clear,
      onTouchCancel: clear,
    }),
    [clear],
  );
}
