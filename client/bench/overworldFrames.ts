// Benchmark (not a test): frame times of the overworld with 60 remote players
// (and their followers) walking, in headless Chromium on the built page served
// under the application's security policy, against the stand-in, plus the
// built chunk sizes.
// Run: npm run bench:overworld
import { mkdtempSync, readdirSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { buildClientForTests } from "../e2e/support/buildClient";
import { launchHeadlessChromium } from "../e2e/support/chromium";
import { serveDirectory } from "../e2e/support/staticServer";
import { startStandinServer } from "../e2e/standin";

const remotePlayers = 60;
const runs = 3;
const runMs = 5000;

const standin = await startStandinServer({ port: 0 });
const buildDir = mkdtempSync(join(tmpdir(), "tessarel-bench-build-"));
try {
  await buildClientForTests({ outDir: buildDir, gameServerHttpUrl: standin.httpBaseUrl });
  const assets = join(buildDir, "assets");
  for (const name of readdirSync(assets).filter((file) => file.endsWith(".js")).sort()) {
    console.log(`chunk ${name}: ${(statSync(join(assets, name)).size / 1024).toFixed(1)} KiB`);
  }
  const site = await serveDirectory(buildDir);
  const browser = await launchHeadlessChromium();
  try {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1280, height: 720 });
    await page.goto(`${site.origin}/e2e/probe/index.html#overworld`);
    await page.waitForSelector("body[data-probe-ready=true]", { state: "attached" });
    const registered = await page.evaluate(() => window.tessarelProbe!.register("bench_walker", "correct-horse"));
    if (!registered.ok) throw new Error(JSON.stringify(registered.error));
    const token = registered.value.accessToken;
    const created = await page.evaluate((accessToken) => window.tessarelProbe!.createCharacter(accessToken, { name: "跑图者", avatarPreset: "red_male" }), token);
    if (!created.ok) throw new Error(JSON.stringify(created.error));
    // Viridian City: 30 × 28 tiles, outdoors.
    standin.rooms.realtime.updateCharacter(created.value.id, { mapId: "MAP_VIRIDIAN_CITY", x: 15, y: 14 });
    const character = { ...created.value, mapId: "MAP_VIRIDIAN_CITY" as const, x: 15, y: 14 };
    await page.evaluate(([accessToken, who]) => window.tessarelOverworld!.enter(accessToken, who), [token, character] as const);
    await page.waitForFunction(() => window.tessarelOverworld!.view().mounted && window.tessarelOverworld!.view().local !== null);
    for (let run = 1; run <= runs; run += 1) {
      const result = await page.evaluate(([count, ms]) => window.tessarelOverworld!.benchFrames(count, ms), [remotePlayers, runMs] as const);
      console.log(
        `run ${run} (${result.renderer}, ${remotePlayers} remote players, ${result.frames} frames): ` +
          `frame time median ${result.medianFrameMs.toFixed(1)} ms, p95 ${result.p95FrameMs.toFixed(1)} ms; ` +
          `engine step median ${result.medianStepMs.toFixed(2)} ms, p95 ${result.p95StepMs.toFixed(2)} ms`,
      );
    }
    await page.close();
  } finally {
    await browser.close();
    await site.stop();
  }
} finally {
  rmSync(buildDir, { recursive: true, force: true });
  await standin.stop();
}
