// Small map bundles drawn as text, for the overworld tests.
import { MapBundle } from "../../../src/contract";
import type { RoomPlayer, WorldSnapshot } from "../../../src/net";
import { mapBundle } from "../../contract/fixtures";

// One cell per character: its tile kind and collision value.
const legend: Record<string, [MapBundle["tileKindGrid"][number], number]> = {
  ".": ["normal", 0],
  "#": ["normal", 1],
  g: ["tall_grass", 0],
  w: ["water", 1],
  v: ["jump_south", 1],
  p: ["pc", 1],
  W: ["warp", 1],
};

export function bundleFromRows(rows: string[], change: Partial<MapBundle> = {}): MapBundle {
  const cells = rows.map((row) => [...row].map((c) => legend[c]!));
  const width = cells[0]!.length;
  return MapBundle.parse({
    ...mapBundle(),
    mapId: "MAP_ROUTE1",
    goldenRegion: "route_1",
    name: { "zh-Hans": "1号道路", en: "Route 1" },
    width,
    height: cells.length,
    tilesetPairSlug: "general__route1",
    borderLayerTypes: [0, 0, 0, 0],
    metatileIdGrid: cells.flat().map((_, i) => 16 + i),
    layerTypeGrid: cells.flat().map(() => 0),
    collisionGrid: cells.flat().map(([, collision]) => collision),
    tileKindGrid: cells.flat().map(([kind]) => kind),
    warps: [],
    connections: [],
    npcs: [],
    ...change,
  });
}

export function roomPlayer(change: Partial<RoomPlayer> = {}): RoomPlayer {
  return {
    sessionId: "s-local",
    characterId: "c-local",
    accountId: "a-local",
    name: "小赤",
    avatarPreset: "red_male",
    x: 1,
    y: 1,
    facing: "down",
    isRunning: false,
    stepSeq: 0,
    gold: 0,
    leadSpeciesId: 25,
    leadIsShiny: false,
    followerVisible: true,
    followerX: 1,
    followerY: 0,
    followerFacing: "down",
    battleMode: "none",
    battleRoomId: "",
    ...change,
  };
}

export function worldSnapshot(bundle: MapBundle, players: RoomPlayer[] = [roomPlayer()]): WorldSnapshot {
  return {
    roomId: "room-1",
    sessionId: "s-local",
    sessionEpoch: 1,
    mapId: bundle.mapId,
    channelId: 1,
    mapBundle: bundle,
    devToolsEnabled: false,
    players,
    localPlayer: players.find((player) => player.sessionId === "s-local") ?? null,
    lastEventNote: "",
  };
}
