export { startStandinServer, standinRoutes, type StandinOptions, type StandinServer } from "./server";
export { anyRoute, StandinControl, type LoggedRequest, type RequestFilter, type ScriptedReply } from "./control";
export { StandinStore, type WorldSettings } from "./store";
export { allMapBundles, mapBundleFor } from "./maps";
export type { StandinRooms } from "./rooms";
export { StandinRealtime, type ReceivedRoomMessage } from "./realtime";
export { pushChatFromOtherPlayer, type PushedChat } from "./chatScript";
export { BattleScript, battleActionsOf, scriptExhaustedMessage, type ScriptedBattleOptions } from "./battleScript";
