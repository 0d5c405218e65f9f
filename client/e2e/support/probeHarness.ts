import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { startStandinServer, type StandinServer } from "../standin";
import { buildClientForTests } from "./buildClient";
import { type HeadlessChromium, launchHeadlessChromium } from "./chromium";
import { recordPolicyViolations } from "./policyViolations";
import { serveDirectory, type StaticServer } from "./staticServer";

/**
 * The stand-in, the client built against it and served on loopback under the
 * application's security policy, and headless Chromium whose pages record the
 * policy's violations (see policyViolations).
 */
export interface ProbeHarness {
  readonly standin: StandinServer;
  readonly site: StaticServer;
  readonly browser: HeadlessChromium;
  /** A new page on the probe, once its script is ready. */
  openProbe(): Promise<Page>;
  /** A new page on the application's own page (index.html), once it has loaded. */
  openApp(): Promise<Page>;
  stop(): Promise<void>;
}

export async function startProbeHarness(): Promise<ProbeHarness> {
  const standin = await startStandinServer({ port: 0 });
  const buildDir = mkdtempSync(join(tmpdir(), "tessarel-e2e-build-"));
  let site: StaticServer | undefined;
  let browser: HeadlessChromium | undefined;
  const stop = async () => {
    await browser?.close();
    await site?.stop();
    await standin.stop();
    rmSync(buildDir, { recursive: true, force: true });
  };
  try {
    await buildClientForTests({ outDir: buildDir, gameServerHttpUrl: standin.httpBaseUrl });
    site = await serveDirectory(buildDir);
    browser = await launchHeadlessChromium();
    await recordPolicyViolations(browser.context);
  } catch (error) {
    await stop();
    throw error;
  }
  const ready = { site, browser };
  return {
    standin,
    ...ready,
    async openProbe() {
      const page = await ready.browser.context.newPage();
      await page.goto(`${ready.site.origin}/e2e/probe/index.html`);
      await page.waitForSelector("body[data-probe-ready=true]", { state: "attached" });
      return page;
    },
    async openApp() {
      const page = await ready.browser.context.newPage();
      await page.goto(`${ready.site.origin}/`);
      return page;
    },
    stop,
  };
}
