import type { ReactNode } from "react";
import { useEscapeKeyCapture } from "./escapeCapture";
import { type ModalLayerKind, useModalLayer } from "./modalLayers";

export interface ModalFrameProps {
  /** The window's accessible name. */
  readonly label: string;
  readonly onClose: () => void;
  /** A click on the backdrop closes the window (default true). */
  readonly closeOnBackdrop?: boolean;
  /** Whether Escape through the shell's layers closes it (default true). */
  readonly closeOnEscape?: boolean;
  /**
   * The window takes Escape itself in the capture phase while topmost, also
   * from its own text fields, which the keyboard manager leaves alone (default false).
   */
  readonly captureEscape?: boolean;
  /** The layer's kind in the shell's stack. */
  readonly layerKind?: ModalLayerKind;
  readonly backdropClassName?: string;
  /** The card's size limits (default: 92% of the viewport high, 48rem wide). */
  readonly sizeClassName?: string;
  readonly cardClassName?: string;
  readonly children: ReactNode;
}

/** A centred window over a dimmed backdrop, registered as one layer of the shell's stack. */
export function ModalFrame({
  label,
  onClose,
  closeOnBackdrop = true,
  closeOnEscape = true,
  captureEscape = false,
  layerKind,
  backdropClassName = "",
  sizeClassName = "max-h-[92dvh] max-w-3xl",
  cardClassName = "",
  children,
}: ModalFrameProps) {
  const isTop = useModalLayer(closeOnEscape, onClose, layerKind);
  useEscapeKeyCapture(closeOnEscape && captureEscape, isTop, onClose);
  return (
    <div
      className={`fixed inset-0 z-40 flex items-center justify-center bg-slate-950/70 p-4 ${backdropClassName}`}
      onMouseDown={(event) => {
        if (closeOnBackdrop && event.target === event.currentTarget) onClose();
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-label={label}
        className={`${sizeClassName} w-full overflow-y-auto rounded-2xl border border-slate-700 bg-slate-900 p-4 text-slate-100 shadow-2xl ${cardClassName}`}
      >
        {children}
      </div>
    </div>
  );
}
