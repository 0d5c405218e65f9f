import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { startStandinServer, type StandinServer } from "../standin";
import { buildClientForTests } from "./buildClient";
import { type HeadlessChromium, launchHeadlessChromium, launchHeadlessChromiumBrowser } from "./chromium";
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

/** Like `ProbeHarness` (violations recorded too), but every page opens in its own browser context, as another user's would. */
export interface SeparateUsersHarness {
  readonly standin: StandinServer;
  readonly site: StaticServer;
  /** The application's page in a new context; closing the page's context ends that user. */
  openAppForNewUser(): Promise<Page>;
  stop(): Promise<void>;
}

interface Browsing {
  readonly close: () => Promise<void>;
}

/** Starts the stand-in, builds and serves the client against it, then launches the browser. */
async function startSite<B extends Browsing>(
  launch: () => Promise<B>,
): Promise<{ standin: StandinServer; site: StaticServer; browser: B; stop: () => Promise<void> }> {
  const standin = await startStandinServer({ port: 0 });
  const buildDir = mkdtempSync(join(tmpdir(), "tessarel-e2e-build-"));
  let site: StaticServer | undefined;
  let browser: B | undefined;
  const stop = async () => {
    await browser?.close();
    await site?.stop();
    await standin.stop();
    rmSync(buildDir, { recursive: true, force: true });
  };
  try {
    await buildClientForTests({ outDir: buildDir, gameServerHttpUrl: standin.httpBaseUrl });
    site = await serveDirectory(buildDir);
    browser = await launch();
  } catch (error) {
    await stop();
    throw error;
  }
  return { standin, site, browser, stop };
}

export async function startProbeHarness(): Promise<ProbeHarness> {
  const { standin, site, browser, stop } = await startSite(async () => {
    const chromium = await launchHeadlessChromium();
    await recordPolicyViolations(chromium.context).catch(async (error: unknown) => {
      await chromium.close();
      throw error;
    });
    return chromium;
  });
  return {
    standin,
    site,
    browser,
    async openProbe() {
      const page = await browser.context.newPage();
      await page.goto(`${site.origin}/e2e/probe/index.html`);
      await page.waitForSelector("body[data-probe-ready=true]", { state: "attached" });
      return page;
    },
    async openApp() {
      const page = await browser.context.newPage();
      await page.goto(`${site.origin}/`);
      return page;
    },
    stop,
  };
}

export async function startSeparateUsersHarness(): Promise<SeparateUsersHarness> {
  const { standin, site, browser, stop } = await startSite(launchHeadlessChromiumBrowser);
  return {
    standin,
    site,
    async openAppForNewUser() {
      const context = await browser.newContext();
      await recordPolicyViolations(context);
      const page = await context.newPage();
      await page.goto(`${site.origin}/`);
      return page;
    },
    stop,
  };
}
