import { CustomStringPack } from "../contract";
import { customStringPackStorageKey } from "./keys";
import { readStoredJson, removeStoredKeys, withPageStorage, writePageStorage } from "./localStore";

const noPack = (): CustomStringPack | undefined => undefined;

/** The stored string pack when it is a valid record, else none. */
export function loadCustomStringPack(): CustomStringPack | undefined {
  return withPageStorage(noPack, (storage) => {
    const stored = readStoredJson(storage, customStringPackStorageKey);
    if (!stored.present) return undefined;
    const pack = CustomStringPack.check(stored.value);
    return pack.ok ? pack.value : undefined;
  });
}

/** Stores a valid pack; an invalid one writes nothing. */
export function saveCustomStringPack(pack: CustomStringPack): void {
  writePageStorage((storage) => {
    storage.setItem(customStringPackStorageKey, JSON.stringify(CustomStringPack.parse(pack)));
  });
}

export function clearCustomStringPack(): void {
  removeStoredKeys(customStringPackStorageKey);
}
