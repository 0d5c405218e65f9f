// Undoing a guarded save (interface scale or full screen) after the keep-or-revert
// countdown, without undoing what was changed elsewhere in the meantime.
import {
  type ClientSettings,
  KeybindAction,
  type KeybindingConfig,
  validateKeybindingConfig,
} from "../../contract";

export interface PendingRevert {
  /** The applied records before the save. */
  readonly previousSettings: ClientSettings;
  readonly previousKeybindings: KeybindingConfig;
  /** The records the save applied. */
  readonly nextSettings: ClientSettings;
  readonly nextKeybindings: KeybindingConfig;
  readonly remainingSeconds: number;
}

export interface RevertedRecords {
  readonly settings: ClientSettings;
  readonly keybindings: KeybindingConfig;
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function sameValue(a: unknown, b: unknown): boolean {
  if (Object.is(a, b)) return true;
  if (Array.isArray(a) && Array.isArray(b)) {
    return a.length === b.length && a.every((item, index) => sameValue(item, b[index]));
  }
  if (isPlainObject(a) && isPlainObject(b)) {
    const keys = Object.keys(a);
    return keys.length === Object.keys(b).length && keys.every((key) => Object.hasOwn(b, key) && sameValue(a[key], b[key]));
  }
  return false;
}

/** A value the save changed goes back to `previous`, but only while it still holds what the save wrote. */
function revertValue(previous: unknown, next: unknown, current: unknown): unknown {
  return !sameValue(previous, next) && sameValue(current, next) ? previous : current;
}

/** The same per field, into nested groups; lists count as one field. */
function revertFields(previous: unknown, next: unknown, current: unknown): unknown {
  if (!isPlainObject(previous) || !isPlainObject(next) || !isPlainObject(current)) {
    return revertValue(previous, next, current);
  }
  const result: Record<string, unknown> = { ...current };
  for (const key of Object.keys(current)) {
    if (Object.hasOwn(previous, key) && Object.hasOwn(next, key)) {
      result[key] = revertFields(previous[key], next[key], current[key]);
    }
  }
  return result;
}

function revertKeybindings(pending: PendingRevert, current: KeybindingConfig): KeybindingConfig {
  const previous = pending.previousKeybindings;
  const next = pending.nextKeybindings;
  const bindings = { ...current.bindings };
  const reverted = new Set<KeybindAction>();
  for (const action of KeybindAction.values) {
    const value = revertValue(previous.bindings[action], next.bindings[action], current.bindings[action]);
    if (value !== current.bindings[action]) {
      bindings[action] = [...(previous.bindings[action] ?? [])];
      reverted.add(action);
    }
  }
  const presetId = revertValue(previous.presetId, next.presetId, current.presetId) as KeybindingConfig["presetId"];
  let result: KeybindingConfig = { presetId, bindings };
  // An action whose old key was taken by another action in the meantime keeps its current keys.
  for (;;) {
    const check = validateKeybindingConfig(result);
    if (check.ok || check.code !== "CONFLICT") return result;
    const culprit = [check.actionId, check.conflictActionId].find(
      (action): action is KeybindAction => action !== undefined && reverted.has(action),
    );
    if (culprit === undefined) return result;
    reverted.delete(culprit);
    result = { ...result, bindings: { ...result.bindings, [culprit]: current.bindings[culprit] } };
  }
}

/**
 * The records to apply when a guarded save is reverted: each field and each
 * action's keys that the save changed return to the value before the save,
 * unless it has been changed again since; everything else stays as applied now.
 */
export function revertGuardedSave(
  pending: PendingRevert,
  currentSettings: ClientSettings,
  currentKeybindings: KeybindingConfig,
): RevertedRecords {
  const settings = revertFields(pending.previousSettings, pending.nextSettings, currentSettings) as ClientSettings;
  return { settings, keybindings: revertKeybindings(pending, currentKeybindings) };
}
