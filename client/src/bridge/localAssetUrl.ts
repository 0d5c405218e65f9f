// Builds the "local-asset" URL from which a baked cache file is loaded.

const schemePrefix = "local-asset://";
const httpPrefix = "http://local-asset.localhost/";

function defaultUserAgent(): string {
  return typeof navigator !== "undefined" ? (navigator.userAgent ?? "") : "";
}

function stripLocalAssetOrigin(path: string): string {
  if (path.startsWith(schemePrefix)) {
    const rest = path.slice(schemePrefix.length);
    const slash = rest.indexOf("/");
    return slash < 0 ? "" : rest.slice(slash + 1);
  }
  if (path.startsWith(httpPrefix)) return path.slice(httpPrefix.length);
  return path;
}

/**
 * The URL of a cache-relative path (or of an existing "local-asset" URL, whose
 * origin is replaced). Windows and Android webviews reach custom schemes
 * through the http form. Paths are lower-case ASCII, so nothing is encoded.
 */
export function toLocalAssetUrl(path: string, userAgent: string = defaultUserAgent()): string {
  const relative = stripLocalAssetOrigin(path.trim()).replace(/^\/+/, "");
  return /windows|android/i.test(userAgent) ? httpPrefix + relative : "local-asset://localhost/" + relative;
}
