// The page-lifetime memo of every overworld image (tile-set sheets, trainer,
// NPC and follower sheets, the item-ball icon), loaded through "local-asset".
import { toLocalAssetUrl } from "../../bridge";

type ImageLoad = Promise<HTMLImageElement | null>;

/** URL → the promise of its load; a failure is remembered as null. */
const memo = new Map<string, ImageLoad>();
const failedUrls = new Set<string>();
let generation = 0;

function startLoad(url: string): ImageLoad {
  const image = new Image();
  // Both set before the source, so the request goes out in cross-origin mode.
  image.crossOrigin = "anonymous";
  image.decoding = "async";
  const load = new Promise<HTMLImageElement | null>((resolve) => {
    image.onload = () => {
      if (image.naturalWidth > 0) resolve(image);
      else {
        failedUrls.add(url);
        resolve(null);
      }
    };
    image.onerror = () => {
      failedUrls.add(url);
      resolve(null);
    };
  });
  memo.set(url, load);
  image.src = url;
  return load;
}

/** The image of a cache-relative asset path, loaded once per page; null when it cannot be loaded. */
export function loadAssetImage(path: string): ImageLoad {
  const url = toLocalAssetUrl(path);
  return memo.get(url) ?? startLoad(url);
}

/**
 * Forgets the loads that failed, so the next request tries again: called when a
 * new lock manifest arrives (a bake finished during the page's life).
 */
export function forgetFailedAssetImages(): void {
  if (failedUrls.size === 0) return;
  for (const url of failedUrls) memo.delete(url);
  failedUrls.clear();
  generation += 1;
}

/** Grows each time failed loads are forgotten; composed map art of an older generation may be stale. */
export function assetImageGeneration(): number {
  return generation;
}
