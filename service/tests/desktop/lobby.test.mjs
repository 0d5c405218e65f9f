import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, rmSync } from "node:fs";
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

const snapshotDir = join(process.env.TESSAREL_SCREENSHOT_DIR ?? "/tmp/tessarel-shots", "desktop");

// The stand-in game server in a process of its own, on 127.0.0.1, letting the window's origin through.
// `ask` puts one question on its standard input and reads the one-line answer.
async function startStandin() {
  const child = spawn(
    process.execPath,
    [...websocketFlag, "--import", "./e2e/support/register-ts.mjs", "e2e/standin/cli.ts", "--allow-origin", appOrigin],
    { cwd: clientDir, stdio: ["pipe", "pipe", "inherit"] },
  );
  const lines = createInterface({ input: child.stdout });
  const waiting = [];
  lines.on("line", (line) => waiting.shift()?.resolve(line));
  const nextLine = () =>
    new Promise((resolve, reject) => {
      waiting.push({ resolve });
      child.once("exit", (code) => reject(new Error(`the stand-in exited with ${code}`)));
    });
  const addresses = JSON.parse(await nextLine());
  return {
    ...addresses,
    ask: async (question) => {
      const answer = nextLine();
      child.stdin.write(JSON.stringify(question) + "\n");
      return JSON.parse(await answer);
    },
    stop: () =>
      new Promise((resolve) => {
        child.once("exit", resolve);
        child.stdin.end();
      }),
  };
}

const positionPattern = /^位置：.+ \((\d+), (\d+)\)$/;

test("the whole path: the wizard bakes five images, the lobby signs up against the stand-in, the world walks, opens its windows and chats, and signs out", async () => {
  const home = makeDataHome();
  const standin = await startStandin();
  rmSync(snapshotDir, { recursive: true, force: true });
  mkdirSync(snapshotDir, { recursive: true });
  try {
    const slots = generateSlotImages(join(home.dir, "roms"));
    const probe = probeWithFixtures(home.dir, join(here, "lobby_probe.js"), {
      httpBaseUrl: standin.httpBaseUrl,
      username: "desktop_trainer",
      password: "correct-horse-9",
      characterName: "桌面小赤",
      chatLine: "桌面窗口的第一句话",
    });
    const { code, result } = await runProbe(probe, {
      dataHome: home.dir,
      dialogAnswers: Object.values(slots),
      snapshotDir,
      timeoutMs: 300000,
    });
    assert.equal(code, 0);
    assert.equal(result.error, undefined, result.error);
    assert.deepEqual(
      result.steps,
      ["wizard:ok", "verified:ok", "lobby:ok", "registered:ok", "created:ok", "entered:ok", "overworld:ok", "bag:ok", "pokedex:ok", "settings:ok", "chat:ok", "left:ok", "signed-out:ok"],
      JSON.stringify(result),
    );
    assert.equal(result.openedOnLobby, true);
    assert.deepEqual(result.policyViolations, []);
    assert.equal(result.endpointNotice, `已切换服务器地址：${standin.httpBaseUrl}（${standin.wsBaseUrl}）`);
    assert.equal(result.accountLine, "已登录账号：desktop_trainer（角色权限：player）· 角色槽位 0/3", JSON.stringify(result));
    assert.match(result.worldText, /1线/);
    assert.match(result.worldText, /存盘返回选角/);

    // The steps reached the stand-in, each a valid move, and the position it stored is the card's.
    const moves = await standin.ask({ ask: "received", type: "move" });
    assert.ok(moves.length >= 1, "no move reached the stand-in");
    assert.ok(moves.every((move) => move.issues === null && move.payload.direction === "down"), JSON.stringify(moves));
    const stored = await standin.ask({ ask: "character", name: "桌面小赤" });
    assert.match(result.positionBefore, positionPattern);
    assert.notEqual(result.positionAfter, result.positionBefore, "the card shows no new position");
    const [, x, y] = positionPattern.exec(result.positionAfter);
    assert.deepEqual([Number(x), Number(y)], [stored.x, stored.y]);

    const chats = await standin.ask({ ask: "received", type: "chat_send" });
    assert.equal(chats.length, 1, JSON.stringify(chats));
    assert.equal(chats[0].issues, null);
    assert.equal(chats[0].payload.content, "桌面窗口的第一句话");

    assert.equal(result.snapshots.length, 13, JSON.stringify(result.snapshots));
    for (const file of result.snapshots) assert.ok(existsSync(file), `no snapshot ${file}`);
  } finally {
    await standin.stop();
    home.cleanup();
  }
});
