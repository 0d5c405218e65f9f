import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { makeDataHome, probeWithFixtures, repoRoot, runProbe } from "./host.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const clientDir = join(repoRoot, "client");
const appOrigin = "tessarel://localhost";
const slots = ["slot1_firered", "slot2_emerald", "slot3_black_white", "slot4_heartgold_soulsilver", "slot5_platinum"];

// A valid lock and its readiness marker: what a finished bake leaves, so the page opens on the online tab.
function writeReadyCache(dataHome) {
  const cacheDir = join(dataHome, "com.quenlowe.tessarel", "rom-cache", "v1");
  mkdirSync(join(cacheDir, "maps", "kanto"), { recursive: true });
  writeFileSync(join(cacheDir, "maps", "kanto", "general__pallet_town_bottom.webp"), "");
  const record = (slotId, index) => ({
    slotId,
    gameCode: ["BPRE", "BPEE", "IRBO", "IPKE", "CPUE"][index],
    revision: 0,
    byteLength: 1024,
    sha1Hex: String(index).repeat(40),
    tier: "verified_compatible",
    anchorFingerprint: "synthetic",
  });
  const url = (path) => "local-asset://localhost/" + path;
  const manifest = {
    extractorVersion: 1,
    ready: true,
    slots: Object.fromEntries(slots.map((slot, index) => [slot, record(slot, index)])),
    assetCounts: {
      kantoTilesets: 1,
      kantoOverworldSprites: 0,
      kantoItemIcons: 0,
      hoennTilesets: 0,
      battleSpritesSpecies: 0,
      followerSpritesSpecies: 0,
      criesWavCount: 0,
      sinnohReserveIcons: 0,
    },
    samplePreviewAssets: {
      kantoGeneralBottomUrl: url("maps/kanto/general__pallet_town_bottom.webp"),
      kantoGeneralTopUrl: url("maps/kanto/general__pallet_town_top.webp"),
      playerRedOverworldUrl: url("sprites/overworld/kanto/player_red.webp"),
      pokeBallIconUrl: url("icons/items/poke_ball.webp"),
      pikachuBattleFrontUrl: url("sprites/battle/25_front.webp"),
      pikachuBattleShinyUrl: url("sprites/battle/25_front_shiny.webp"),
      pikachuFollowerNormalUrl: url("sprites/follower/25_normal.webp"),
      pikachuFollowerShinyUrl: url("sprites/follower/25_shiny.webp"),
      pikachuCryWavUrl: url("audio/cries/25.wav"),
    },
  };
  writeFileSync(join(cacheDir, "cache-lock.json"), JSON.stringify(manifest, null, 2));
}

// The stand-in game server in a process of its own, on 127.0.0.1, letting the window's origin through.
async function startStandin() {
  const child = spawn(
    process.execPath,
    ["--experimental-websocket", "--import", "./e2e/support/register-ts.mjs", "e2e/standin/cli.ts", "--allow-origin", appOrigin],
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
    writeReadyCache(home.dir);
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
    assert.deepEqual(result.steps, ["lobby:ok", "registered:ok", "created:ok", "entered:ok", "signed-out:ok"], JSON.stringify(result));
    assert.match(result.worldText, /真新镇 主角家 2F/);
  } finally {
    await standin.stop();
    home.cleanup();
  }
});
