// A page of the test build that lets the browser tests drive the REST client.
import type { CharacterSummary, Direction } from "../../src/contract";
import { ServerStatus } from "../../src/contract";
import {
  type ConnectionStatus,
  createCharacter,
  type CreateCharacterBody,
  enterWorldSession,
  GameApiError,
  listCharacters,
  registerAccount,
  requestGameApi,
  resolveServerEndpoint,
  type WorldSession,
  type WorldSnapshot,
} from "../../src/net";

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

/** What the page's world session reported, for the tests to read. */
export interface WorldView {
  readonly statuses: readonly ConnectionStatus[];
  readonly snapshot: WorldSnapshot | null;
  readonly toasts: readonly (readonly [string, string])[];
  readonly disconnects: readonly (readonly [number, string])[];
}

const world: { session: WorldSession | null; statuses: ConnectionStatus[]; snapshot: WorldSnapshot | null; toasts: [string, string][]; disconnects: [number, string][] } = {
  session: null,
  statuses: [],
  snapshot: null,
  toasts: [],
  disconnects: [],
};

async function enterWorld(accessToken: string, character: CharacterSummary): Promise<true> {
  world.session = await enterWorldSession({
    accessToken,
    character,
    onSnapshotChange: (snapshot) => (world.snapshot = snapshot),
    onConnectionStatusChange: (status) => world.statuses.push(status),
    onMoveRejected: () => undefined,
    onToastMessage: (text, tone) => world.toasts.push([text, tone]),
    onDisconnected: (code, reason) => world.disconnects.push([code, reason]),
    onKickedByDuplicateLogin: () => undefined,
  });
  return true;
}

function worldSession(): WorldSession {
  if (world.session === null) throw new Error("no world session");
  return world.session;
}

const probe = {
  endpoint: () => resolveServerEndpoint(),
  serverStatus: () => settle(requestGameApi("/api/v1/world/server-status", { method: "GET" }, ServerStatus)),
  register: (username: string, password: string) => settle(registerAccount({ username, password })),
  listCharacters: (accessToken: string) => settle(listCharacters(accessToken)),
  createCharacter: (accessToken: string, body: CreateCharacterBody) => settle(createCharacter(accessToken, body)),
  enterWorld: (accessToken: string, character: CharacterSummary) => settle(enterWorld(accessToken, character)),
  step: (direction: Direction) => worldSession().sendStep(direction, false),
  simulateNetworkDrop: () => worldSession().simulateNetworkDrop(),
  logout: () => worldSession().logout(),
  worldView: (): WorldView => ({
    statuses: world.statuses,
    snapshot: world.snapshot,
    toasts: world.toasts,
    disconnects: world.disconnects,
  }),
};

export type TessarelProbe = typeof probe;

declare global {
  interface Window {
    tessarelProbe?: TessarelProbe;
  }
}

window.tessarelProbe = probe;
// The overworld route mounts the overworld host around a world session.
if (location.hash === "#overworld") (await import("./overworldProbe")).installOverworldProbe();
document.body.dataset.probeReady = "true";
