import { createHash } from "node:crypto";
import type { Direction, GoldenRegion, LayerType, MapBundle, MapId, TileKind } from "../../src/contract";

type WarpPlan = { readonly x: number; readonly y: number; readonly to: MapId | "locked" };
type ConnectionPlan = { readonly direction: Direction; readonly to: MapId | "closed" };
type NpcPlan = {
  readonly x: number;
  readonly y: number;
  readonly roleKind: MapBundle["npcs"][number]["roleKind"];
  readonly graphicsSlug: string;
};

interface MapPlan {
  readonly id: MapId;
  readonly region: GoldenRegion;
  readonly nameZh: string;
  readonly nameEn: string;
  readonly width: number;
  readonly height: number;
  readonly outdoor: boolean;
  readonly warps: readonly WarpPlan[];
  readonly connections: readonly ConnectionPlan[];
  readonly npcs: readonly NpcPlan[];
  /** Rows of tall grass (outdoor maps). */
  readonly grassRows?: readonly number[];
  /** A row of south-facing ledges across the middle of the map. */
  readonly ledgeRow?: number;
}

// Small hand-made versions of the sixteen maps: the real links between them, simple grids.
const plans: readonly MapPlan[] = [
  {
    id: "MAP_PALLET_TOWN", region: "pallet_town", nameZh: "真新镇", nameEn: "Pallet Town", width: 20, height: 18, outdoor: true,
    warps: [{ x: 5, y: 5, to: "MAP_PALLET_TOWN_PLAYERS_HOUSE_1F" }, { x: 13, y: 5, to: "locked" }, { x: 12, y: 11, to: "MAP_PALLET_TOWN_PROFESSOR_OAKS_LAB" }],
    connections: [{ direction: "up", to: "MAP_ROUTE1" }, { direction: "down", to: "closed" }],
    npcs: [{ x: 8, y: 9, roleKind: "villager", graphicsSlug: "little_girl" }],
  },
  {
    id: "MAP_PALLET_TOWN_PLAYERS_HOUSE_1F", region: "pallet_town", nameZh: "自宅 1F", nameEn: "Player's House 1F", width: 12, height: 9, outdoor: false,
    warps: [{ x: 4, y: 8, to: "MAP_PALLET_TOWN" }, { x: 10, y: 1, to: "MAP_PALLET_TOWN_PLAYERS_HOUSE_2F" }],
    connections: [], npcs: [{ x: 5, y: 4, roleKind: "villager", graphicsSlug: "mom" }],
  },
  {
    id: "MAP_PALLET_TOWN_PLAYERS_HOUSE_2F", region: "pallet_town", nameZh: "自宅 2F", nameEn: "Player's House 2F", width: 10, height: 8, outdoor: false,
    warps: [{ x: 8, y: 1, to: "MAP_PALLET_TOWN_PLAYERS_HOUSE_1F" }], connections: [], npcs: [],
  },
  {
    id: "MAP_PALLET_TOWN_PROFESSOR_OAKS_LAB", region: "pallet_town", nameZh: "大木研究所", nameEn: "Professor Oak's Lab", width: 13, height: 12, outdoor: false,
    warps: [{ x: 6, y: 11, to: "MAP_PALLET_TOWN" }], connections: [],
    npcs: [{ x: 6, y: 3, roleKind: "oak", graphicsSlug: "prof_oak" }],
  },
  {
    id: "MAP_ROUTE1", region: "route_1", nameZh: "1号道路", nameEn: "Route 1", width: 20, height: 36, outdoor: true,
    warps: [], connections: [{ direction: "down", to: "MAP_PALLET_TOWN" }, { direction: "up", to: "MAP_VIRIDIAN_CITY" }],
    npcs: [{ x: 9, y: 20, roleKind: "villager", graphicsSlug: "youngster" }], grassRows: [8, 9, 26, 27], ledgeRow: 17,
  },
  {
    id: "MAP_VIRIDIAN_CITY", region: "viridian_city", nameZh: "常青市", nameEn: "Viridian City", width: 30, height: 28, outdoor: true,
    warps: [{ x: 20, y: 17, to: "MAP_VIRIDIAN_CITY_POKEMON_CENTER_1F" }, { x: 24, y: 10, to: "MAP_VIRIDIAN_CITY_MART" }, { x: 26, y: 4, to: "locked" }],
    connections: [{ direction: "down", to: "MAP_ROUTE1" }, { direction: "up", to: "MAP_ROUTE2" }, { direction: "left", to: "closed" }],
    npcs: [{ x: 14, y: 12, roleKind: "villager", graphicsSlug: "old_man" }],
  },
  {
    id: "MAP_VIRIDIAN_CITY_POKEMON_CENTER_1F", region: "viridian_city", nameZh: "常青市宝可梦中心", nameEn: "Viridian Pokémon Center", width: 14, height: 10, outdoor: false,
    warps: [{ x: 7, y: 9, to: "MAP_VIRIDIAN_CITY" }], connections: [],
    npcs: [{ x: 7, y: 2, roleKind: "nurse_joy", graphicsSlug: "nurse" }],
  },
  {
    id: "MAP_VIRIDIAN_CITY_MART", region: "viridian_city", nameZh: "常青市友好商店", nameEn: "Viridian Mart", width: 10, height: 8, outdoor: false,
    warps: [{ x: 4, y: 7, to: "MAP_VIRIDIAN_CITY" }], connections: [],
    npcs: [{ x: 2, y: 3, roleKind: "mart_clerk", graphicsSlug: "clerk" }],
  },
  {
    id: "MAP_ROUTE2", region: "route_2_and_viridian_forest", nameZh: "2号道路", nameEn: "Route 2", width: 20, height: 40, outdoor: true,
    warps: [{ x: 6, y: 30, to: "MAP_ROUTE2_VIRIDIAN_FOREST_SOUTH_ENTRANCE" }, { x: 6, y: 8, to: "MAP_ROUTE2_VIRIDIAN_FOREST_NORTH_ENTRANCE" }],
    connections: [{ direction: "down", to: "MAP_VIRIDIAN_CITY" }, { direction: "up", to: "MAP_PEWTER_CITY" }],
    npcs: [], grassRows: [34, 35],
  },
  {
    id: "MAP_ROUTE2_VIRIDIAN_FOREST_SOUTH_ENTRANCE", region: "route_2_and_viridian_forest", nameZh: "常青森林南口", nameEn: "Viridian Forest South Gate", width: 10, height: 8, outdoor: false,
    warps: [{ x: 5, y: 7, to: "MAP_ROUTE2" }, { x: 5, y: 0, to: "MAP_VIRIDIAN_FOREST" }], connections: [], npcs: [],
  },
  {
    id: "MAP_VIRIDIAN_FOREST", region: "route_2_and_viridian_forest", nameZh: "常青森林", nameEn: "Viridian Forest", width: 30, height: 40, outdoor: true,
    warps: [{ x: 26, y: 39, to: "MAP_ROUTE2_VIRIDIAN_FOREST_SOUTH_ENTRANCE" }, { x: 2, y: 0, to: "MAP_ROUTE2_VIRIDIAN_FOREST_NORTH_ENTRANCE" }],
    connections: [], npcs: [{ x: 14, y: 20, roleKind: "trainer", graphicsSlug: "bug_catcher" }], grassRows: [5, 6, 18, 19, 30, 31],
  },
  {
    id: "MAP_ROUTE2_VIRIDIAN_FOREST_NORTH_ENTRANCE", region: "route_2_and_viridian_forest", nameZh: "常青森林北口", nameEn: "Viridian Forest North Gate", width: 10, height: 8, outdoor: false,
    warps: [{ x: 5, y: 7, to: "MAP_VIRIDIAN_FOREST" }, { x: 5, y: 0, to: "MAP_ROUTE2" }], connections: [], npcs: [],
  },
  {
    id: "MAP_PEWTER_CITY", region: "pewter_city", nameZh: "深灰市", nameEn: "Pewter City", width: 30, height: 28, outdoor: true,
    warps: [{ x: 17, y: 22, to: "MAP_PEWTER_CITY_POKEMON_CENTER_1F" }, { x: 23, y: 15, to: "MAP_PEWTER_CITY_MART" }, { x: 14, y: 14, to: "MAP_PEWTER_CITY_GYM" }],
    connections: [{ direction: "down", to: "MAP_ROUTE2" }, { direction: "right", to: "closed" }],
    npcs: [{ x: 10, y: 20, roleKind: "item", graphicsSlug: "item_ball" }],
  },
  {
    id: "MAP_PEWTER_CITY_POKEMON_CENTER_1F", region: "pewter_city", nameZh: "深灰市宝可梦中心", nameEn: "Pewter Pokémon Center", width: 14, height: 10, outdoor: false,
    warps: [{ x: 7, y: 9, to: "MAP_PEWTER_CITY" }], connections: [],
    npcs: [{ x: 7, y: 2, roleKind: "nurse_joy", graphicsSlug: "nurse" }],
  },
  {
    id: "MAP_PEWTER_CITY_MART", region: "pewter_city", nameZh: "深灰市友好商店", nameEn: "Pewter Mart", width: 10, height: 8, outdoor: false,
    warps: [{ x: 4, y: 7, to: "MAP_PEWTER_CITY" }], connections: [],
    npcs: [{ x: 2, y: 3, roleKind: "mart_clerk", graphicsSlug: "clerk" }],
  },
  {
    id: "MAP_PEWTER_CITY_GYM", region: "pewter_city", nameZh: "深灰道馆", nameEn: "Pewter Gym", width: 12, height: 14, outdoor: false,
    warps: [{ x: 6, y: 13, to: "MAP_PEWTER_CITY" }], connections: [],
    npcs: [{ x: 6, y: 2, roleKind: "gym_leader", graphicsSlug: "brock" }],
  },
];

