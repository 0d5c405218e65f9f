/** What one key holds: nothing, or the value of its JSON text. */
export type StoredJson = { readonly present: false } | { readonly present: true; readonly value: unknown };

/** The page's local storage; null without a page window or when the page refuses it. */
export function pageLocalStorage(): Storage | null {
  try {
    return typeof window === "undefined" ? null : window.localStorage;
  } catch {
    return null;
  }
}

/**
 * Runs `use` with the page's local storage. Without a page window, or when
 * anything on the way throws (storage refused, a text that is not JSON), the
 * fallback is answered instead.
 */
export function withPageStorage<T>(fallback: () => T, use: (storage: Storage) => T): T {
  const storage = pageLocalStorage();
  if (storage === null) return fallback();
  try {
    return use(storage);
  } catch {
    return fallback();
  }
}

/** Reads and parses the JSON text under `key`; throws when the text is not JSON. */
export function readStoredJson(storage: Pick<Storage, "getItem">, key: string): StoredJson {
  const stored = storage.getItem(key);
  if (stored === null) return { present: false };
  const value: unknown = JSON.parse(stored);
  return { present: true, value };
}

/** Runs a write to the page's local storage; failures are dropped. */
export function writePageStorage(write: (storage: Storage) => void): void {
  withPageStorage(
    () => undefined,
    (storage) => write(storage),
  );
}

/** Removes the keys from the page's local storage; failures are dropped. */
export function removeStoredKeys(...keys: readonly string[]): void {
  writePageStorage((storage) => {
    for (const key of keys) storage.removeItem(key);
  });
}
