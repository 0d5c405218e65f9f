import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { generateSlotImages, makeDataHome, probeWithFixtures, repoRoot, runProbe } from "./host.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const clientDir = join(repoRoot, "client");
const appOrigin = "tessarel://localhost";
// Node 20 has a global WebSocket only behind this flag; the stand-in's reconnection needs it.
const websocketFlag = Number(process.versions.node.split(".")[0]) < 22 ? ["--experimental-websocket"] : [];

// Bakes the synthetic images into the data home through the program's command, as a user's import would.
async function bakeCache(dataHome) {
  const slots = generateSlotImages(join(dataHome, "roms"));
  const probe = probeWithFixtures(dataHome, join(here, "bake_probe.js"), { slots });
  const { code, result } = await runProbe(probe, { dataHome });
  assert.equal(code, 0);
  assert.equal(result.bakeError, undefined, JSON.stringify(result.bakeError));
  assert.equal(result.state.existingLock?.ready, true);
}

// The stand-in game server in a process of its own, on 127.0.0.1, letting the window's origin through.
async function startStandin() {
  const child = spawn(
    process.execPath,
    [...websocketFlag, "--import", "./e2e/support/register-ts.mjs", "e2e/standin/cli.ts", "--allow-origin", appOrigin],
    { cwd: clientDir, stdio: ["pipe", "pipe", "inherit"] },
  );
  const firstLine = await new Promise((resolve, reject) => {
    const lines = createInterface({ input: child.stdout });
    lines.once("line", resolve);
    child.once("exit", (code) => reject(new Error(`the stand-in exited with ${code}`)));
  });
  return {
    ...JSON.parse(firstLine),
    stop: () =>
      new Promise((resolve) => {
        child.once("exit", resolve);
        child.stdin.end();
      }),
  };
}

test("the window opens on the lobby of a baked cache, signs up against the stand-in and enters the world", async () => {
  const home = makeDataHome();
  const standin = await startStandin();
  try {
    await bakeCache(home.dir);
    const probe = probeWithFixtures(home.dir, join(here, "lobby_probe.js"), {
      httpBaseUrl: standin.httpBaseUrl,
      username: "desktop_trainer",
      password: "correct-horse-9",
    });
    const { code, result } = await runProbe(probe, { dataHome: home.dir });
    assert.equal(code, 0);
    assert.equal(result.error, undefined, result.error);
    assert.equal(result.openedOnLobby, true, JSON.stringify(result));
    assert.equal(result.endpointNotice, `已切换服务器地址：${standin.httpBaseUrl}（${standin.wsBaseUrl}）`);
    assert.equal(result.accountLine, "已登录账号：desktop_trainer（角色权限：player）· 角色槽位 0/3", JSON.stringify(result));
    assert.deepEqual(result.steps, ["lobby:ok", "registered:ok", "created:ok", "entered:ok", "overworld:ok", "signed-out:ok"], JSON.stringify(result));
    assert.match(result.worldText, /1线/);
    assert.match(result.worldText, /存盘返回选角/);
  } finally {
    await standin.stop();
    home.cleanup();
  }
});
