import { expect } from "vitest";
import type { CheckResult, ContractIssue } from "../../src/contract";

export type Path = readonly (string | number)[];

type Node = Record<string | number, unknown>;

function nodeAt(root: unknown, path: Path): Node {
  let node = root;
  for (const key of path) node = (node as Node)[key];
  if (typeof node !== "object" || node === null) throw new Error(`no object at ${path.join(".")}`);
  return node as Node;
}

/** A deep copy of `value` with `key` of the object at `path` set to `member`. */
export function withMember(value: unknown, path: Path, key: string, member: unknown): unknown {
  const copy = structuredClone(value);
  nodeAt(copy, path)[key] = member;
  return copy;
}

/** A deep copy of `value` without `key` of the object at `path`. */
export function withoutMember(value: unknown, path: Path, key: string): unknown {
  const copy = structuredClone(value);
  delete nodeAt(copy, path)[key];
  return copy;
}

export function expectValid<T>(result: CheckResult<T>): T {
  if (!result.ok) throw new Error(`expected a valid record, got ${JSON.stringify(result.issues)}`);
  return result.value;
}

export function expectFirstIssue<T>(result: CheckResult<T>): ContractIssue {
  expect(result.ok).toBe(false);
  const issue = result.ok ? undefined : result.issues[0];
  if (!issue) throw new Error("expected at least one issue");
  return issue;
}
