import { z } from "zod";

// The page's security policy refuses eval. The schema library would otherwise probe
// for it with `new Function` when the first object schema is built (a violation
// the policy reports even though the probe catches it) and compile parsers with it.
// Every module that builds schemas imports this one first, so this runs before any.
z.config({ jitless: true });

/** One reason a value failed its record: where, what kind of failure, and the text shown for it. */
export interface ContractIssue {
  readonly path: readonly (string | number)[];
  readonly kind: string;
  readonly message: string;
}

export type CheckResult<T> =
  | { readonly ok: true; readonly value: T }
  | { readonly ok: false; readonly issues: readonly ContractIssue[] };

function describeIssue(issue: ContractIssue): string {
  const where = issue.path.length > 0 ? issue.path.join(".") : "(root)";
  return `${where}: ${issue.message}`;
}

/**
 * Raised by the throwing form of a record. The message names the record and the
 * first issue only by path and issue text; input values never appear in it.
 */
export class ContractValidationError extends Error {
  override readonly name = "ContractValidationError";
  readonly record: string;
  readonly issues: readonly ContractIssue[];

  constructor(record: string, issues: readonly ContractIssue[]) {
    const first = issues[0];
    const more = issues.length > 1 ? ` (and ${issues.length - 1} more)` : "";
    super(`${record} is invalid: ${first ? describeIssue(first) : "no issue reported"}${more}`);
    this.record = record;
    this.issues = issues;
  }
}

/** A record of the contract: its schema and the two validator forms. */
export interface ContractRecord<S extends z.ZodType> {
  readonly name: string;
  readonly schema: S;
  /** Answers the normalised value, or the issues; never throws. */
  readonly check: (input: unknown) => CheckResult<z.output<S>>;
  /** Answers the normalised value, or throws `ContractValidationError`. */
  readonly parse: (input: unknown) => z.output<S>;
}

/** The validated (output) type of a record. */
export type Infer<R> = R extends ContractRecord<infer S> ? z.output<S> : never;
/** The accepted (input) type of a record: members with defaults may be left out. */
export type InferInput<R> = R extends ContractRecord<infer S> ? z.input<S> : never;

function toContractIssues(error: z.ZodError): ContractIssue[] {
  return error.issues.map((issue) => ({
    path: issue.path.map((key) => (typeof key === "number" ? key : String(key))),
    kind: issue.code,
    message: issue.message,
  }));
}

export function defineRecord<S extends z.ZodType>(name: string, schema: S): ContractRecord<S> {
  const check = (input: unknown): CheckResult<z.output<S>> => {
    const result = schema.safeParse(input);
    return result.success
      ? { ok: true, value: result.data }
      : { ok: false, issues: toContractIssues(result.error) };
  };
  const parse = (input: unknown): z.output<S> => {
    const result = check(input);
    if (!result.ok) throw new ContractValidationError(name, result.issues);
    return result.value;
  };
  return { name, schema, check, parse };
}

/** An enum of the contract: its values in their fixed order, with the record forms. */
export interface ContractEnum<T extends readonly (string | number)[]>
  extends ContractRecord<z.ZodType<T[number]>> {
  readonly values: T;
}

export function defineEnum<const T extends readonly [string, ...string[]] | readonly [number, ...number[]]>(
  name: string,
  values: T,
): ContractEnum<T> {
  const schema: z.ZodType<T[number]> = z.literal<readonly T[number][]>(values);
  return { ...defineRecord(name, schema), values };
}

// ---- member rules shared by every record ----

/** A whole number within plus or minus 2^53 - 1. */
export function integer(): z.ZodInt {
  return z.int();
}

/** An integer within the inclusive bounds. */
export function intRange(min: number, max: number): z.ZodInt {
  return z.int().min(min).max(max);
}

/** An integer of at least `min`. */
export function intAtLeast(min: number): z.ZodInt {
  return z.int().min(min);
}

export function nonNegativeInt(): z.ZodInt {
  return z.int().nonnegative();
}

export function positiveInt(): z.ZodInt {
  return z.int().positive();
}

/** Any finite number (NaN and the infinities fail). */
export function finiteNumber(): z.ZodNumber {
  return z.number();
}

export function nonNegativeNumber(): z.ZodNumber {
  return z.number().nonnegative();
}

