import type { KeyboardEvent, MouseEvent } from "react";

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
