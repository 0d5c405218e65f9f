import { setTimeout as sleep } from "node:timers/promises";
import type { IncomingHttpHeaders } from "node:http";
import express, { type NextFunction, type Request, type Response } from "express";
import type { CheckResult } from "../../src/contract";
import type { LoggedRequest, ScriptedReply, StandinControl } from "./control";
import { errorEnvelope, StandinRefusal } from "./refusal";
import type { RouteDef, RouteResult } from "./routeTable";
import type { StandinRooms } from "./rooms";
import type { AccountRow, StandinStore } from "./store";

export interface AppParts {
  readonly store: StandinStore;
  readonly rooms: StandinRooms;
  readonly control: StandinControl;
  readonly routes: readonly RouteDef[];
}

const maxBodyBytes = 64 * 1024;

type Logged = { -readonly [K in keyof LoggedRequest]: LoggedRequest[K] };

export function headerRecord(headers: IncomingHttpHeaders): Record<string, string> {
  const record: Record<string, string> = {};
  for (const [name, value] of Object.entries(headers)) {
    if (value !== undefined) record[name] = Array.isArray(value) ? value.join(", ") : value;
  }
  return record;
}

function parseJson(text: string): { readonly ok: boolean; readonly value: unknown } {
  if (text === "") return { ok: true, value: undefined };
  try {
    return { ok: true, value: JSON.parse(text) as unknown };
  } catch {
    return { ok: false, value: undefined };
  }
}

function accountOf(store: StandinStore, authorization: string | undefined): AccountRow | undefined {
  const match = /^Bearer (.+)$/.exec(authorization ?? "");
  const accountId = match?.[1] === undefined ? undefined : store.tokens.get(match[1]);
  return accountId === undefined ? undefined : store.accounts.get(accountId);
}

function sendResult(res: Response, result: RouteResult): void {
  res.status(result.status);
  if (result.body === undefined) res.end();
  else res.json(result.body);
}

function sendScripted(res: Response, reply: ScriptedReply): void {
  res.status(reply.status ?? 200);
  if (reply.text !== undefined) res.type("text/plain").send(reply.text);
  else if (reply.json !== undefined) res.json(reply.json);
  else res.end();
}

function refusal(status: number, code: string, message: string): RouteResult {
  return { status, body: errorEnvelope(code, message) };
}

/** What arrived in the body: parsed JSON and, for routes that take a body, its record's verdict. */
interface ReceivedBody {
  readonly json: { readonly ok: boolean; readonly value: unknown };
  readonly checked: CheckResult<unknown> | undefined;
}

async function answer(route: RouteDef, req: Request, received: ReceivedBody, parts: AppParts): Promise<RouteResult> {
  const account = accountOf(parts.store, req.header("authorization"));
  if (route.signedIn && account === undefined) return refusal(401, "UNAUTHORIZED", "登录已失效，请重新登录");
  const { json, checked } = received;
  if (checked !== undefined && !json.ok) return refusal(400, "INVALID_JSON", "请求体不是合法的 JSON");
  if (checked !== undefined && !checked.ok) {
    return refusal(400, "VALIDATION_FAILED", checked.issues[0]?.message ?? "请求参数无效");
  }
  try {
    const result = await route.handle({
      store: parts.store,
      rooms: parts.rooms,
      params: req.params as Record<string, string>,
      query: new URL(req.originalUrl, "http://standin").searchParams,
      body: checked?.ok === true ? checked.value : undefined,
      account,
    });
    if (result.status === 200 && route.answer !== undefined) {
      const verdict = route.answer.check(result.body);
      if (!verdict.ok) {
        throw new Error(`stand-in built an invalid ${route.answer.name}: ${JSON.stringify(verdict.issues)}`);
      }
    }
    return result;
  } catch (error) {
    if (error instanceof StandinRefusal) return refusal(error.status, error.code, error.message);
    throw error;
  }
}

async function handleRoute(route: RouteDef, req: Request, res: Response, parts: AppParts): Promise<void> {
  const logged = res.locals.logged as Logged;
  logged.route = route.id;
  const json = parseJson(logged.rawBody);
  const checked = route.request?.check(json.value);
  if (checked !== undefined && !checked.ok) logged.issues = checked.issues;
  const scripted = parts.control.takeReply(route.id);
  const wait = parts.control.delayFor(route.id) + (scripted?.delayMs ?? 0);
  if (wait > 0) await sleep(wait);
  if (parts.control.takeNetworkFailure(route.id) || scripted?.drop === true) {
    req.socket.destroy();
    return;
  }
  if (scripted !== undefined) sendScripted(res, scripted);
  else sendResult(res, await answer(route, req, { json, checked }, parts));
}

/** The game server's HTTP API on the realtime server's Express app. */
export function configureApp(app: express.Application, parts: AppParts): void {
  app.disable("x-powered-by");
  app.use("/api", express.text({ type: () => true, limit: maxBodyBytes }));
  app.use("/api", (req: Request, res: Response, next: NextFunction) => {
    res.locals.logged = parts.control.record({
      route: null,
      method: req.method,
      url: req.originalUrl,
      headers: headerRecord(req.headers),
      rawBody: typeof req.body === "string" ? req.body : "",
      body: parseJson(typeof req.body === "string" ? req.body : "").value,
      issues: null,
    });
    next();
  });
  for (const route of parts.routes) {
    const method = route.method.toLowerCase() as "get" | "post" | "patch" | "delete";
    app[method](route.path, (req: Request, res: Response) => handleRoute(route, req, res, parts));
  }
  app.use("/api", (_req: Request, res: Response) => {
    sendResult(res, refusal(404, "NOT_FOUND", "接口不存在"));
  });
  app.use((error: unknown, _req: Request, res: Response, next: NextFunction) => {
    if (res.headersSent) {
      next(error);
      return;
    }
    const status = (error as { status?: unknown }).status;
    if (typeof status === "number" && status >= 400 && status < 500) {
      sendResult(res, refusal(status, status === 413 ? "PAYLOAD_TOO_LARGE" : "BAD_REQUEST", "请求无效"));
      return;
    }
    const message = error instanceof Error ? error.message : String(error);
    sendResult(res, refusal(500, "STANDIN_ERROR", message));
  });
}
