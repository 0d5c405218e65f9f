// Names of species, moves, abilities, items and system messages, with string-pack overrides.
import type { DexLocale, LocalizedName } from "./gameDataTypes";
import { type CustomStringPack, stringPackOverride, type StringPackTable } from "./stringPack";

export type LocalizedStringTable = StringPackTable;

/** The part of a user string pack the lookup reads. */
export type StringPackOverrides = Pick<CustomStringPack, "locale" | "overrides">;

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
    const override = stringPackOverride(stringPack, table, key);
    if (override !== undefined) return override;
  }
  if (table === "systemMessages") {
    return ownValue(dexData.systemMessages, key)?.[locale] ?? key;
  }
  return ownValue(dexData[table], key)?.names[locale] ?? key;
}
