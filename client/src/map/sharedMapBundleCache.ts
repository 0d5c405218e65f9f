import { MapBundle } from "../contract";
import { resolveServerEndpoint } from "../net/endpoint";
import { GameApiError } from "../net/errors";
import { MapBundleCache } from "./mapBundleCache";

/** The page's one store of map bundles, fetched from the resolved game server. */
export const mapBundleCache = new MapBundleCache<MapBundle>({
  fetch: (url, init) => fetch(url, init),
  resolveHttpBase: () => resolveServerEndpoint().httpBaseUrl,
  parseBundle: (body) => MapBundle.parse(body),
  apiError: (code, status, message) => new GameApiError(code, status, message),
});
