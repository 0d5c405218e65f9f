import type { HTMLAttributes } from "react";

/** What a focusable hub row spreads onto its element: clicks, context menu, keys and touch. */
export type RowProps = Pick<
  HTMLAttributes<HTMLElement>,
  "onClick" | "onContextMenu" | "onKeyDown" | "onTouchStart" | "onTouchEnd" | "onTouchCancel" | "tabIndex"
>;
