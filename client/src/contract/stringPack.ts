import { z } from "zod";
import { defineEnum, defineRecord, type Infer, textLength } from "./validation";

export const StringPackLocale = defineEnum("StringPackLocale", ["zh-Hans", "en"]);
export type StringPackLocale = (typeof StringPackLocale.values)[number];

/** The tables a string pack may override, in this order. */
export const StringPackTable = defineEnum("StringPackTable", [
  "species",
  "moves",
  "abilities",
  "items",
  "systemMessages",
]);
export type StringPackTable = (typeof StringPackTable.values)[number];

const nameOverrides = () => z.record(z.string(), textLength(1, 64));

export const CustomStringPack = defineRecord(
  "CustomStringPack",
  z.object({
    packName: textLength(1, 64),
    locale: StringPackLocale.schema,
    overrides: z.object({
      species: nameOverrides().optional(),
      moves: nameOverrides().optional(),
      abilities: nameOverrides().optional(),
      items: nameOverrides().optional(),
      systemMessages: z.record(z.string(), textLength(1, 256)).optional(),
    }),
  }),
);
export type CustomStringPack = Infer<typeof CustomStringPack>;

/** The sample pack offered by the string-pack editor. */
export const builtinStringPack: CustomStringPack = Object.freeze({
  packName: "关都极简搬砖字串包 v1",
  locale: "zh-Hans",
  overrides: Object.freeze({
    systemMessages: Object.freeze({
      NURSE_JOY_FAST_HEAL: "⚡ 满血满PP！",
      MAP_WARP_LOCKED_PHASE1: "🔒 二期开放",
      MAP_BOUNDARY_CLOSED_PHASE1: "🚧 一期边界",
    }),
  }),
});

/**
 * The pack's non-empty text for a key of one table. Only the pack's own entries
 * count: a key such as "constructor" that the pack does not hold is absent.
 */
export function stringPackOverride(
  pack: Pick<CustomStringPack, "overrides">,
  table: StringPackTable,
  key: string | number,
): string | undefined {
  const overrides: Readonly<Record<string, unknown>> = pack.overrides;
  if (!Object.hasOwn(overrides, table)) return undefined;
  const entries = overrides[table];
  if (typeof entries !== "object" || entries === null) return undefined;
  const name = String(key);
  if (!Object.hasOwn(entries, name)) return undefined;
  const value: unknown = (entries as Readonly<Record<string, unknown>>)[name];
  return typeof value === "string" && value !== "" ? value : undefined;
}
