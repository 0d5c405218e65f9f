import { isPlainRecord } from "../contract";
import { resolveServerEndpoint } from "./endpoint";
import { GameApiError } from "./errors";

export interface GameApiRequestOptions {
  readonly method?: string;
  /** Added over the `content-type: application/json` header. */
  readonly headers?: Readonly<Record<string, string>>;
  /** The JSON text of the request body. */
  readonly body?: string;
}

/** Anything with a throwing validator, such as a record of the contract. */
export interface AnswerRecord<T> {
  readonly parse: (input: unknown) => T;
}

/** The answer body as JSON; a body that is not JSON counts as an empty object. */
export async function readJsonBody(response: Response): Promise<unknown> {
  const text = await response.text();
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return {};
  }
}

function nonEmptyText(value: unknown): string | undefined {
  return typeof value === "string" && value !== "" ? value : undefined;
}

/**
 * The error of a non-2xx answer: `code` and `message` of the body's `error`
 * envelope where they are texts, else "HTTP_" + status and the fallback message.
 */
export function gameApiErrorFromBody(body: unknown, status: number, fallbackMessage: string): GameApiError {
  const envelope = isPlainRecord(body) && isPlainRecord(body.error) ? body.error : {};
  return new GameApiError(
    nonEmptyText(envelope.code) ?? `HTTP_${status}`,
    status,
    nonEmptyText(envelope.message) ?? fallbackMessage,
  );
}

/**
 * Sends one JSON request to the game server and answers the body validated by
 * `record`. A non-2xx status raises `GameApiError`; a body that fails the record
 * raises the record's validation error; network failures propagate unchanged.
 */
export async function requestGameApi<T>(
  path: string,
  options: GameApiRequestOptions,
  record: AnswerRecord<T>,
  httpBaseUrl: string = resolveServerEndpoint().httpBaseUrl,
): Promise<T> {
  const headers = new Headers({ "content-type": "application/json" });
  for (const [name, value] of Object.entries(options.headers ?? {})) headers.set(name, value);
  const init: RequestInit = { method: options.method ?? "GET", headers };
  if (options.body !== undefined) init.body = options.body;
  const response = await fetch(httpBaseUrl + path, init);
  const body = await readJsonBody(response);
  if (!response.ok) {
    throw gameApiErrorFromBody(body, response.status, `服务端请求失败 (HTTP ${response.status})`);
  }
  return record.parse(body);
}

/** The `authorization` header of a call made with an access token. */
export function bearerHeaders(accessToken: string): Record<string, string> {
  return { authorization: `Bearer ${accessToken}` };
}

/**
 * Builds an API path from literal pieces and caller values. Texts are
 * percent-encoded as one URI component each; numbers must be safe integers and
 * are written in decimal. A value that would encode to an empty, "." or ".."
 * segment is refused, since URL parsing would drop or resolve it.
 */
export function apiPath(pieces: TemplateStringsArray, ...values: readonly (string | number)[]): string {
  let path = pieces[0] ?? "";
  values.forEach((value, index) => {
    path += encodePathValue(value) + (pieces[index + 1] ?? "");
  });
  return path;
}

function encodePathValue(value: string | number): string {
  if (typeof value === "number") {
    if (!Number.isSafeInteger(value)) throw new RangeError(`path id must be a safe integer, got ${value}`);
    return String(value);
  }
  const encoded = encodeURIComponent(value);
  if (encoded === "" || encoded === "." || encoded === "..") {
    throw new RangeError(`path segment may not be empty, "." or ".."`);
  }
  return encoded;
}

/** One call with the bearer token and, when given, the JSON text of `body`. */
export function authorizedCall<T>(
  accessToken: string,
  method: string,
  path: string,
  record: AnswerRecord<T>,
  body?: unknown,
  httpBaseUrl?: string,
): Promise<T> {
  const options: GameApiRequestOptions =
    body === undefined
      ? { method, headers: bearerHeaders(accessToken) }
      : { method, headers: bearerHeaders(accessToken), body: JSON.stringify(body) };
  return requestGameApi(path, options, record, httpBaseUrl);
}
