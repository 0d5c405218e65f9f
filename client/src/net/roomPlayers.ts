import { AvatarPreset, Direction, type CharacterSummary } from "../contract";
import { hasFollowerSprite } from "../map/follower";

export type BattleMode = "none" | "pve" | "pvp";

/** One player of the world room state, every member defaulted. */
export interface RoomPlayer {
  sessionId: string;
  characterId: string;
  accountId: string;
  name: string;
  avatarPreset: AvatarPreset;
  x: number;
  y: number;
  facing: Direction;
  isRunning: boolean;
  stepSeq: number;
  gold: number;
  leadSpeciesId: number;
  leadIsShiny: boolean;
  followerVisible: boolean;
  followerX: number;
  followerY: number;
  followerFacing: Direction;
  battleMode: BattleMode;
  battleRoomId: string;
}

type Fields = Record<string, unknown>;

function fields(value: unknown): Fields {
  return typeof value === "object" && value !== null ? (value as Fields) : {};
}

function textOr(value: unknown, fallback: string): string {
  return typeof value === "string" ? value : fallback;
}

function numberOr(value: unknown, fallback: number): number {
  return typeof value === "number" && Number.isFinite(value) ? value : fallback;
}

function booleanOr(value: unknown, fallback: boolean): boolean {
  return typeof value === "boolean" ? value : fallback;
}

function directionOr(value: unknown): Direction {
  return (Direction.values as readonly unknown[]).includes(value) ? (value as Direction) : "down";
}

function readPlayer(sessionId: string, raw: unknown): RoomPlayer {
  const player = fields(raw);
  return {
    sessionId,
    characterId: textOr(player.characterId, ""),
    accountId: textOr(player.accountId, ""),
    name: textOr(player.name, "Trainer"),
    avatarPreset: player.avatarPreset === "leaf_female" ? "leaf_female" : "red_male",
    x: numberOr(player.x, 0),
    y: numberOr(player.y, 0),
    facing: directionOr(player.facing),
    isRunning: booleanOr(player.isRunning, false),
    stepSeq: numberOr(player.stepSeq, 0),
    gold: numberOr(player.gold, 0),
    leadSpeciesId: numberOr(player.leadSpeciesId, 0),
    leadIsShiny: booleanOr(player.leadIsShiny, false),
    followerVisible: booleanOr(player.followerVisible, false),
    followerX: numberOr(player.followerX, 0),
    followerY: numberOr(player.followerY, 0),
    followerFacing: directionOr(player.followerFacing),
    battleMode: player.battleMode === "pve" || player.battleMode === "pvp" ? player.battleMode : "none",
    battleRoomId: textOr(player.battleRoomId, ""),
  };
}

/** The entries of a keyed map (a `Map` or the room state's synchronised map); none for anything else. */
function keyedEntries(value: unknown): [string, unknown][] {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return [];
  const forEach = (value as { forEach?: unknown }).forEach;
  if (typeof forEach !== "function") return [];
  const entries: [string, unknown][] = [];
  forEach.call(value, (entry: unknown, key: unknown) => {
    entries.push([String(key), entry]);
  });
  return entries;
}

/** The player a world room shows before its state has any: the character itself, standing. */
export function roomPlayerFromCharacter(character: CharacterSummary, roomSessionId: string): RoomPlayer {
  const lead = character.leadPokemon;
  const leadSpeciesId = lead?.speciesId ?? 0;
  return {
    sessionId: roomSessionId,
    characterId: character.id,
    accountId: character.accountId,
    name: character.name,
    avatarPreset: character.avatarPreset,
    x: character.x,
    y: character.y,
    facing: character.facing,
    isRunning: false,
    stepSeq: 0,
    gold: character.gold,
    leadSpeciesId,
    leadIsShiny: lead?.isShiny ?? false,
    followerVisible: hasFollowerSprite(leadSpeciesId),
    followerX: character.x,
    followerY: character.y,
    followerFacing: character.facing,
    battleMode: "none",
    battleRoomId: "",
  };
}

/**
 * The players of a world room state in the order of its `players` map, keyed
 * by session id; one player made from the character when the map is missing
 * or empty.
 */
export function readRoomPlayers(state: unknown, character: CharacterSummary, roomSessionId: string): RoomPlayer[] {
  const entries = keyedEntries(fields(state).players);
  if (entries.length === 0) return [roomPlayerFromCharacter(character, roomSessionId)];
  return entries.map(([sessionId, player]) => readPlayer(sessionId, player));
}
