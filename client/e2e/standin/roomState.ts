import { schema, t } from "@colyseus/schema";

/** One player of a world room, with the members the client reads. */
export const PlayerState = schema(
  {
    characterId: t.string(),
    accountId: t.string(),
    name: t.string(),
    avatarPreset: t.string(),
    x: t.int32(),
    y: t.int32(),
    facing: t.string(),
    isRunning: t.boolean(),
    stepSeq: t.uint32(),
    gold: t.uint32(),
    leadSpeciesId: t.uint16(),
    leadIsShiny: t.boolean(),
    followerVisible: t.boolean(),
    followerX: t.int32(),
    followerY: t.int32(),
    followerFacing: t.string(),
    battleMode: t.string(),
    battleRoomId: t.string(),
  },
  "StandinPlayer",
);
export type PlayerState = InstanceType<typeof PlayerState>;

/** A world room's state: its players keyed by session id. */
export const WorldState = schema({ players: t.map(PlayerState) }, "StandinWorld");
export type WorldState = InstanceType<typeof WorldState>;
