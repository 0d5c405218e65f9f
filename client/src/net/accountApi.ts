import {
  type AccountCredentials,
  AuthResponse,
  CharacterListResponse,
  type CharacterSummary,
  CreateCharacterRequest,
  CreateCharacterResponse,
  DeleteCharacterResponse,
  type InferInput,
} from "../contract";
import { apiPath, authorizedCall, requestGameApi } from "./gameApi";

/** What the caller sends to create a character: members with defaults may be left out. */
export type CreateCharacterBody = InferInput<typeof CreateCharacterRequest>;

function postCredentials(path: string, credentials: AccountCredentials): Promise<AuthResponse> {
  return requestGameApi(path, { method: "POST", body: JSON.stringify(credentials) }, AuthResponse);
}

export function registerAccount(credentials: AccountCredentials): Promise<AuthResponse> {
  return postCredentials("/api/v1/auth/register", credentials);
}

export function loginAccount(credentials: AccountCredentials): Promise<AuthResponse> {
  return postCredentials("/api/v1/auth/login", credentials);
}

export function listCharacters(accessToken: string): Promise<CharacterListResponse> {
  return authorizedCall(accessToken, "GET", "/api/v1/characters", CharacterListResponse);
}

export async function createCharacter(accessToken: string, request: CreateCharacterBody): Promise<CharacterSummary> {
  const answer = await authorizedCall(accessToken, "POST", "/api/v1/characters", CreateCharacterResponse, request);
  return answer.character;
}

export async function deleteCharacter(
  accessToken: string,
  characterId: string,
  confirmName: string,
): Promise<DeleteCharacterResponse> {
  return authorizedCall(accessToken, "DELETE", apiPath`/api/v1/characters/${characterId}`, DeleteCharacterResponse, {
    confirmName,
  });
}
