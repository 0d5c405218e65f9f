// Edits of one action's key list in a key-binding draft.
import type { KeybindAction, KeybindingConfig } from "../../contract";

/** A key cap of one action row: 0 is the primary key, 1 the secondary key. */
export interface CaptureTarget {
  readonly actionId: KeybindAction;
  readonly slotIndex: 0 | 1;
}

function withKeys(config: KeybindingConfig, actionId: KeybindAction, keys: readonly string[]): KeybindingConfig {
  const cleaned = keys.filter((key) => key !== "").slice(0, 2);
  return { ...config, bindings: { ...config.bindings, [actionId]: cleaned } };
}

export function keysOf(config: KeybindingConfig, actionId: KeybindAction): readonly string[] {
  return config.bindings[actionId] ?? [];
}

/**
 * Slot 0 replaces the first key; slot 1 appends the key to an empty list and
 * otherwise replaces the second. At most two keys are kept.
 */
export function assignKeyToSlot(config: KeybindingConfig, target: CaptureTarget, code: string): KeybindingConfig {
  const keys = keysOf(config, target.actionId).filter((key) => key !== "");
  const first = keys[0];
  let next: string[];
  if (target.slotIndex === 0) next = [code, ...keys.slice(1)];
  else next = first === undefined ? [code] : [first, code];
  return withKeys(config, target.actionId, next);
}

/** Removes the action's last key: the second when it has two, else the first. */
export function clearLastKey(config: KeybindingConfig, actionId: KeybindAction): KeybindingConfig {
  const keys = keysOf(config, actionId).filter((key) => key !== "");
  return withKeys(config, actionId, keys.slice(0, -1));
}
