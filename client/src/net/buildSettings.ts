import { httpUrlLabel, httpUrlSchemes, validateServerUrl, wsUrlLabel, wsUrlSchemes } from "./serverUrl.ts";

/** The two build-time settings of the game server's address; empty means unset. */
export interface GameServerBuildSettings {
  readonly GAME_SERVER_HTTP_URL?: string;
  readonly GAME_SERVER_WS_URL?: string;
}

/**
 * Reads the two settings from a build environment and checks every value that is
 * set by the rule of user-entered URLs. Throws, naming the setting, when one fails,
 * so a URL with embedded credentials can never be built into the client.
 */
export function readBuildServerSettings(
  env: Readonly<Record<string, string | undefined>>,
): Required<GameServerBuildSettings> {
  const httpUrl = (env.GAME_SERVER_HTTP_URL ?? "").trim();
  const wsUrl = (env.GAME_SERVER_WS_URL ?? "").trim();
  checkSetting("GAME_SERVER_HTTP_URL", httpUrl, httpUrlSchemes, httpUrlLabel);
  checkSetting("GAME_SERVER_WS_URL", wsUrl, wsUrlSchemes, wsUrlLabel);
  return { GAME_SERVER_HTTP_URL: httpUrl, GAME_SERVER_WS_URL: wsUrl };
}

function checkSetting(name: string, value: string, schemes: readonly string[], label: string): void {
  if (value === "") return;
  try {
    validateServerUrl(value, schemes, label);
  } catch (error) {
    const reason = error instanceof Error ? error.message : String(error);
    throw new Error(`${name}: ${reason}`);
  }
}
