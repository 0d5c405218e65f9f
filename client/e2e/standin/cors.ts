import { matchMaker } from "@colyseus/core";

type CorsHeaders = Record<string, string>;

/** Loopback origins: what a page served by a test harness on this machine has. */
export function isLoopbackOrigin(origin: string): boolean {
  try {
    const url = new URL(origin);
    return (
      (url.protocol === "http:" || url.protocol === "https:") &&
      ["127.0.0.1", "localhost", "[::1]"].includes(url.hostname)
    );
  } catch {
    return false;
  }
}

/**
 * Sets the CORS policy of the realtime server's HTTP side, which answers every
 * preflight itself and adds these headers to every answer. Only allowed origins
 * get `access-control-allow-origin`. Answers a function that restores the
 * previous policy.
 */
export function installCorsPolicy(isAllowed: (origin: string) => boolean): () => void {
  const controller = matchMaker.controller as {
    DEFAULT_CORS_HEADERS: CorsHeaders;
    getCorsHeaders: (headers: Headers) => CorsHeaders;
  };
  const previousDefaults = controller.DEFAULT_CORS_HEADERS;
  const previousGetter = controller.getCorsHeaders;
  controller.DEFAULT_CORS_HEADERS = {
    "Access-Control-Allow-Headers": "content-type, authorization",
    "Access-Control-Allow-Methods": "GET, POST, PATCH, DELETE",
    "Access-Control-Max-Age": "600",
    Vary: "Origin",
  };
  controller.getCorsHeaders = (headers): CorsHeaders => {
    const origin = headers.get("origin");
    return origin !== null && isAllowed(origin) ? { "Access-Control-Allow-Origin": origin } : {};
  };
  return () => {
    controller.DEFAULT_CORS_HEADERS = previousDefaults;
    controller.getCorsHeaders = previousGetter;
  };
}
