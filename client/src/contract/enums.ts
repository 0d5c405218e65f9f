import { defineEnum } from "./validation";

export const GoldenRegion = defineEnum("GoldenRegion", [
  "pallet_town",
  "route_1",
  "viridian_city",
  "route_2_and_viridian_forest",
  "pewter_city",
]);
export type GoldenRegion = (typeof GoldenRegion.values)[number];

export const MapId = defineEnum("MapId", [
  "MAP_PALLET_TOWN",
  "MAP_PALLET_TOWN_PLAYERS_HOUSE_1F",
  "MAP_PALLET_TOWN_PLAYERS_HOUSE_2F",
  "MAP_PALLET_TOWN_PROFESSOR_OAKS_LAB",
  "MAP_ROUTE1",
  "MAP_VIRIDIAN_CITY",
  "MAP_VIRIDIAN_CITY_POKEMON_CENTER_1F",
  "MAP_VIRIDIAN_CITY_MART",
  "MAP_ROUTE2",
  "MAP_ROUTE2_VIRIDIAN_FOREST_SOUTH_ENTRANCE",
  "MAP_VIRIDIAN_FOREST",
  "MAP_ROUTE2_VIRIDIAN_FOREST_NORTH_ENTRANCE",
  "MAP_PEWTER_CITY",
  "MAP_PEWTER_CITY_POKEMON_CENTER_1F",
  "MAP_PEWTER_CITY_MART",
  "MAP_PEWTER_CITY_GYM",
]);
export type MapId = (typeof MapId.values)[number];

export const Direction = defineEnum("Direction", ["up", "down", "left", "right"]);
export type Direction = (typeof Direction.values)[number];

export const TileKind = defineEnum("TileKind", [
  "normal",
  "tall_grass",
  "water",
  "jump_east",
  "jump_west",
  "jump_north",
  "jump_south",
  "impassable_east",
  "impassable_west",
  "impassable_north",
  "impassable_south",
  "warp",
  "counter",
  "pc",
  "mart_shelf",
  "sign",
]);
export type TileKind = (typeof TileKind.values)[number];

/** Layer type of a metatile; the grids carry the numbers. */
export const LayerType = Object.assign(defineEnum("LayerType", [0, 1, 2]), {
  NORMAL: 0,
  COVERED: 1,
  SPLIT: 2,
} as const);
export type LayerType = (typeof LayerType.values)[number];

export const AccountRole = defineEnum("AccountRole", ["player", "gm"]);
export type AccountRole = (typeof AccountRole.values)[number];

export const AvatarPreset = defineEnum("AvatarPreset", ["red_male", "leaf_female"]);
export type AvatarPreset = (typeof AvatarPreset.values)[number];

export const Gender = defineEnum("Gender", ["male", "female", "genderless"]);
export type Gender = (typeof Gender.values)[number];

export const StartingRegion = defineEnum("StartingRegion", ["kanto"]);
export type StartingRegion = (typeof StartingRegion.values)[number];
export const startingRegions = StartingRegion.values;

export const NpcRoleKind = defineEnum("NpcRoleKind", [
  "oak",
  "nurse_joy",
  "mart_clerk",
  "gym_leader",
  "trainer",
  "villager",
  "item",
]);
export type NpcRoleKind = (typeof NpcRoleKind.values)[number];

export const PokemonLocationType = defineEnum("PokemonLocationType", ["party", "pc_box"]);
export type PokemonLocationType = (typeof PokemonLocationType.values)[number];

export const HotbarSlotKind = defineEnum("HotbarSlotKind", ["general", "battle"]);
export type HotbarSlotKind = (typeof HotbarSlotKind.values)[number];

export const BagPocket = defineEnum("BagPocket", [
  "items",
  "key_items",
  "cosmetics",
  "medicine",
  "battle_items",
  "berries",
]);
export type BagPocket = (typeof BagPocket.values)[number];

export const PcSortCriterion = defineEnum("PcSortCriterion", ["level", "species_id", "iv_total", "name"]);
export type PcSortCriterion = (typeof PcSortCriterion.values)[number];

export const PcSortScope = defineEnum("PcSortScope", ["single_box", "all_boxes"]);
export type PcSortScope = (typeof PcSortScope.values)[number];

/** Battle mode of a player in the world room state. */
export const RoomBattleMode = defineEnum("RoomBattleMode", ["none", "pve", "pvp"]);
export type RoomBattleMode = (typeof RoomBattleMode.values)[number];

export const LevelMode = defineEnum("LevelMode", ["flat_50", "unscaled"]);
export type LevelMode = (typeof LevelMode.values)[number];

export const BattleKind = defineEnum("BattleKind", ["wild", "trainer", "pvp_duel"]);
export type BattleKind = (typeof BattleKind.values)[number];

export const BattleRole = defineEnum("BattleRole", ["p1", "p2", "spectator"]);
export type BattleRole = (typeof BattleRole.values)[number];

export const ChatChannel = defineEnum("ChatChannel", [
  "normal",
  "shout",
  "whisper",
  "trade",
  "global",
  "channel",
  "system_announce",
  "guild",
  "battle",
  "system",
  "team",
]);
export type ChatChannel = (typeof ChatChannel.values)[number];

/** Older channel names still accepted where a message carries a channel. */
export const ChatChannelAlias = defineEnum("ChatChannelAlias", ["world", "nearby"]);
export type ChatChannelAlias = (typeof ChatChannelAlias.values)[number];

/** A channel as a message may carry it: a channel or one of its aliases. */
export const ChatChannelOrAlias = defineEnum("ChatChannelOrAlias", [
  ...ChatChannel.values,
  ...ChatChannelAlias.values,
]);
export type ChatChannelOrAlias = (typeof ChatChannelOrAlias.values)[number];

export const GuildRole = defineEnum("GuildRole", ["leader", "officer", "member"]);
export type GuildRole = (typeof GuildRole.values)[number];

export const LoadLevel = defineEnum("LoadLevel", ["low", "medium", "high", "full"]);
export type LoadLevel = (typeof LoadLevel.values)[number];

/** Overall state of the game server in its status answer. */
export const ServerStatusKind = defineEnum("ServerStatusKind", ["online", "busy", "full"]);
export type ServerStatusKind = (typeof ServerStatusKind.values)[number];

export const QueueStatus = defineEnum("QueueStatus", ["waiting", "ready", "expired"]);
export type QueueStatus = (typeof QueueStatus.values)[number];

export const RomSlotId = defineEnum("RomSlotId", [
  "slot1_firered",
  "slot2_emerald",
  "slot3_black_white",
  "slot4_heartgold_soulsilver",
  "slot5_platinum",
]);
export type RomSlotId = (typeof RomSlotId.values)[number];

export const RomFormat = defineEnum("RomFormat", ["gba", "nds"]);
export type RomFormat = (typeof RomFormat.values)[number];

export const VerificationTier = defineEnum("VerificationTier", ["verified_exact", "verified_compatible"]);
export type VerificationTier = (typeof VerificationTier.values)[number];
