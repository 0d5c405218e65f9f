// Rebinding by key capture: the key cap that waits for a key, and the captured
// keys and cancels the shell's keyboard manager hands over.
import { useEffect, useRef, useState } from "react";
import { formatKeyCode, keybindActionRow, type KeybindingConfig, validateKeyAssignment } from "../../contract";
import { audioManager } from "../../media";
import { assignKeyToSlot, type CaptureTarget } from "./bindingEdits";

/** The last key the keyboard manager captured; `seq` grows with each key. */
export interface CapturedKeyEvent {
  readonly seq: number;
  readonly code: string;
}

export const captureCancelledNotice = "已取消本次按键捕获。";

export interface KeyCaptureOptions {
  readonly bindings: KeybindingConfig | null;
  readonly setBindings: (bindings: KeybindingConfig) => void;
  readonly setError: (error: string | null) => void;
  readonly setNotice: (notice: string | null) => void;
  readonly capturedKeyEvent: CapturedKeyEvent | null | undefined;
  readonly captureCancelSeq: number;
  readonly onCapturingKeybindChange: (capturing: boolean) => void;
}

export interface KeyCapture {
  readonly target: CaptureTarget | null;
  setTarget(target: CaptureTarget | null): void;
}

export function useKeyCapture(options: KeyCaptureOptions): KeyCapture {
  const [target, setTarget] = useState<CaptureTarget | null>(null);
  const latest = useRef({ ...options, target });
  latest.current = { ...options, target };
  // Whatever arrived before this window existed is not meant for it.
  const lastSeqHandled = useRef<number | null>(options.capturedKeyEvent?.seq ?? null);
  const lastCancelHandled = useRef(options.captureCancelSeq);

  const capturing = target !== null;
  useEffect(() => {
    latest.current.onCapturingKeybindChange(capturing);
  }, [capturing]);

  const captured = options.capturedKeyEvent;
  useEffect(() => {
    if (captured == null || captured.seq === lastSeqHandled.current) return;
    lastSeqHandled.current = captured.seq;
    const { target: current, bindings, setBindings, setError, setNotice } = latest.current;
    const code = captured.code.trim();
    if (current === null || bindings === null || code === "") return;
    const check = validateKeyAssignment(bindings, current.actionId, current.slotIndex, code);
    if (check.ok) {
      setBindings(assignKeyToSlot(bindings, current, code));
      setError(null);
      const label = keybindActionRow(current.actionId)?.labelZh ?? current.actionId;
      setNotice("已将「" + label + "」绑定为 " + formatKeyCode(code) + "（点击保存生效）");
      audioManager.playUiCue("confirm");
    } else {
      setError(check.message);
      audioManager.playUiCue("error");
    }
    setTarget(null);
  }, [captured]);

  const cancelSeq = options.captureCancelSeq;
  useEffect(() => {
    if (cancelSeq === lastCancelHandled.current) return;
    lastCancelHandled.current = cancelSeq;
    if (latest.current.target === null) return;
    latest.current.setNotice(captureCancelledNotice);
    setTarget(null);
  }, [cancelSeq]);

  return { target, setTarget };
}
