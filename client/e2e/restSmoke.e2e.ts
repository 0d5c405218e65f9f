import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import type { StandinServer } from "./standin";
import type { HeadlessChromium } from "./support/chromium";
import { policyViolations } from "./support/policyViolations";
import { type ProbeHarness, startProbeHarness } from "./support/probeHarness";
import type { StaticServer } from "./support/staticServer";

const clientRoot = fileURLToPath(new URL("..", import.meta.url));

let harness: ProbeHarness;
let standin: StandinServer;
let site: StaticServer;
let browser: HeadlessChromium;

before(async () => {
  harness = await startProbeHarness();
  ({ standin, site, browser } = harness);
});

after(async () => {
  await harness?.stop();
});

const openProbe = () => harness.openProbe();

test("the built client page loads without script errors or security policy violations", async () => {
  const page = await browser.context.newPage();
  const errors: Error[] = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.goto(`${site.origin}/`);
  await page.getByTestId("app-title").waitFor();
  assert.deepEqual(errors, []);
  assert.deepEqual(await policyViolations(page), []);
  await page.close();
});

test("the built client reaches the stand-in through requestGameApi", async () => {
  const page = await openProbe();

  // The build setting is what the page resolves when no override is stored.
  const endpoint = await page.evaluate(() => window.tessarelProbe!.endpoint());
  assert.deepEqual(endpoint, { httpBaseUrl: standin.httpBaseUrl, wsBaseUrl: standin.wsBaseUrl });

  const registered = await page.evaluate(() => window.tessarelProbe!.register("probe_user", "correct-horse"));
  assert.ok(registered.ok, JSON.stringify(registered));
  const token = registered.value.accessToken;

  standin.control.clearLog();
  const listed = await page.evaluate((accessToken) => window.tessarelProbe!.listCharacters(accessToken), token);
  assert.ok(listed.ok, JSON.stringify(listed));
  assert.equal(listed.value.account.username, "probe_user");

  // Cross-origin with a bearer header: the browser asked first, then sent the call.
  const preflight = standin.control.requests({ method: "OPTIONS" }).find((entry) => entry.url === "/api/v1/characters");
  assert.ok(preflight, "no preflight for /api/v1/characters");
  assert.equal(preflight.headers.origin, site.origin);
  assert.equal(preflight.headers["access-control-request-method"], "GET");
  const asked = (preflight.headers["access-control-request-headers"] ?? "").split(",").map((name) => name.trim());
  assert.deepEqual(asked.sort(), ["authorization", "content-type"]);
  const call = standin.control.lastRequest("listCharacters");
  assert.equal(call.headers.authorization, `Bearer ${token}`);
  assert.equal(call.headers["content-type"], "application/json");
  assert.equal(call.headers.origin, site.origin);

  // The server's error envelope reaches the page as a GameApiError.
  const refused = await page.evaluate(() => window.tessarelProbe!.listCharacters("not-a-token"));
  assert.deepEqual(refused, {
    ok: false,
    error: {
      name: "GameApiError",
      isGameApiError: true,
      code: "UNAUTHORIZED",
      status: 401,
      message: "登录已失效，请重新登录",
    },
  });
  await page.close();
});

test("a build with credentials in the game server URL fails", () => {
  const outDir = mkdtempSync(join(tmpdir(), "tessarel-e2e-refused-"));
  try {
    const result = spawnSync(
      process.execPath,
      [join(clientRoot, "node_modules", "vite", "bin", "vite.js"), "build", "--outDir", outDir, "--emptyOutDir"],
      {
        cwd: clientRoot,
        encoding: "utf8",
        env: { ...process.env, GAME_SERVER_HTTP_URL: "https://player:secret@game.example.com" },
      },
    );
    assert.notEqual(result.status, 0);
    assert.match(result.stderr + result.stdout, /GAME_SERVER_HTTP_URL: 服务器 HTTP 地址禁止内嵌明文账号密码/);
  } finally {
    rmSync(outDir, { recursive: true, force: true });
  }
});