const floorMetatile = 1;
const wallMetatile = 2;
const grassMetatile = 13;
const ledgeMetatile = 20;

function buildBundle(plan: MapPlan): MapBundle {
  const { width, height } = plan;
  const cells = width * height;
  const metatileIdGrid = new Array<number>(cells).fill(floorMetatile);
  const collisionGrid = new Array<number>(cells).fill(0);
  const tileKindGrid = new Array<TileKind>(cells).fill("normal");
  const at = (x: number, y: number) => y * width + x;
  if (!plan.outdoor) {
    for (let x = 0; x < width; x += 1) {
      for (const y of [0, height - 1]) {
        metatileIdGrid[at(x, y)] = wallMetatile;
        collisionGrid[at(x, y)] = 1;
      }
    }
    for (let y = 0; y < height; y += 1) {
      for (const x of [0, width - 1]) {
        metatileIdGrid[at(x, y)] = wallMetatile;
        collisionGrid[at(x, y)] = 1;
      }
    }
  }
  for (const row of plan.grassRows ?? []) {
    for (let x = 2; x < width - 2; x += 1) {
      metatileIdGrid[at(x, row)] = grassMetatile;
      tileKindGrid[at(x, row)] = "tall_grass";
    }
  }
  if (plan.ledgeRow !== undefined) {
    for (let x = 0; x < width - 4; x += 1) {
      metatileIdGrid[at(x, plan.ledgeRow)] = ledgeMetatile;
      tileKindGrid[at(x, plan.ledgeRow)] = "jump_south";
    }
  }
  const warps: MapBundle["warps"] = plan.warps.map((warp, warpIndex) => {
    tileKindGrid[at(warp.x, warp.y)] = "warp";
    return warp.to === "locked"
      ? { warpIndex, x: warp.x, y: warp.y, status: "locked", messageKey: "MAP_WARP_LOCKED_PHASE1" }
      : { warpIndex, x: warp.x, y: warp.y, status: "open", destMapId: warp.to };
  });
  const connections: MapBundle["connections"] = plan.connections.map((connection) =>
    connection.to === "closed"
      ? { direction: connection.direction, offset: 0, status: "closed_boundary", messageKey: "MAP_BOUNDARY_CLOSED_PHASE1" }
      : { direction: connection.direction, offset: 0, status: "open", targetMapId: connection.to },
  );
  const adjacentOpenMapIds = [
    ...new Set([
      ...plan.warps.flatMap((warp) => (warp.to === "locked" ? [] : [warp.to])),
      ...plan.connections.flatMap((connection) => (connection.to === "closed" ? [] : [connection.to])),
    ]),
  ];
  const border = plan.outdoor ? wallMetatile : 0;
  const content = {
    mapId: plan.id,
    goldenRegion: plan.region,
    name: { "zh-Hans": plan.nameZh, en: plan.nameEn },
    width,
    height,
    allowRunning: plan.outdoor,
    allowCycling: plan.outdoor,
    tilesetPairSlug: plan.outdoor ? `general+${plan.region}` : "building+interior",
    borderWidth: 2,
    borderHeight: 2,
    borderMetatileIds: [border, border, border, border],
    borderLayerTypes: new Array<LayerType>(4).fill(0),
    metatileIdGrid,
    layerTypeGrid: new Array<LayerType>(cells).fill(0),
    collisionGrid,
    tileKindGrid,
    warps,
    connections,
    npcs: plan.npcs.map((npc, localIndex) => ({
      localIndex,
      graphicsSlug: npc.graphicsSlug,
      x: npc.x,
      y: npc.y,
      facing: "down" as const,
      isInteractableStarterOak: npc.roleKind === "oak",
      roleKind: npc.roleKind,
    })),
    adjacentOpenMapIds,
  };
  const contentHash = createHash("sha256").update(JSON.stringify(content)).digest("hex").slice(0, 16);
  return { ...content, contentHash };
}

const bundles = new Map<string, MapBundle>(plans.map((plan) => [plan.id, buildBundle(plan)]));

/** The bundle of a map id, or undefined for an unknown id. */
export function mapBundleFor(mapId: string): MapBundle | undefined {
  return bundles.get(mapId);
}

export function allMapBundles(): MapBundle[] {
  return [...bundles.values()];
}
