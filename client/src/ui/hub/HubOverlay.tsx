import type { ReactNode } from "react";
import { type ModalLayerKind, useEscapeKeyCapture, useModalLayer } from "../common";

/** Front-to-back order of the hub's layers. */
export const hubLayerZ = {
  window: "z-40",
  notice: "z-50",
  menu: "z-[60]",
  confirm: "z-[70]",
  summary: "z-[80]",
} as const;

export interface HubOverlayProps {
  readonly label: string;
  readonly onClose: () => void;
  readonly z: string;
  /** A sheet at the bottom on narrow screens, centred otherwise; default centred. */
  readonly sheet?: boolean;
  readonly closeOnBackdrop?: boolean;
  /** Whether the layer registers with the shell's stack, so that Escape closes it (default true). */
  readonly escapable?: boolean;
  readonly cardClassName?: string;
  /** The layer's kind in the shell's stack. */
  readonly layerKind?: ModalLayerKind;
  readonly children: ReactNode;
}

/** One layer of the hub over a dimmed backdrop, registered while mounted; Escape closes it while topmost, also from its fields. */
export function HubOverlay({
  label,
  onClose,
  z,
  sheet = false,
  closeOnBackdrop = true,
  escapable = true,
  cardClassName = "",
  layerKind,
  children,
}: HubOverlayProps) {
  const isTop = useModalLayer(escapable, onClose, layerKind);
  // The keyboard manager closes the topmost layer, but leaves Escape typed into a field alone.
  useEscapeKeyCapture(escapable, isTop, onClose, true);
  const placement = sheet ? "items-end sm:items-center sm:p-4" : "items-center p-2 sm:p-4";
  const shape = sheet ? "rounded-t-2xl sm:rounded-2xl" : "rounded-2xl";
  return (
    <div
      className={`fixed inset-0 ${z} flex justify-center bg-slate-950/60 ${placement}`}
      onMouseDown={(event) => {
        if (closeOnBackdrop && event.target === event.currentTarget) onClose();
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-label={label}
        className={`w-full overflow-y-auto border border-slate-700 bg-slate-900 p-4 text-slate-100 shadow-2xl ${shape} ${cardClassName}`}
      >
        {children}
      </div>
    </div>
  );
}
