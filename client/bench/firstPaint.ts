// Benchmark (not a test): built chunk sizes of a release build (the first
// screen's scripts are the entry and what the page preloads with it) and the
// time to the first paint of the ROM tab in headless Chromium, the median of
// ten fresh loads of the built page served under the application's security policy.
// Run: npm run bench:paint
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { buildClientForTests } from "../e2e/support/buildClient";
import { launchHeadlessChromium } from "../e2e/support/chromium";
import { serveDirectory } from "../e2e/support/staticServer";

const loads = 10;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle]! : (sorted[middle - 1]! + sorted[middle]!) / 2;
}

function chunkSizes(buildDir: string): { name: string; bytes: number }[] {
  const assets = join(buildDir, "assets");
  return readdirSync(assets)
    .filter((name) => name.endsWith(".js") || name.endsWith(".css"))
    .map((name) => ({ name, bytes: statSync(join(assets, name)).size }))
    .sort((a, b) => b.bytes - a.bytes);
}

/** The scripts the page loads before anything else: its module entry and the module preloads. */
function firstScreenScripts(buildDir: string): Set<string> {
  const html = readFileSync(join(buildDir, "index.html"), "utf8");
  const found = [...html.matchAll(/(?:src|href)="\/?assets\/([^"]+\.js)"/g)].map((match) => match[1]!);
  return new Set(found);
}

const kib = (bytes: number) => `${(bytes / 1024).toFixed(1)} KiB`;

const buildDir = mkdtempSync(join(tmpdir(), "tessarel-bench-build-"));
try {
  await buildClientForTests({ outDir: buildDir, gameServerHttpUrl: "http://127.0.0.1:9", withoutProbe: true });
  const first = firstScreenScripts(buildDir);
  let firstBytes = 0;
  for (const chunk of chunkSizes(buildDir)) {
    const isFirst = first.has(chunk.name);
    if (isFirst) firstBytes += chunk.bytes;
    console.log(`chunk ${chunk.name}: ${kib(chunk.bytes)} (${chunk.bytes} bytes)${isFirst ? " [first screen]" : ""}`);
  }
  console.log(`first screen's script: ${kib(firstBytes)} (${firstBytes} bytes) before compression`);
  const site = await serveDirectory(buildDir);
  const browser = await launchHeadlessChromium();
  try {
    const paints: number[] = [];
    for (let run = 0; run < loads; run += 1) {
      const page = await browser.context.newPage();
      await page.goto(`${site.origin}/`, { waitUntil: "load" });
      const firstPaint = await page.evaluate(
        () =>
          new Promise<number>((resolve) => {
            const find = () => performance.getEntriesByName("first-contentful-paint")[0]?.startTime;
            const now = find();
            if (now !== undefined) return resolve(now);
            new PerformanceObserver(() => {
              const later = find();
              if (later !== undefined) resolve(later);
            }).observe({ type: "paint", buffered: true });
          }),
      );
      paints.push(firstPaint);
      await page.close();
    }
    console.log(`first contentful paint of the ROM tab: median ${median(paints).toFixed(0)} ms over ${loads} loads`);
    console.log(`  loads: ${paints.map((value) => value.toFixed(0)).join(", ")} ms`);
  } finally {
    await browser.close();
    await site.stop();
  }
} finally {
  rmSync(buildDir, { recursive: true, force: true });
}
