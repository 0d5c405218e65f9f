// Names of species, moves, abilities, items and system messages, with string-pack overrides.
import type { DexLocale, LocalizedName } from "./gameDataTypes";

export type LocalizedStringTable = "species" | "moves" | "abilities" | "items" | "systemMessages";

/** The part of a user string pack the lookup reads. */
export interface StringPackOverrides {
  readonly locale: string;
  readonly overrides: Readonly<Partial<Record<LocalizedStringTable, Readonly<Record<string, string>>>>>;
}

/** The part of the offline dictionary the lookup reads. */
export type LocalizedStringSource = {
  readonly [Table in Exclude<LocalizedStringTable, "systemMessages">]: Readonly<
    Record<string, { readonly names: LocalizedName }>
  >;
} & { readonly systemMessages: Readonly<Record<string, LocalizedName>> };

function ownValue<Value>(table: Readonly<Record<string, Value>> | undefined, key: string): Value | undefined {
  return table !== undefined && Object.hasOwn(table, key) ? table[key] : undefined;
}

/**
 * The text of an entry for the locale. A string pack applies only when it is for the
 * same locale and holds a non-empty text for the key; an unknown key answers the key.
 */
export function lookupLocalizedString(
  dexData: LocalizedStringSource,
  table: LocalizedStringTable,
  id: number | string,
  locale: DexLocale = "zh-Hans",
  stringPack?: StringPackOverrides | null,
): string {
  const key = String(id);
  if (stringPack && stringPack.locale === locale) {
    const override = ownValue(stringPack.overrides[table], key);
    if (typeof override === "string" && override.length > 0) return override;
  }
  if (table === "systemMessages") {
    return ownValue(dexData.systemMessages, key)?.[locale] ?? key;
  }
  return ownValue(dexData[table], key)?.names[locale] ?? key;
}
