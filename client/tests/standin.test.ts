import { afterEach, describe, expect, it } from "vitest";
import { startStandinServer, type StandinServer } from "../e2e/standin";

let running: StandinServer | undefined;

afterEach(async () => {
  await running?.stop();
  running = undefined;
});

async function start(options: { allowedOrigins?: readonly string[] } = {}): Promise<StandinServer> {
  running = await startStandinServer({ port: 0, ...options });
  return running;
}

describe("the stand-in game server", () => {
  it("listens on loopback only, on the port it is given, and frees it when stopped", async () => {
    const first = await start();
    expect(first.httpBaseUrl).toBe(`http://127.0.0.1:${first.port}`);
    const status = await fetch(`${first.httpBaseUrl}/api/v1/world/server-status`);
    expect(status.status).toBe(200);
    await first.stop();
    running = undefined;
    await expect(fetch(`${first.httpBaseUrl}/api/v1/world/server-status`)).rejects.toThrow();

    const again = await start();
    await again.stop();
    running = await startStandinServer({ port: again.port });
    expect(running.port).toBe(again.port);
  });

  it("refuses a second instance in one process and reports a port in use", async () => {
    const first = await start();
    await expect(startStandinServer({ port: 0 })).rejects.toThrow(/already running/);
    await first.stop();
    const blocker = await import("node:net").then(
      ({ createServer }) =>
        new Promise<import("node:net").Server>((resolve) => {
          const server = createServer();
          server.listen(0, "127.0.0.1", () => resolve(server));
        }),
    );
    try {
      const { port } = blocker.address() as import("node:net").AddressInfo;
      await expect(startStandinServer({ port })).rejects.toMatchObject({ code: "EADDRINUSE" });
      running = await startStandinServer({ port: 0 });
    } finally {
      blocker.close();
    }
  });

  it("grants CORS to allowed origins only", async () => {
    const standin = await start({ allowedOrigins: ["http://127.0.0.1:5173"] });
    const url = `${standin.httpBaseUrl}/api/v1/characters`;
    const preflight = await fetch(url, {
      method: "OPTIONS",
      headers: {
        origin: "http://127.0.0.1:5173",
        "access-control-request-method": "GET",
        "access-control-request-headers": "authorization,content-type",
      },
    });
    expect(preflight.status).toBe(204);
    expect(preflight.headers.get("access-control-allow-origin")).toBe("http://127.0.0.1:5173");
    expect(preflight.headers.get("access-control-allow-headers")).toMatch(/authorization/);
    expect(standin.control.requests({ method: "OPTIONS" })).toHaveLength(1);

    const foreign = await fetch(url, { headers: { origin: "https://evil.example" } });
    expect(foreign.headers.get("access-control-allow-origin")).toBeNull();
  });

  it("checks bodies against the request records and answers the envelope", async () => {
    const standin = await start();
    const post = (path: string, body: string) =>
      fetch(standin.httpBaseUrl + path, { method: "POST", headers: { "content-type": "application/json" }, body });

    const badJson = await post("/api/v1/auth/register", "{");
    expect(badJson.status).toBe(400);
    expect(await badJson.json()).toEqual({ error: { code: "INVALID_JSON", message: "请求体不是合法的 JSON" } });

    const badName = await post("/api/v1/auth/register", JSON.stringify({ username: "a b c", password: "password-1" }));
    expect(await badName.json()).toEqual({
      error: { code: "VALIDATION_FAILED", message: "用户名仅允许英文字母、数字与下划线" },
    });
    expect(standin.control.lastRequest("registerAccount").issues).not.toBeNull();

    const tooLarge = await post("/api/v1/auth/register", JSON.stringify({ username: "x".repeat(70_000) }));
    expect(tooLarge.status).toBe(413);

    const unknown = await fetch(`${standin.httpBaseUrl}/api/v1/nowhere`);
    expect(unknown.status).toBe(404);
    expect(await unknown.json()).toEqual({ error: { code: "NOT_FOUND", message: "接口不存在" } });
  });

  it("delays answers on request and logs every call", async () => {
    const standin = await start();
    standin.control.injectDelay("fetchServerStatus", 150);
    const started = performance.now();
    await fetch(`${standin.httpBaseUrl}/api/v1/world/server-status`);
    expect(performance.now() - started).toBeGreaterThanOrEqual(140);
    expect(() => standin.control.scriptNext("noSuchCall", {})).toThrow(/no route noSuchCall/);
    expect(standin.control.requests({ route: "fetchServerStatus" })).toHaveLength(1);
  });
});
