import { KeybindingConfig, keybindingPreset } from "../contract";
import { keybindingsStorageKey } from "./keys";
import { readStoredJson, removeStoredKeys, withPageStorage, writePageStorage } from "./localStore";

const classicPreset = () => keybindingPreset("quillet_classic");

/** The stored key bindings when they are a valid record, else the classic preset. */
export function loadKeybindingConfig(): KeybindingConfig {
  return withPageStorage(classicPreset, (storage) => {
    const stored = readStoredJson(storage, keybindingsStorageKey);
    if (!stored.present) return classicPreset();
    const config = KeybindingConfig.check(stored.value);
    return config.ok ? config.value : classicPreset();
  });
}

/** Stores a valid record; an invalid one writes nothing. */
export function saveKeybindingConfig(config: KeybindingConfig): void {
  writePageStorage((storage) => {
    storage.setItem(keybindingsStorageKey, JSON.stringify(KeybindingConfig.parse(config)));
  });
}

export function clearKeybindingConfig(): void {
  removeStoredKeys(keybindingsStorageKey);
}
