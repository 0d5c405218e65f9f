import { z } from "zod";
import { pokemonLevel, speciesId } from "./common";
import { defaultRivalName, duplicateLoginCloseCode, duplicateLoginReason } from "./constants";
import { AccountRole, AvatarPreset, Direction, Gender, MapId, StartingRegion } from "./enums";
import { defineRecord, type Infer, intRange, nonNegativeInt, positiveInt, text, textLength, trimmedText, uuid } from "./validation";

export const Account = defineRecord(
  "Account",
  z.object({
    id: uuid(),
    username: text(),
    role: AccountRole.schema,
    createdAt: text(),
  }),
);
export type Account = Infer<typeof Account>;

export const ShinyCounter = defineRecord(
  "ShinyCounter",
  z.object({
    totalWildEncounters: nonNegativeInt(),
    encountersSinceLastShiny: nonNegativeInt(),
    totalShinyEncounters: nonNegativeInt(),
  }),
);
export type ShinyCounter = Infer<typeof ShinyCounter>;

export const LeadPokemonSummary = defineRecord(
  "LeadPokemonSummary",
  z.object({
    id: uuid(),
    speciesId: speciesId(),
    level: pokemonLevel(),
    gender: Gender.schema,
    isShiny: z.boolean(),
  }),
);
export type LeadPokemonSummary = Infer<typeof LeadPokemonSummary>;

export const CharacterSummary = defineRecord(
  "CharacterSummary",
  z.object({
    id: uuid(),
    accountId: uuid(),
    slotIndex: intRange(1, 3),
    name: text(),
    avatarPreset: AvatarPreset.schema,
    mapId: MapId.schema,
    x: nonNegativeInt(),
    y: nonNegativeInt(),
    facing: Direction.schema,
    respawnMapId: MapId.schema,
    respawnX: nonNegativeInt(),
    respawnY: nonNegativeInt(),
    gold: nonNegativeInt(),
    rivalName: text().default(defaultRivalName),
    startingRegion: StartingRegion.schema.default("kanto"),
    playTimeSeconds: nonNegativeInt().default(0),
    badgeCount: nonNegativeInt().default(0),
    pokedexSeenCount: nonNegativeInt().default(0),
    pokedexCaughtCount: nonNegativeInt().default(0),
    shinyCounter: ShinyCounter.schema,
    leadPokemon: LeadPokemonSummary.schema.nullable(),
    createdAt: text(),
  }),
);
export type CharacterSummary = Infer<typeof CharacterSummary>;

/** An account holds at most three characters. */
const characterList = z.array(CharacterSummary.schema).max(3);

export const AuthResponse = defineRecord(
  "AuthResponse",
  z.object({
    accessToken: textLength(1),
    expiresInSeconds: positiveInt(),
    account: Account.schema,
    characters: characterList,
  }),
);
export type AuthResponse = Infer<typeof AuthResponse>;

export const CharacterListResponse = defineRecord(
  "CharacterListResponse",
  z.object({
    account: Account.schema,
    characters: characterList,
    activeCharacterId: uuid().nullable(),
  }),
);
export type CharacterListResponse = Infer<typeof CharacterListResponse>;

export const CreateCharacterResponse = defineRecord(
  "CreateCharacterResponse",
  z.object({ character: CharacterSummary.schema }),
);
export type CreateCharacterResponse = Infer<typeof CreateCharacterResponse>;

export const DeleteCharacterResponse = defineRecord(
  "DeleteCharacterResponse",
  z.object({
    deletedCharacterId: uuid(),
    remainingCharacters: characterList,
  }),
);
export type DeleteCharacterResponse = Infer<typeof DeleteCharacterResponse>;

export const DuplicateLoginKick = defineRecord(
  "DuplicateLoginKick",
  z.object({
    code: z.literal(duplicateLoginCloseCode),
    reason: z.literal(duplicateLoginReason),
    message: text(),
    supersededByEpoch: positiveInt(),
  }),
);
export type DuplicateLoginKick = Infer<typeof DuplicateLoginKick>;

// ---- request bodies ----

export const AccountCredentials = defineRecord(
  "AccountCredentials",
  z.object({
    username: trimmedText(3, 24, { tooShort: "用户名至少 3 个字符", tooLong: "用户名最多 24 个字符" })
      .regex(/^[A-Za-z0-9_]+$/, "用户名仅允许英文字母、数字与下划线"),
    // Passwords are taken exactly as typed.
    password: textLength(8, 128, { tooShort: "密码长度至少 8 位", tooLong: "密码长度最多 128 位" }),
  }),
);
export type AccountCredentials = Infer<typeof AccountCredentials>;

/** Unicode letters and numbers, "_" and "-". */
const namePattern = /^[\p{L}\p{N}_-]+$/u;

function characterName() {
  return trimmedText(2, 16, { tooShort: "角色昵称至少 2 个字符", tooLong: "角色昵称最多 16 个字符" })
    .regex(namePattern, "角色昵称仅允许中英文、数字、下划线或连字符");
}

export const CreateCharacterRequest = defineRecord(
  "CreateCharacterRequest",
  z.object({
    name: characterName(),
    avatarPreset: AvatarPreset.schema,
    rivalName: trimmedText(1, 16, { tooShort: "宿敌名称至少 1 个字符", tooLong: "宿敌名称最多 16 个字符" })
      .regex(namePattern, "宿敌名称仅允许中英文、数字、下划线或连字符")
      .default(defaultRivalName),
    startingRegion: StartingRegion.schema.default("kanto"),
  }),
);
export type CreateCharacterRequest = Infer<typeof CreateCharacterRequest>;

/** Body of a character deletion: the character's name typed again. */
export const DeleteCharacterRequest = defineRecord(
  "DeleteCharacterRequest",
  z.object({ confirmName: characterName() }),
);
export type DeleteCharacterRequest = Infer<typeof DeleteCharacterRequest>;
