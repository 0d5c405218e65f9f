import {
  BlockCharacterRequest,
  CharacterBlocked,
  CharacterUnblocked,
  type FriendRequestAction,
  FriendRemoved,
  FriendRequestResponded,
  FriendRequestSent,
  type InferInput,
  SendFriendRequestRequest,
  SocialOverview,
  type SocialPreferences,
  SocialPreferencesResponse,
  type UpdateSocialPreferencesRequest,
} from "../contract";
import { apiPath, authorizedCall } from "./gameApi";

export type SocialPreferencesUpdate = UpdateSocialPreferencesRequest;
export type FriendRequestTarget = InferInput<typeof SendFriendRequestRequest>;
export type BlockCharacterBody = InferInput<typeof BlockCharacterRequest>;

export async function fetchSocialOverview(accessToken: string, characterId: string): Promise<SocialOverview> {
  return authorizedCall(accessToken, "GET", apiPath`/api/v1/characters/${characterId}/social`, SocialOverview);
}

export async function updateSocialPreferences(
  accessToken: string,
  characterId: string,
  update: SocialPreferencesUpdate,
): Promise<SocialPreferences> {
  const answer = await authorizedCall(
    accessToken,
    "PATCH",
    apiPath`/api/v1/characters/${characterId}/social/preferences`,
    SocialPreferencesResponse,
    update,
  );
  return answer.preferences;
}

export async function sendFriendRequest(
  accessToken: string,
  characterId: string,
  target: FriendRequestTarget,
): Promise<FriendRequestSent> {
  return authorizedCall(
    accessToken,
    "POST",
    apiPath`/api/v1/characters/${characterId}/friends/requests`,
    FriendRequestSent,
    target,
  );
}

export async function respondFriendRequest(
  accessToken: string,
  characterId: string,
  requestId: string,
  action: FriendRequestAction,
): Promise<FriendRequestResponded> {
  return authorizedCall(
    accessToken,
    "POST",
    apiPath`/api/v1/characters/${characterId}/friends/requests/${requestId}/respond`,
    FriendRequestResponded,
    { action },
  );
}

export async function removeFriend(
  accessToken: string,
  characterId: string,
  friendCharacterId: string,
): Promise<FriendRemoved> {
  return authorizedCall(
    accessToken,
    "DELETE",
    apiPath`/api/v1/characters/${characterId}/friends/${friendCharacterId}`,
    FriendRemoved,
  );
}

export async function blockCharacter(
  accessToken: string,
  characterId: string,
  block: BlockCharacterBody,
): Promise<CharacterBlocked> {
  return authorizedCall(accessToken, "POST", apiPath`/api/v1/characters/${characterId}/blocks`, CharacterBlocked, block);
}

export async function unblockCharacter(
  accessToken: string,
  characterId: string,
  blockedCharacterId: string,
): Promise<CharacterUnblocked> {
  return authorizedCall(
    accessToken,
    "DELETE",
    apiPath`/api/v1/characters/${characterId}/blocks/${blockedCharacterId}`,
    CharacterUnblocked,
  );
}
