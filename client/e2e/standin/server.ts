import http from "node:http";
import type { AddressInfo } from "node:net";
import { Server } from "@colyseus/core";
import { WebSocketTransport } from "@colyseus/ws-transport";
import { accountRoutes } from "./accountRoutes";
import { configureApp, headerRecord } from "./app";
import { StandinControl } from "./control";
import { installCorsPolicy, isLoopbackOrigin } from "./cors";
import { guildRoutes } from "./guildRoutes";
import { pokedexRoutes } from "./pokedexRoutes";
import { createStandinRooms, type StandinRooms } from "./rooms";
import type { RouteDef } from "./routeTable";
import { socialRoutes } from "./socialRoutes";
import { StandinStore } from "./store";
import { worldRoutes } from "./worldRoutes";

export interface StandinOptions {
  /** The port to listen on (127.0.0.1 only); 0 picks a free one. */
  readonly port: number;
  /** Origins allowed by CORS; default: every loopback origin. */
  readonly allowedOrigins?: readonly string[];
}

export interface StandinServer {
  readonly port: number;
  readonly httpBaseUrl: string;
  readonly wsBaseUrl: string;
  readonly store: StandinStore;
  readonly control: StandinControl;
  readonly rooms: StandinRooms;
  readonly colyseus: Server;
  /** Closes every connection and the listening socket. */
  stop(): Promise<void>;
}

export const standinRoutes: readonly RouteDef[] = [
  ...accountRoutes,
  ...worldRoutes,
  ...pokedexRoutes,
  ...socialRoutes,
  ...guildRoutes,
];

const host = "127.0.0.1";

// The realtime library keeps its matchmaker in module state, so one stand-in runs per process.
let running = false;

/** Starts the stand-in game server; the caller stops it. */
export async function startStandinServer(options: StandinOptions): Promise<StandinServer> {
  if (running) throw new Error("a stand-in game server is already running in this process");
  running = true;
  const store = new StandinStore();
  const rooms = createStandinRooms();
  const control = new StandinControl(standinRoutes.map((route) => route.id));
  const allowed = options.allowedOrigins;
  const restoreCors = installCorsPolicy((origin) =>
    allowed === undefined ? isLoopbackOrigin(origin) : allowed.includes(origin),
  );
  const httpServer = http.createServer();
  const colyseus = new Server({
    transport: new WebSocketTransport({ server: httpServer }),
    greet: false,
    gracefullyShutdown: false,
    express: (app) => configureApp(app, { store, rooms, control, routes: standinRoutes }),
  });
  rooms.define(colyseus, store);
  try {
    // A failed bind is reported only as an "error" event of the HTTP server.
    await new Promise<void>((resolve, reject) => {
      httpServer.once("error", reject);
      colyseus.listen(options.port, host).then(() => {
        httpServer.off("error", reject);
        resolve();
      }, reject);
    });
  } catch (error) {
    await colyseus.gracefullyShutdown(false);
    restoreCors();
    running = false;
    throw error;
  }
  // Preflights are answered by the realtime server before the Express app sees them; log them here.
  httpServer.prependListener("request", (req: http.IncomingMessage) => {
    if (req.method !== "OPTIONS") return;
    control.record({
      route: null,
      method: "OPTIONS",
      url: req.url ?? "",
      headers: headerRecord(req.headers),
      rawBody: "",
      body: undefined,
      issues: null,
    });
  });
  const { port } = httpServer.address() as AddressInfo;
  let stopped: Promise<void> | undefined;
  return {
    port,
    httpBaseUrl: `http://${host}:${port}`,
    wsBaseUrl: `ws://${host}:${port}`,
    store,
    control,
    rooms,
    colyseus,
    stop() {
      stopped ??= (async () => {
        await colyseus.gracefullyShutdown(false);
        await new Promise<void>((resolve) => {
          httpServer.close(() => resolve());
          httpServer.closeAllConnections();
        });
        restoreCors();
        running = false;
      })();
      return stopped;
    },
  };
}
