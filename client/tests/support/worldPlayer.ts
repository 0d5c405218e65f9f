import { AuthResponse, type CharacterSummary, CreateCharacterResponse } from "../../src/contract";
import { authorizedCall, requestGameApi } from "../../src/net";

let playerCount = 0;

/** Registers a fresh account on the game server at `httpBaseUrl` and creates its first character. */
export async function newWorldPlayer(httpBaseUrl: string): Promise<{ token: string; character: CharacterSummary }> {
  playerCount += 1;
  const credentials = { username: `walker_${playerCount}_${process.pid}`, password: "password-123" };
  const auth = await requestGameApi(
    "/api/v1/auth/register",
    { method: "POST", body: JSON.stringify(credentials) },
    AuthResponse,
    httpBaseUrl,
  );
  const created = await authorizedCall(
    auth.accessToken,
    "POST",
    "/api/v1/characters",
    CreateCharacterResponse,
    { name: `小赤${playerCount}`, avatarPreset: "red_male" },
    httpBaseUrl,
  );
  return { token: auth.accessToken, character: created.character };
}
