// Files served to the page as "local-asset" URLs, the way the desktop shell serves the baked cache.
import type { Page, Route } from "playwright-core";

/** Windows and Android webviews reach "local-asset" through this origin, which the page's policy allows. */
export const localAssetOrigin = "http://local-asset.localhost";

export interface LocalAssetServer {
  /** Request count per cache-relative path. */
  readonly requests: Map<string, number>;
}

function contentTypeOf(path: string): string {
  // The synthetic pictures are PNG bytes under the cache's .webp names; browsers sniff images.
  return path.endsWith(".wav") ? "audio/wav" : "image/png";
}

/**
 * Makes the page take the desktop form of the asset URLs and answers them from
 * `files` (cache-relative path → bytes); every other path answers 404.
 */
export async function serveLocalAssets(page: Page, files: ReadonlyMap<string, Buffer>): Promise<LocalAssetServer> {
  const requests = new Map<string, number>();
  await page.addInitScript(() => {
    Object.defineProperty(navigator, "userAgent", { get: () => "Mozilla/5.0 (Windows NT 10.0; Win64; x64) tessarel-e2e" });
  });
  await page.route(`${localAssetOrigin}/**`, async (route: Route) => {
    const path = new URL(route.request().url()).pathname.slice(1);
    requests.set(path, (requests.get(path) ?? 0) + 1);
    const body = files.get(path);
    const headers = { "access-control-allow-origin": "*", "content-type": contentTypeOf(path) };
    await (body === undefined ? route.fulfill({ status: 404, headers, body: "Asset not found" }) : route.fulfill({ status: 200, headers, body }));
  });
  return { requests };
}
