import type { ToastTone } from "../../net";

/** The one toast: it stays until closed or replaced. */
export interface ShellToast {
  readonly text: string;
  readonly tone: ToastTone;
}
