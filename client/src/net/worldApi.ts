import {
  MapBundle,
  MapChannelList,
  QueueTicket,
  QueueTicketStatus,
  ServerStatus,
  WorldEnterResponse,
} from "../contract";
import { resolveServerEndpoint } from "./endpoint";
import { GameQueuePendingError } from "./errors";
import { apiPath, authorizedCall, bearerHeaders, gameApiErrorFromBody, readJsonBody, requestGameApi } from "./gameApi";

export function fetchServerStatus(httpBaseUrl?: string): Promise<ServerStatus> {
  return requestGameApi("/api/v1/world/server-status", { method: "GET" }, ServerStatus, httpBaseUrl);
}

export async function fetchQueueTicket(
  accessToken: string,
  ticketId: string,
  httpBaseUrl?: string,
): Promise<QueueTicketStatus> {
  return authorizedCall(
    accessToken,
    "GET",
    apiPath`/api/v1/world/queue/${ticketId}`,
    QueueTicketStatus,
    undefined,
    httpBaseUrl,
  );
}

/** Leaves the login queue. Fire and forget: the answer is not read and no failure reaches the caller. */
export async function cancelQueueTicket(accessToken: string, ticketId: string, httpBaseUrl?: string): Promise<void> {
  try {
    const base = httpBaseUrl ?? resolveServerEndpoint().httpBaseUrl;
    await fetch(base + apiPath`/api/v1/world/queue/${ticketId}`, {
      method: "DELETE",
      headers: bearerHeaders(accessToken),
    });
  } catch {
    // Cancelling never fails for the caller; an unreachable server forgets the ticket on its own.
  }
}

export async function fetchMapChannels(accessToken: string, mapId: string): Promise<MapChannelList> {
  return authorizedCall(accessToken, "GET", apiPath`/api/v1/world/channels?mapId=${mapId}`, MapChannelList);
}

/** The body of a world enter: `preferredChannelId` defaults to 1, `queueTicketId` is sent only when given. */
export interface WorldEnterBody {
  readonly characterId: string;
  readonly preferredChannelId?: number;
  readonly queueTicketId?: string;
}

/**
 * POST /api/v1/world/enter. Answers the validated seat and map; a 202 raises
 * `GameQueuePendingError` with the queue ticket; another non-2xx raises `GameApiError`.
 */
export async function postWorldEnter(
  accessToken: string,
  request: WorldEnterBody,
  httpBaseUrl: string = resolveServerEndpoint().httpBaseUrl,
): Promise<WorldEnterResponse> {
  const body: Record<string, unknown> = {
    characterId: request.characterId,
    preferredChannelId: request.preferredChannelId ?? 1,
  };
  if (request.queueTicketId !== undefined && request.queueTicketId !== "") body.queueTicketId = request.queueTicketId;
  const response = await fetch(`${httpBaseUrl}/api/v1/world/enter`, {
    method: "POST",
    headers: { "content-type": "application/json", ...bearerHeaders(accessToken) },
    body: JSON.stringify(body),
  });
  const answer = await readJsonBody(response);
  if (response.status === 202) throw new GameQueuePendingError(QueueTicket.parse(answer));
  if (!response.ok) throw gameApiErrorFromBody(answer, response.status, `进图失败 (HTTP ${response.status})`);
  return WorldEnterResponse.parse(answer);
}

/** GET /api/v1/maps/{mapId} with the bearer token only (no content type); answers the validated bundle. */
export async function fetchMapBundle(
  mapId: string,
  accessToken: string,
  httpBaseUrl: string = resolveServerEndpoint().httpBaseUrl,
): Promise<MapBundle> {
  const response = await fetch(httpBaseUrl + apiPath`/api/v1/maps/${mapId}`, { headers: bearerHeaders(accessToken) });
  const answer = await readJsonBody(response);
  if (!response.ok) throw gameApiErrorFromBody(answer, response.status, `拉取地图 ${mapId} 失败`);
  return MapBundle.parse(answer);
}
