import type { CharacterSummary, CheckResult } from "../../src/contract";
import { refuse } from "./refusal";
import type { StandinRooms } from "./rooms";
import type { AccountRow, StandinStore } from "./store";

export type HttpMethod = "GET" | "POST" | "PATCH" | "DELETE";

/** The checking form of a contract record. */
export interface Checker<T> {
  readonly name: string;
  readonly check: (input: unknown) => CheckResult<T>;
}

export interface RequestContext<B> {
  readonly store: StandinStore;
  readonly rooms: StandinRooms;
  /** Path parameters, percent-decoded. */
  readonly params: Readonly<Record<string, string>>;
  readonly query: URLSearchParams;
  /** The body as its request record answered it (trimmed, defaults filled). */
  readonly body: B;
}

export interface SignedInContext<B> extends RequestContext<B> {
  readonly account: AccountRow;
}

export interface RouteResult {
  readonly status: number;
  readonly body?: unknown;
}

interface RouteSpec<B> {
  /** The name of the client call that uses this route. */
  readonly id: string;
  readonly method: HttpMethod;
  /** Express path pattern. */
  readonly path: string;
  readonly request?: Checker<B>;
  /** The answer's record; every answer is checked against it before it leaves. */
  readonly answer?: Checker<unknown>;
}

export interface RouteDef {
  readonly id: string;
  readonly method: HttpMethod;
  readonly path: string;
  readonly signedIn: boolean;
  readonly request: Checker<unknown> | undefined;
  readonly answer: Checker<unknown> | undefined;
  readonly handle: (context: RequestContext<unknown> & { readonly account: AccountRow | undefined }) => Promise<RouteResult>;
}

export function ok(body: unknown): RouteResult {
  return { status: 200, body };
}

function routeDef<B>(spec: RouteSpec<B>, signedIn: boolean, handle: RouteDef["handle"]): RouteDef {
  return {
    id: spec.id,
    method: spec.method,
    path: spec.path,
    signedIn,
    request: spec.request,
    answer: spec.answer,
    handle,
  };
}

// The server validates the body with `spec.request` before a handler runs, so it is a `B`.

export function publicRoute<B = undefined>(
  spec: RouteSpec<B>,
  handle: (context: RequestContext<B>) => RouteResult | Promise<RouteResult>,
): RouteDef {
  return routeDef(spec, false, async (context) => handle(context as RequestContext<B>));
}

export function signedInRoute<B = undefined>(
  spec: RouteSpec<B>,
  handle: (context: SignedInContext<B>) => RouteResult | Promise<RouteResult>,
): RouteDef {
  return routeDef(spec, true, async (context) => {
    const { account } = context;
    if (account === undefined) throw new Error(`route ${spec.id} ran without an account`);
    return handle({ ...(context as RequestContext<B>), account });
  });
}

/** The character named by the path's `characterId`, which must belong to the signed-in account. */
export function ownCharacter(context: SignedInContext<unknown>): CharacterSummary {
  const character = context.store.characters.get(context.params.characterId ?? "");
  if (character === undefined || character.accountId !== context.account.id) {
    refuse(404, "CHARACTER_NOT_FOUND", "角色不存在");
  }
  return character;
}

/** A character named by id or by name, as friend, block and invite bodies do. */
export function targetCharacter(
  store: StandinStore,
  body: { readonly targetCharacterId?: string | undefined; readonly targetCharacterName?: string | undefined },
  self: CharacterSummary,
): CharacterSummary {
  const target =
    body.targetCharacterId !== undefined
      ? store.characters.get(body.targetCharacterId)
      : store.characterByName(body.targetCharacterName ?? "");
  if (target === undefined) refuse(404, "TARGET_NOT_FOUND", "目标角色不存在");
  if (target.id === self.id) refuse(400, "CANNOT_TARGET_SELF", "不能对自己执行该操作");
  return target;
}
