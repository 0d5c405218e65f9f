import type { BrowserContext, Page } from "playwright-core";

declare global {
  interface Window {
    __policyViolations?: string[];
  }
}

/**
 * Makes every page of `context` record the content-security-policy violations it
 * raises from its first script on: the directive, what was blocked and where.
 */
export async function recordPolicyViolations(context: BrowserContext): Promise<void> {
  await context.addInitScript(() => {
    const seen: string[] = [];
    window.__policyViolations = seen;
    document.addEventListener("securitypolicyviolation", (event) => {
      seen.push(`${event.effectiveDirective} blocked ${event.blockedURI} at ${event.sourceFile}:${event.lineNumber}`);
    });
  });
}

/** The violations `page` recorded so far, once the events already queued have arrived. */
export async function policyViolations(page: Page): Promise<string[]> {
  return page.evaluate(async () => {
    await new Promise((resolve) => setTimeout(resolve, 50));
    return window.__policyViolations ?? ["violations were not recorded"];
  });
}
