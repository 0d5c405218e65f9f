import { z } from "zod";
import { mapBoundaryClosedMessageKey, mapWarpLockedMessageKey } from "./constants";
import { Direction, GoldenRegion, LayerType, MapId, NpcRoleKind, TileKind } from "./enums";
import { LocalizedText } from "./common";
import { defineRecord, type Infer, integer, nonNegativeInt, positiveInt, textLength } from "./validation";

const warpPosition = {
  warpIndex: nonNegativeInt(),
  x: nonNegativeInt(),
  y: nonNegativeInt(),
};

export const MapWarp = defineRecord(
  "MapWarp",
  z.discriminatedUnion("status", [
    z.object({ ...warpPosition, status: z.literal("open"), destMapId: MapId.schema }),
    z.object({ ...warpPosition, status: z.literal("locked"), messageKey: z.literal(mapWarpLockedMessageKey) }),
  ]),
);
export type MapWarp = Infer<typeof MapWarp>;

const connectionPlacement = {
  direction: Direction.schema,
  offset: integer(),
};

export const MapConnection = defineRecord(
  "MapConnection",
  z.discriminatedUnion("status", [
    z.object({ ...connectionPlacement, status: z.literal("open"), targetMapId: MapId.schema }),
    z.object({
      ...connectionPlacement,
      status: z.literal("closed_boundary"),
      messageKey: z.literal(mapBoundaryClosedMessageKey),
    }),
  ]),
);
export type MapConnection = Infer<typeof MapConnection>;

export const MapNpc = defineRecord(
  "MapNpc",
  z.object({
    localIndex: nonNegativeInt(),
    graphicsSlug: textLength(1),
    x: integer(),
    y: integer(),
    facing: Direction.schema,
    isInteractableStarterOak: z.boolean(),
    roleKind: NpcRoleKind.schema,
  }),
);
export type MapNpc = Infer<typeof MapNpc>;

/** One map: its size, flags, border, row-major grids, warps, connections and NPCs. */
export const MapBundle = defineRecord(
  "MapBundle",
  z.object({
    mapId: MapId.schema,
    contentHash: textLength(8),
    goldenRegion: GoldenRegion.schema,
    name: LocalizedText.schema,
    width: positiveInt(),
    height: positiveInt(),
    allowRunning: z.boolean(),
    allowCycling: z.boolean(),
    tilesetPairSlug: textLength(1),
    borderWidth: positiveInt(),
    borderHeight: positiveInt(),
    borderMetatileIds: z.array(nonNegativeInt()),
    borderLayerTypes: z.array(LayerType.schema),
    metatileIdGrid: z.array(nonNegativeInt()),
    layerTypeGrid: z.array(LayerType.schema),
    collisionGrid: z.array(nonNegativeInt()),
    tileKindGrid: z.array(TileKind.schema),
    warps: z.array(MapWarp.schema),
    connections: z.array(MapConnection.schema),
    npcs: z.array(MapNpc.schema),
    adjacentOpenMapIds: z.array(MapId.schema),
  }),
);
export type MapBundle = Infer<typeof MapBundle>;
