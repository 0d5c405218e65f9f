import { isPlainRecord, localServerHost, localServerPort } from "../contract";
import { serverEndpointOverrideStorageKey as serverEndpointOverrideKey } from "../storage/keys";
import { pageLocalStorage, readStoredJson } from "../storage/localStore";
import type { GameServerBuildSettings } from "./buildSettings";
import {
  deriveWsBaseUrl,
  httpUrlLabel,
  httpUrlSchemes,
  trimTrailingSlashes,
  validateServerUrl,
  wsUrlLabel,
  wsUrlSchemes,
} from "./serverUrl";

/** The two base URLs of the game server, without trailing slashes. */
export interface ServerEndpoint {
  readonly httpBaseUrl: string;
  readonly wsBaseUrl: string;
}

/** The part of the Web Storage interface the override uses. */
export type EndpointStorage = Pick<Storage, "getItem" | "setItem" | "removeItem">;

export { serverEndpointOverrideKey };

const builtInSettings: GameServerBuildSettings = {
  GAME_SERVER_HTTP_URL: import.meta.env.GAME_SERVER_HTTP_URL,
  GAME_SERVER_WS_URL: import.meta.env.GAME_SERVER_WS_URL,
};

const loopbackAuthority = `${localServerHost}:${localServerPort}`;

export function normalizeServerEndpoint(httpUrl: string, wsUrl?: string): ServerEndpoint {
  const httpBaseUrl = validateServerUrl(httpUrl, httpUrlSchemes, httpUrlLabel);
  const wsText = (wsUrl ?? "").trim();
  const wsBaseUrl = wsText !== "" ? validateServerUrl(wsText, wsUrlSchemes, wsUrlLabel) : deriveWsBaseUrl(httpBaseUrl);
  return { httpBaseUrl, wsBaseUrl };
}

/** The endpoint of the build settings, else the loopback game server. Build values are taken as they are. */
export function defaultServerEndpoint(settings: GameServerBuildSettings = builtInSettings): ServerEndpoint {
  const httpSetting = (settings.GAME_SERVER_HTTP_URL ?? "").trim();
  const wsSetting = (settings.GAME_SERVER_WS_URL ?? "").trim();
  const httpBaseUrl = trimTrailingSlashes(httpSetting !== "" ? httpSetting : `http://${loopbackAuthority}`);
  let wsBaseUrl: string;
  if (wsSetting !== "") wsBaseUrl = wsSetting;
  else if (httpSetting !== "") wsBaseUrl = deriveWsBaseUrl(httpBaseUrl);
  else wsBaseUrl = `ws://${loopbackAuthority}`;
  return { httpBaseUrl, wsBaseUrl: trimTrailingSlashes(wsBaseUrl) };
}

// `undefined` asks for the page's local storage; `null` means there is none.
function storageOrDefault(storage: EndpointStorage | null | undefined): EndpointStorage | null {
  return storage !== undefined ? storage : pageLocalStorage();
}

/** The stored override, or nothing when none is stored or it no longer validates. */
export function loadServerEndpointOverride(storage?: EndpointStorage | null): ServerEndpoint | undefined {
  try {
    const target = storageOrDefault(storage);
    if (target === null) return undefined;
    const stored = readStoredJson(target, serverEndpointOverrideKey);
    if (!stored.present || !isPlainRecord(stored.value)) return undefined;
    const { httpBaseUrl, wsBaseUrl } = stored.value;
    if (typeof httpBaseUrl !== "string") return undefined;
    return normalizeServerEndpoint(httpBaseUrl, typeof wsBaseUrl === "string" ? wsBaseUrl : undefined);
  } catch {
    return undefined;
  }
}

/** Normalises and stores the override; an invalid URL throws its message and stores nothing. */
export function saveServerEndpointOverride(
  httpUrl: string,
  wsUrl: string,
  storage?: EndpointStorage | null,
): ServerEndpoint {
  const endpoint = normalizeServerEndpoint(httpUrl, wsUrl);
  storageOrDefault(storage)?.setItem(
    serverEndpointOverrideKey,
    JSON.stringify({ httpBaseUrl: endpoint.httpBaseUrl, wsBaseUrl: endpoint.wsBaseUrl }),
  );
  return endpoint;
}

export function clearServerEndpointOverride(storage?: EndpointStorage | null): void {
  try {
    storageOrDefault(storage)?.removeItem(serverEndpointOverrideKey);
  } catch {
    // An unusable storage holds no override to clear.
  }
}

/** The endpoint for the next request: the stored override unless build settings are given, else the defaults. */
export function resolveServerEndpoint(settings?: GameServerBuildSettings, storage?: EndpointStorage | null): ServerEndpoint {
  if (settings === undefined) {
    const override = loadServerEndpointOverride(storage);
    if (override !== undefined) return override;
  }
  return defaultServerEndpoint(settings);
}
