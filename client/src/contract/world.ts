import { z } from "zod";
import { channelId, SeatReservation } from "./common";
import { Direction, LoadLevel, MapId, QueueStatus, ServerStatusKind } from "./enums";
import { MapBundle } from "./map";
import { defineRecord, type Infer, intAtLeast, nonNegativeInt, positiveInt, text, textLength, uuid } from "./validation";

export const WorldEnterResponse = defineRecord(
  "WorldEnterResponse",
  z.object({
    seatReservation: SeatReservation.schema,
    mapId: MapId.schema,
    resolvedChannelId: channelId(),
    mapBundle: MapBundle.schema,
    devToolsEnabled: z.boolean(),
  }),
);
export type WorldEnterResponse = Infer<typeof WorldEnterResponse>;

/** Answer of a world entry while the server is full: a place in the login queue. */
export const QueueTicket = defineRecord(
  "QueueTicket",
  z.object({
    queued: z.literal(true),
    ticketId: textLength(8),
    characterId: uuid(),
    preferredChannelId: channelId(),
    position: intAtLeast(1),
    queueLength: intAtLeast(1),
    estimatedWaitSeconds: nonNegativeInt(),
    pollAfterMs: positiveInt(),
  }),
);
export type QueueTicket = Infer<typeof QueueTicket>;

export const QueueTicketStatus = defineRecord(
  "QueueTicketStatus",
  z.object({
    ticketId: textLength(8),
    status: QueueStatus.schema,
    position: nonNegativeInt(),
    queueLength: nonNegativeInt(),
    estimatedWaitSeconds: nonNegativeInt(),
    pollAfterMs: positiveInt(),
  }),
);
export type QueueTicketStatus = Infer<typeof QueueTicketStatus>;

export const ServerChannelStatus = defineRecord(
  "ServerChannelStatus",
  z.object({
    channelId: channelId(),
    onlinePlayers: nonNegativeInt(),
    maxPlayers: positiveInt(),
    activeMapCount: nonNegativeInt(),
    loadLevel: LoadLevel.schema,
  }),
);
export type ServerChannelStatus = Infer<typeof ServerChannelStatus>;

export const ServerStatus = defineRecord(
  "ServerStatus",
  z.object({
    serverName: textLength(1),
    status: ServerStatusKind.schema,
    onlinePlayers: nonNegativeInt(),
    maxConcurrentSessions: positiveInt(),
    queueLength: nonNegativeInt(),
    estimatedQueueWaitSeconds: nonNegativeInt(),
    channels: z.array(ServerChannelStatus.schema),
    checkedAtIso: text(),
  }),
);
export type ServerStatus = Infer<typeof ServerStatus>;

export const MapChannelInfo = defineRecord(
  "MapChannelInfo",
  z.object({
    channelId: channelId(),
    onlineCount: nonNegativeInt(),
    maxClients: positiveInt().default(60),
  }),
);
export type MapChannelInfo = Infer<typeof MapChannelInfo>;

export const MapChannelList = defineRecord(
  "MapChannelList",
  z.object({
    mapId: MapId.schema,
    channels: z.array(MapChannelInfo.schema),
  }),
);
export type MapChannelList = Infer<typeof MapChannelList>;

/** Sent by the world room when the player walks onto another map. */
export const MapTransfer = defineRecord(
  "MapTransfer",
  z.object({
    seatReservation: SeatReservation.schema,
    transferTicket: textLength(8),
    targetMapId: MapId.schema,
    resolvedChannelId: channelId(),
    spawnX: nonNegativeInt(),
    spawnY: nonNegativeInt(),
    facing: Direction.schema,
    mapBundle: MapBundle.schema.optional(),
  }),
);
export type MapTransfer = Infer<typeof MapTransfer>;

// ---- request bodies ----

export const WorldEnterRequest = defineRecord(
  "WorldEnterRequest",
  z.object({
    characterId: uuid(),
    preferredChannelId: channelId().default(1),
    queueTicketId: textLength(8, 64).optional(),
  }),
);
export type WorldEnterRequest = Infer<typeof WorldEnterRequest>;
