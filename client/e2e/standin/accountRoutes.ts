import {
  AccountCredentials,
  AuthResponse,
  CharacterListResponse,
  type CharacterSummary,
  CreateCharacterRequest,
  CreateCharacterResponse,
  DeleteCharacterRequest,
  DeleteCharacterResponse,
} from "../../src/contract";
import { refuse } from "./refusal";
import { ok, ownCharacter, publicRoute, type RouteDef, signedInRoute } from "./routeTable";
import type { AccountRow, StandinStore } from "./store";
import { forgetCharacter } from "./socialRoutes";

const maxCharactersPerAccount = 3;

function accountView(account: AccountRow) {
  return { id: account.id, username: account.username, role: account.role, createdAt: account.createdAt };
}

function authAnswer(store: StandinStore, account: AccountRow) {
  return {
    accessToken: store.issueToken(account.id),
    expiresInSeconds: store.accessTokenLifetimeSeconds,
    account: accountView(account),
    characters: store.charactersOf(account.id),
  };
}

function newCharacter(
  store: StandinStore,
  account: AccountRow,
  slotIndex: number,
  request: CreateCharacterRequest,
): CharacterSummary {
  return {
    id: store.newId(),
    accountId: account.id,
    slotIndex,
    name: request.name,
    avatarPreset: request.avatarPreset,
    mapId: "MAP_PALLET_TOWN_PLAYERS_HOUSE_2F",
    x: 4,
    y: 4,
    facing: "down",
    respawnMapId: "MAP_PALLET_TOWN",
    respawnX: 6,
    respawnY: 8,
    gold: store.startingGold,
    rivalName: request.rivalName,
    startingRegion: request.startingRegion,
    playTimeSeconds: 0,
    badgeCount: 0,
    pokedexSeenCount: 0,
    pokedexCaughtCount: 0,
    shinyCounter: { totalWildEncounters: 0, encountersSinceLastShiny: 0, totalShinyEncounters: 0 },
    leadPokemon: null,
    createdAt: store.nowIso(),
  };
}

export const accountRoutes: readonly RouteDef[] = [
  publicRoute(
    { id: "registerAccount", method: "POST", path: "/api/v1/auth/register", request: AccountCredentials, answer: AuthResponse },
    ({ store, body }) => {
      if (store.accountByUsername(body.username) !== undefined) refuse(409, "USERNAME_TAKEN", "用户名已被注册");
      const account: AccountRow = {
        id: store.newId(),
        username: body.username,
        password: body.password,
        role: "player",
        createdAt: store.nowIso(),
      };
      store.accounts.set(account.id, account);
      return ok(authAnswer(store, account));
    },
  ),
  publicRoute(
    { id: "loginAccount", method: "POST", path: "/api/v1/auth/login", request: AccountCredentials, answer: AuthResponse },
    ({ store, body }) => {
      const account = store.accountByUsername(body.username);
      if (account === undefined || account.password !== body.password) {
        refuse(401, "INVALID_CREDENTIALS", "用户名或密码错误");
      }
      return ok(authAnswer(store, account));
    },
  ),
  signedInRoute(
    { id: "listCharacters", method: "GET", path: "/api/v1/characters", answer: CharacterListResponse },
    ({ store, account }) =>
      ok({ account: accountView(account), characters: store.charactersOf(account.id), activeCharacterId: null }),
  ),
  signedInRoute(
    {
      id: "createCharacter",
      method: "POST",
      path: "/api/v1/characters",
      request: CreateCharacterRequest,
      answer: CreateCharacterResponse,
    },
    ({ store, account, body }) => {
      const taken = new Set(store.charactersOf(account.id).map((character) => character.slotIndex));
      if (taken.size >= maxCharactersPerAccount) refuse(409, "CHARACTER_LIMIT_REACHED", "每个账号最多创建 3 个角色");
      if (store.characterByName(body.name) !== undefined) refuse(409, "CHARACTER_NAME_TAKEN", "角色昵称已被占用");
      let slotIndex = 1;
      while (taken.has(slotIndex)) slotIndex += 1;
      const character = newCharacter(store, account, slotIndex, body);
      store.characters.set(character.id, character);
      return ok({ character });
    },
  ),
  signedInRoute(
    {
      id: "deleteCharacter",
      method: "DELETE",
      path: "/api/v1/characters/:characterId",
      request: DeleteCharacterRequest,
      answer: DeleteCharacterResponse,
    },
    (context) => {
      const character = ownCharacter(context);
      if (context.body.confirmName !== character.name) {
        refuse(400, "CONFIRM_NAME_MISMATCH", "确认名称与角色昵称不一致");
      }
      forgetCharacter(context.store, character.id);
      context.store.characters.delete(character.id);
      return ok({
        deletedCharacterId: character.id,
        remainingCharacters: context.store.charactersOf(context.account.id),
      });
    },
  ),
];
