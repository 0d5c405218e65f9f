import { useEffect, useRef } from "react";
import { isTextEntry } from "../../input";

/**
 * While `active`, Escape anywhere on the page (text fields included) is taken
 * in the capture phase and closes the window, when `isTop()` says it is the
 * topmost layer; the event is stopped so nothing under it reacts. With
 * `fieldsOnly`, only Escape typed into a text field is taken: the rest is the
 * keyboard manager's, which closes the topmost layer itself.
 *
 * An Escape that an earlier listener already took (the keyboard manager marks
 * it handled) is left alone: that listener closed the topmost layer, and the
 * layer below, topmost by now, must stay open.
 */
export function useEscapeKeyCapture(
  active: boolean,
  isTop: () => boolean,
  onClose: () => void,
  fieldsOnly = false,
): void {
  const latest = useRef({ isTop, onClose });
  latest.current = { isTop, onClose };
  useEffect(() => {
    if (!active) return;
    const listener = (event: KeyboardEvent) => {
      if (event.key !== "Escape" && event.code !== "Escape") return;
      if (event.defaultPrevented) return;
      if (fieldsOnly && !isTextEntry(event.target)) return;
      if (!latest.current.isTop()) return;
      event.stopPropagation();
      event.preventDefault();
      latest.current.onClose();
    };
    window.addEventListener("keydown", listener, { capture: true });
    return () => window.removeEventListener("keydown", listener, { capture: true });
  }, [active, fieldsOnly]);
}
