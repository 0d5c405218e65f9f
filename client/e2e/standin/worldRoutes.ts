import {
  MapBundle,
  MapChannelList,
  MapId,
  QueueTicket,
  QueueTicketStatus,
  ServerStatus,
  WorldEnterRequest,
  WorldEnterResponse,
} from "../../src/contract";
import { mapBundleFor } from "./maps";
import { refuse } from "./refusal";
import { ok, publicRoute, type RouteDef, type SignedInContext, signedInRoute } from "./routeTable";
import type { QueueTicketRow, StandinStore } from "./store";

const secondsPerQueuePlace = 5;

function channelIds(store: StandinStore): number[] {
  return Array.from({ length: store.world.channelCount }, (_, index) => index + 1);
}

function ticketOfAccount(context: SignedInContext<unknown>): QueueTicketRow {
  const ticket = context.store.queueTickets.get(context.params.ticketId ?? "");
  if (ticket === undefined || ticket.accountId !== context.account.id) {
    refuse(404, "QUEUE_TICKET_NOT_FOUND", "排队凭证不存在或已失效");
  }
  return ticket;
}

function queuedAnswer(store: StandinStore, ticket: QueueTicketRow) {
  return {
    status: 202,
    body: {
      queued: true,
      ticketId: ticket.ticketId,
      characterId: ticket.characterId,
      preferredChannelId: ticket.preferredChannelId,
      position: Math.max(ticket.position, 1),
      queueLength: Math.max(ticket.queueLength, 1),
      estimatedWaitSeconds: ticket.position * secondsPerQueuePlace,
      pollAfterMs: store.world.pollAfterMs,
    },
  };
}

export const worldRoutes: readonly RouteDef[] = [
  publicRoute(
    { id: "fetchServerStatus", method: "GET", path: "/api/v1/world/server-status", answer: ServerStatus },
    ({ store }) => {
      const { queueAhead } = store.world;
      return ok({
        serverName: "Tessarel 本地测试服",
        status: queueAhead > 0 ? "full" : "online",
        onlinePlayers: 0,
        maxConcurrentSessions: store.world.channelCount * store.world.maxClientsPerChannel,
        queueLength: queueAhead,
        estimatedQueueWaitSeconds: queueAhead * secondsPerQueuePlace,
        channels: channelIds(store).map((channelId) => ({
          channelId,
          onlinePlayers: 0,
          maxPlayers: store.world.maxClientsPerChannel,
          activeMapCount: 0,
          loadLevel: "low",
        })),
        checkedAtIso: store.nowIso(),
      });
    },
  ),
  signedInRoute(
    { id: "fetchQueueTicket", method: "GET", path: "/api/v1/world/queue/:ticketId", answer: QueueTicketStatus },
    (context) => {
      const ticket = ticketOfAccount(context);
      // Every poll moves the ticket one place ahead.
      if (!ticket.expired && ticket.position > 0) ticket.position -= 1;
      const status = ticket.expired ? "expired" : ticket.position === 0 ? "ready" : "waiting";
      return ok({
        ticketId: ticket.ticketId,
        status,
        position: ticket.position,
        queueLength: ticket.queueLength,
        estimatedWaitSeconds: ticket.position * secondsPerQueuePlace,
        pollAfterMs: context.store.world.pollAfterMs,
      });
    },
  ),
  signedInRoute({ id: "cancelQueueTicket", method: "DELETE", path: "/api/v1/world/queue/:ticketId" }, (context) => {
    context.store.queueTickets.delete(ticketOfAccount(context).ticketId);
    return { status: 204 };
  }),
  signedInRoute(
    { id: "fetchMapChannels", method: "GET", path: "/api/v1/world/channels", answer: MapChannelList },
    ({ store, query }) => {
      const mapId = MapId.check(query.get("mapId"));
      if (!mapId.ok) refuse(400, "INVALID_MAP_ID", "未知的地图 ID");
      return ok({
        mapId: mapId.value,
        channels: channelIds(store).map((channelId) => ({
          channelId,
          onlineCount: 0,
          maxClients: store.world.maxClientsPerChannel,
        })),
      });
    },
  ),
  signedInRoute(
    { id: "fetchMapBundle", method: "GET", path: "/api/v1/maps/:mapId", answer: MapBundle },
    ({ params }) => {
      const bundle = mapBundleFor(params.mapId ?? "");
      if (bundle === undefined) refuse(404, "MAP_NOT_FOUND", "地图不存在");
      return ok(bundle);
    },
  ),
  signedInRoute(
    {
      id: "postWorldEnter",
      method: "POST",
      path: "/api/v1/world/enter",
      request: WorldEnterRequest,
      answer: WorldEnterResponse,
    },
    async (context) => {
      const { store, account, body } = context;
      const character = store.characters.get(body.characterId);
      if (character === undefined || character.accountId !== account.id) {
        refuse(404, "CHARACTER_NOT_FOUND", "角色不存在");
      }
      if (body.queueTicketId !== undefined) {
        const ticket = store.queueTickets.get(body.queueTicketId);
        if (ticket === undefined || ticket.accountId !== account.id || ticket.expired) {
          refuse(409, "QUEUE_TICKET_EXPIRED", "排队凭证已失效，请重新进入");
        }
        if (ticket.position > 0) return checkedQueued(store, ticket);
        store.queueTickets.delete(ticket.ticketId);
      } else if (store.world.queueAhead > 0) {
        const ticket: QueueTicketRow = {
          ticketId: `ticket-${store.newId()}`,
          accountId: account.id,
          characterId: character.id,
          preferredChannelId: body.preferredChannelId,
          position: store.world.queueAhead,
          queueLength: store.world.queueAhead,
          expired: false,
        };
        store.queueTickets.set(ticket.ticketId, ticket);
        return checkedQueued(store, ticket);
      }
      const channelId = body.preferredChannelId <= store.world.channelCount ? body.preferredChannelId : 1;
      const mapBundle = mapBundleFor(character.mapId);
      if (mapBundle === undefined) refuse(500, "MAP_NOT_FOUND", "角色所在地图不存在");
      const seatReservation = await context.rooms.reserveWorldSeat(character, channelId);
      if (seatReservation === undefined) refuse(503, "WORLD_ROOM_UNAVAILABLE", "世界房间暂未开放");
      return ok({
        seatReservation,
        mapId: character.mapId,
        resolvedChannelId: channelId,
        mapBundle,
        devToolsEnabled: store.world.devToolsEnabled || account.role === "gm",
      });
    },
  ),
];

// The 202 answer is not the route's answer record, so it is checked here.
function checkedQueued(store: StandinStore, ticket: QueueTicketRow) {
  const answer = queuedAnswer(store, ticket);
  const checked = QueueTicket.check(answer.body);
  if (!checked.ok) throw new Error(`stand-in built an invalid QueueTicket: ${JSON.stringify(checked.issues)}`);
  return answer;
}
