import { accessSync, constants, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join } from "node:path";
import { type Browser, type BrowserContext, chromium } from "playwright-core";

const debianChromium = "/usr/bin/chromium";

function isExecutable(path: string): boolean {
  try {
    accessSync(path, constants.X_OK);
    return true;
  } catch {
    return false;
  }
}

/** Debian's Chromium, else the first `chromium` on PATH. */
export function findChromium(): string {
  if (isExecutable(debianChromium)) return debianChromium;
  for (const directory of (process.env.PATH ?? "").split(delimiter)) {
    if (directory === "") continue;
    const candidate = join(directory, "chromium");
    if (isExecutable(candidate)) return candidate;
  }
  throw new Error(`no Chromium found at ${debianChromium} or as "chromium" on PATH`);
}

export interface HeadlessChromium {
  readonly context: BrowserContext;
  close(): Promise<void>;
}

function chromiumArgs(): string[] {
  return [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
  ];
}

/** Headless Chromium with a fresh profile that is removed again on close. */
export async function launchHeadlessChromium(): Promise<HeadlessChromium> {
  const profile = mkdtempSync(join(tmpdir(), "tessarel-chromium-"));
  const args = chromiumArgs();
  try {
    // The profile directory is passed as the persistent context's user data dir.
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: findChromium(),
      headless: true,
      args,
    });
    return {
      context,
      async close() {
        await context.close();
        rmSync(profile, { recursive: true, force: true });
      },
    };
  } catch (error) {
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
}

/** One headless Chromium whose contexts are separate users: no shared storage, cookies or cache. */
export interface HeadlessChromiumBrowser {
  readonly browser: Browser;
  newContext(): Promise<BrowserContext>;
  close(): Promise<void>;
}

export async function launchHeadlessChromiumBrowser(): Promise<HeadlessChromiumBrowser> {
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: chromiumArgs() });
  return {
    browser,
    newContext: () => browser.newContext(),
    close: () => browser.close(),
  };
}
