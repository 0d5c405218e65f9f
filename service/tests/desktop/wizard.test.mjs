import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { makeDataHome, repoRoot, runProbe } from "./host.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const fixtureGen = process.env.TESSAREL_FIXTURE_GEN_BIN ?? join(repoRoot, "build/test/tessarel_fixture_gen");

// In catalogue order, which is also the order the wizard's cards are picked in.
const images = [
  ["slot1_firered", "firered.gba", "BPRE", 0],
  ["slot2_emerald", "emerald.gba", "BPEE", 0],
  ["slot3_black_white", "black_white.nds", "IRBO", 0],
  ["slot4_heartgold_soulsilver", "heartgold_soulsilver.nds", "IPKE", 0],
  ["slot5_platinum", "platinum.nds", "CPUE", 1],
];
// The first FireRed tile set's two layers: every complete bake writes them (the
// bottom layer is the cache's readiness marker). The other samples depend on what
// the images hold.
const mapLayers = ["maps/kanto/general__pallet_town_bottom.webp", "maps/kanto/general__pallet_town_top.webp"];
// The ready view at the self-test's start species (25, not shiny).
const readyViewImages = [
  "sprites/battle/25_front.webp",
  "sprites/battle/25_back.webp",
  "sprites/follower/25_normal.webp",
  "sprites/overworld/kanto/player_red.webp",
  "icons/items/poke_ball.webp",
  ...mapLayers,
];
const assetPrefix = "local-asset://localhost/";

function countsLine(counts) {
  return (
    "关都双层图块集：" + counts.kantoTilesets + " 组 · 关都 NPC：" + counts.kantoOverworldSprites +
    " 套 · 道具图标：" + counts.kantoItemIcons + " 个 · 黑白战斗精灵：" + counts.battleSpritesSpecies +
    " 只 · 心金跟随行走图：" + counts.followerSpritesSpecies + " 只 · 叫声音频：" + counts.criesWavCount + " 条"
  );
}

// Every image of the ready view decoded exactly when the bake wrote its file.
function assertImagesMatchCache(images, cacheDir) {
  const shown = new Map(images.map((image) => [image.src.slice(assetPrefix.length), image]));
  assert.deepEqual([...shown.keys()].sort(), [...readyViewImages].sort());
  for (const [path, image] of shown) {
    assert.ok(image.src.startsWith(assetPrefix), image.src);
    if (existsSync(join(cacheDir, path))) assert.ok(image.naturalWidth > 0, `${path} did not decode`);
    else assert.equal(image.naturalWidth, 0, `${path} is not in the cache`);
  }
  for (const path of mapLayers) assert.ok(shown.get(path)?.naturalWidth > 0, `${path} did not decode`);
}

test("the wizard picks five images, bakes them and opens on the baked cache at the next start", async () => {
  const home = makeDataHome();
  try {
    const romDir = join(home.dir, "roms");
    execFileSync(fixtureGen, [romDir]);
    const paths = images.map(([, file]) => join(romDir, file));
    const cacheDir = join(home.dir, "com.quenlowe.tessarel", "rom-cache", "v1");

    const probe = (step) => {
      const file = join(home.dir, `wizard_${step}_probe.js`);
      writeFileSync(file, `const WIZARD_STEP = ${JSON.stringify(step)};\n` + readFileSync(join(here, "wizard_probe.js"), "utf8"));
      return file;
    };

    const first = await runProbe(probe("bake"), {
      dataHome: home.dir,
      dialogAnswers: paths,
      timeoutMs: 300000,
    });
    assert.equal(first.code, 0);
    const result = first.result;
    assert.equal(result.importView, true);
    assert.equal(result.bakeEnabledBeforePicks, false);

    images.forEach(([slot, , gameCode, revision], index) => {
      const sha1 = createHash("sha1").update(readFileSync(paths[index])).digest("hex");
      const lines = result.cards[slot];
      assert.ok(lines.includes("✓ Tier-2 同源兼容版本图形锚点校验通过"), `${slot}: ${JSON.stringify(lines)}`);
      assert.ok(lines.includes("Code=" + gameCode + " rev=" + revision + " · SHA1=" + sha1.slice(0, 12) + "…"), slot);
      assert.equal(lines.at(-1), "重新选择 ROM");
    });
    assert.equal(result.bakeEnabledAfterPicks, true);
    assert.equal(result.bakeTextWhileBaking, "正在流式烘焙 5 卡带 2D 图集与叫声…");

    assert.equal(result.banner, null, result.banner ?? "");
    assert.equal(result.openedOnLobby, true, "a finished bake opens the online tab");
    assert.equal(result.ready, true);
    const percents = result.events.map((event) => event.overallPercent);
    assert.ok(percents.length > 0);
    assert.deepEqual([...percents].sort((a, b) => a - b), percents);
    assert.equal(percents.at(-1), 100);
    assert.ok(result.panelTexts.length > 0);
    for (const text of result.panelTexts) {
      assert.ok(
        result.events.some((event) => text === event.phase + " | " + event.overallPercent + "%"),
        `the panel showed ${text}`,
      );
    }

    const lock = JSON.parse(readFileSync(join(cacheDir, "cache-lock.json"), "utf8"));
    const summary = "5 卡带 2D 视觉与叫声缓存已就绪（协议 v1 · " + cacheDir + "）";
    assert.equal(result.readyLines[0], summary);
    assert.equal(result.readyLines[1], countsLine(lock.assetCounts));
    assert.equal(result.tabLabel, "5 卡带缓存自检 (已就绪)");
    assertImagesMatchCache(result.images, cacheDir);

    const second = await runProbe(probe("reopen"), { dataHome: home.dir });
    assert.equal(second.code, 0);
    assert.equal(second.result.openedOnLobby, true, "a lock found at start opens the online tab");
    assert.equal(second.result.ready, true);
    assert.equal(second.result.banner, null);
    assert.equal(second.result.readyLines[0], summary);
    assert.equal(second.result.tabLabel, "5 卡带缓存自检 (已就绪)");
    assert.deepEqual(second.result.images, result.images);
  } finally {
    home.cleanup();
  }
});