export function numberRange(min: number, max: number): z.ZodNumber {
  return z.number().min(min).max(max);
}

/** 8-4-4-4-12 hex; version digit 1-8, variant digit 8, 9, a or b; the all-zero and all-f forms. */
const UUID_PATTERN =
  /^(?:[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}|0{8}-0{4}-0{4}-0{4}-0{12}|f{8}-f{4}-f{4}-f{4}-f{12})$/i;

export function uuid() {
  return z.stringFormat("uuid", UUID_PATTERN, { error: "Invalid UUID" });
}

// Calendar dates with the Gregorian leap-year rule, a "T", hours and minutes,
// optional seconds with an optional fraction, and the "Z" suffix (no offsets).
const DATE_SOURCE =
  "(?:(?:\\d\\d(?:[2468][048]|[13579][26]|0[48])|(?:[02468][048]|[13579][26])00)-02-29" +
  "|\\d{4}-(?:(?:0[13578]|1[02])-(?:0[1-9]|[12]\\d|3[01])|(?:0[469]|11)-(?:0[1-9]|[12]\\d|30)|02-(?:0[1-9]|1\\d|2[0-8])))";
const UTC_DATE_TIME_PATTERN = new RegExp(
  `^${DATE_SOURCE}T(?:[01]\\d|2[0-3]):[0-5]\\d(?::[0-5]\\d(?:\\.\\d+)?)?Z$`,
);

export function dateTime() {
  return z.stringFormat("datetime", UTC_DATE_TIME_PATTERN, {
    error: "Invalid date-time: expected an ISO 8601 UTC time ending in Z",
  });
}

/** Any text. */
export function text(): z.ZodString {
  return z.string();
}

/** Texts for the two ways a length check fails; absent ones get a generic text. */
export interface LengthMessages {
  readonly tooShort?: string;
  readonly tooLong?: string;
}

// Both bounds in one check, so a value gets at most one length issue and the
// checks after it (character rules) still run and report in order.
function lengthBounds(
  measure: (value: string) => number,
  unit: string,
  min: number,
  max: number | undefined,
  messages: LengthMessages,
) {
  return (value: string, ctx: z.RefinementCtx): void => {
    const length = measure(value);
    if (length < min) {
      ctx.addIssue({
        code: "too_small",
        origin: "string",
        minimum: min,
        inclusive: true,
        message: messages.tooShort ?? `Too small: expected string to have >=${min} ${unit}`,
      });
    } else if (max !== undefined && length > max) {
      ctx.addIssue({
        code: "too_big",
        origin: "string",
        maximum: max,
        inclusive: true,
        message: messages.tooLong ?? `Too big: expected string to have <=${max} ${unit}`,
      });
    }
  };
}

const utf16Length = (value: string): number => value.length;

export function countCodePoints(value: string): number {
  let count = 0;
  for (const _ of value) count += 1;
  return count;
}

/**
 * A text whose length, counted in UTF-16 code units, lies within the bounds.
 * (Zod's own string min/max count code points, so they are not used for texts.)
 */
export function textLength(min: number, max?: number, messages: LengthMessages = {}): z.ZodString {
  return z.string().superRefine(lengthBounds(utf16Length, "UTF-16 units", min, max, messages));
}

/** A text trimmed of leading and trailing white space, then bounded like `textLength`. */
export function trimmedText(min: number, max?: number, messages: LengthMessages = {}): z.ZodString {
  return z.string().trim().superRefine(lengthBounds(utf16Length, "UTF-16 units", min, max, messages));
}

/** A text whose length in code points lies within the bounds (an emoji counts once). */
export function codePointText(min: number, max: number, messages: LengthMessages = {}): z.ZodString {
  return z.string().superRefine(lengthBounds(countCodePoints, "characters", min, max, messages));
}

/** A list that is filled with a new empty list when absent; no two parses share it. */
export function listWithDefault<T extends z.ZodType>(item: T): z.ZodDefault<z.ZodArray<T>> {
  return z.array(item).default(() => []);
}

/**
 * An object member that is filled, when absent, by parsing an empty object, so
 * every nested default is applied and every parse answers new objects.
 */
export function groupWithDefaults<S extends z.ZodObject>(group: S): z.ZodPrefault<S> {
  return group.prefault(() => ({}) as z.input<S>);
}
