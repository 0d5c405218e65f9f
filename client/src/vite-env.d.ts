/// <reference types="vite/client" />

interface ImportMetaEnv {
  /** Default HTTP base of the game server, fixed at build time; empty when unset. */
  readonly GAME_SERVER_HTTP_URL: string;
  /** Default WebSocket base of the game server, fixed at build time; empty when unset. */
  readonly GAME_SERVER_WS_URL: string;
}
