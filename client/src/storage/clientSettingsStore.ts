import {
  ClientSettings,
  defaultClientSettings,
  migrateQolPrefsToSettings,
  qolPrefsFromSettings,
} from "../contract";
import { qolPrefsStorageKey, settingsStorageKey } from "./keys";
import { readStoredJson, removeStoredKeys, withPageStorage, writePageStorage } from "./localStore";

/**
 * The stored settings; else the stored quality-of-life record carried into the
 * defaults; else the defaults. A stored settings text that is not JSON gives the
 * defaults without looking at the older record.
 */
export function loadClientSettings(): ClientSettings {
  return withPageStorage(defaultClientSettings, (storage) => {
    const stored = readStoredJson(storage, settingsStorageKey);
    if (stored.present) {
      const settings = ClientSettings.check(stored.value);
      if (settings.ok) return settings.value;
    }
    const prefs = readStoredJson(storage, qolPrefsStorageKey);
    return prefs.present ? migrateQolPrefsToSettings(prefs.value, defaultClientSettings()) : defaultClientSettings();
  });
}

/** Stores valid settings and their quality-of-life mirror; an invalid record writes nothing. */
export function saveClientSettings(settings: ClientSettings): void {
  writePageStorage((storage) => {
    const valid = ClientSettings.parse(settings);
    storage.setItem(settingsStorageKey, JSON.stringify(valid));
    storage.setItem(qolPrefsStorageKey, JSON.stringify(qolPrefsFromSettings(valid)));
  });
}

export function clearClientSettings(): void {
  removeStoredKeys(settingsStorageKey, qolPrefsStorageKey);
}
