// A page of the test build that lets the browser tests drive the REST client.
import { ServerStatus } from "../../src/contract";
import { GameApiError, listCharacters, registerAccount, requestGameApi, resolveServerEndpoint } from "../../src/net";

export interface ProbeError {
  readonly name: string;
  readonly message: string;
  readonly isGameApiError: boolean;
  readonly code?: string;
  readonly status?: number;
}

export type ProbeResult<T> = { readonly ok: true; readonly value: T } | { readonly ok: false; readonly error: ProbeError };

async function settle<T>(promise: Promise<T>): Promise<ProbeResult<T>> {
  try {
    return { ok: true, value: await promise };
  } catch (error) {
    if (error instanceof GameApiError) {
      return {
        ok: false,
        error: { name: error.name, message: error.message, isGameApiError: true, code: error.code, status: error.status },
      };
    }
    const { name, message } = error instanceof Error ? error : new Error(String(error));
    return { ok: false, error: { name, message, isGameApiError: false } };
  }
}

const probe = {
  endpoint: () => resolveServerEndpoint(),
  serverStatus: () => settle(requestGameApi("/api/v1/world/server-status", { method: "GET" }, ServerStatus)),
  register: (username: string, password: string) => settle(registerAccount({ username, password })),
  listCharacters: (accessToken: string) => settle(listCharacters(accessToken)),
};

export type TessarelProbe = typeof probe;

declare global {
  interface Window {
    tessarelProbe?: TessarelProbe;
  }
}

window.tessarelProbe = probe;
document.body.dataset.probeReady = "true";
