import { describe, expect, it } from "vitest";
import { ContractValidationError, ServerStatus } from "../../src/contract";
import {
  cancelQueueTicket,
  fetchPokedex,
  fetchServerStatus,
  fetchSpeciesDetail,
  GameApiError,
  listCharacters,
  requestGameApi,
  resolveServerEndpoint,
  saveServerEndpointOverride,
} from "../../src/net";
import { signUp, useStandin } from "../support/standin";

const standin = useStandin();

/** The error a promise rejects with. */
async function rejection(promise: Promise<unknown>): Promise<unknown> {
  try {
    await promise;
  } catch (error) {
    return error;
  }
  throw new Error("the call did not fail");
}

describe("requestGameApi", () => {
  it("sends the JSON content type also on a GET, with the caller's headers over it", async () => {
    await fetchServerStatus();
    const status = standin().control.lastRequest("fetchServerStatus");
    expect(status.method).toBe("GET");
    expect(status.headers["content-type"]).toBe("application/json");
    expect(status.headers.authorization).toBeUndefined();

    await requestGameApi("/api/v1/world/server-status", { headers: { "Content-Type": "text/x-probe" } }, ServerStatus);
    expect(standin().control.lastRequest("fetchServerStatus").headers["content-type"]).toBe("text/x-probe");
  });

  it.each([
    ["a plain-text body", { status: 500, text: "upstream exploded" }, "HTTP_500", "服务端请求失败 (HTTP 500)"],
    ["the envelope", { status: 403, json: { error: { code: "FORBIDDEN_ZONE", message: "禁止进入" } } }, "FORBIDDEN_ZONE", "禁止进入"],
    ["an envelope without a message", { status: 409, json: { error: { code: "CONFLICT" } } }, "CONFLICT", "服务端请求失败 (HTTP 409)"],
    ["a null error member", { status: 404, json: { error: null } }, "HTTP_404", "服务端请求失败 (HTTP 404)"],
    ["a text error member", { status: 400, json: { error: "bad" } }, "HTTP_400", "服务端请求失败 (HTTP 400)"],
    ["members that are not texts", { status: 422, json: { error: { code: 7, message: ["x"] } } }, "HTTP_422", "服务端请求失败 (HTTP 422)"],
    ["a JSON array", { status: 502, json: [{ error: { code: "X" } }] }, "HTTP_502", "服务端请求失败 (HTTP 502)"],
    ["an empty body", { status: 503 }, "HTTP_503", "服务端请求失败 (HTTP 503)"],
  ])("turns a non-2xx answer with %s into GameApiError", async (_, reply, code, message) => {
    standin().control.scriptNext("fetchServerStatus", reply);
    const error = await rejection(fetchServerStatus());
    expect(error).toBeInstanceOf(GameApiError);
    expect(error).toMatchObject({ name: "GameApiError", code, status: reply.status, message });
  });

  it("raises the record's validation error, not GameApiError, for a 2xx body that fails its record", async () => {
    const token = await signUp();
    const valid = await listCharacters(token);
    const { activeCharacterId: _, ...missingMember } = valid;
    for (const reply of [{ json: missingMember }, { text: "<html>ok</html>" }, { status: 201, json: [] }]) {
      standin().control.scriptNext("listCharacters", reply);
      const error = await rejection(listCharacters(token));
      expect(error).toBeInstanceOf(ContractValidationError);
      expect(error).not.toBeInstanceOf(GameApiError);
    }
  });

  it("answers the validated value: unknown members dropped, defaults filled", async () => {
    const token = await signUp();
    const valid = await listCharacters(token);
    standin().control.scriptNext("listCharacters", { json: { ...valid, shardName: "extra" } });
    expect(await listCharacters(token)).toEqual(valid);
  });

  it("lets a network failure through unchanged", async () => {
    standin().control.injectNetworkFailure("fetchServerStatus");
    const error = await rejection(fetchServerStatus());
    expect(error).toBeInstanceOf(TypeError);
    expect(error).not.toBeInstanceOf(GameApiError);
  });

  it("resolves the endpoint anew for every call", async () => {
    const working = resolveServerEndpoint();
    saveServerEndpointOverride("http://127.0.0.1:1", "");
    try {
      await expect(fetchServerStatus()).rejects.toBeInstanceOf(TypeError);
    } finally {
      saveServerEndpointOverride(working.httpBaseUrl, working.wsBaseUrl);
    }
    await expect(fetchServerStatus()).resolves.toMatchObject({ status: "online" });
  });
});

describe("path segments", () => {
  it("sends a character id containing a slash percent-encoded in one segment", async () => {
    const token = await signUp();
    const error = await rejection(fetchPokedex(token, "a/b?c#d"));
    expect(standin().control.lastRequest("fetchPokedex").url).toBe("/api/v1/characters/a%2Fb%3Fc%23d/pokedex");
    expect(error).toMatchObject({ code: "CHARACTER_NOT_FOUND", status: 404 });
  });

  it.each([["."], [".."], [""]])("refuses the id %j before sending anything", async (id) => {
    await expect(fetchPokedex("token", id)).rejects.toBeInstanceOf(RangeError);
    expect(standin().control.requests()).toEqual([]);
  });

  it.each([[1.5], [Number.NaN], [2 ** 53]])("refuses the species id %d before sending anything", async (id) => {
    await expect(fetchSpeciesDetail("token", id)).rejects.toBeInstanceOf(RangeError);
    expect(standin().control.requests()).toEqual([]);
  });
});

describe("cancelQueueTicket", () => {
  it("sends only the bearer header and ignores the answer", async () => {
    const token = await signUp();
    standin().control.scriptNext("cancelQueueTicket", { status: 500, text: "no" });
    await expect(cancelQueueTicket(token, "ticket/1")).resolves.toBeUndefined();
    const sent = standin().control.lastRequest("cancelQueueTicket");
    expect(sent).toMatchObject({ method: "DELETE", url: "/api/v1/world/queue/ticket%2F1" });
    expect(sent.headers.authorization).toBe(`Bearer ${token}`);
    expect(sent.headers["content-type"]).toBeUndefined();
  });

  it("never fails for the caller, also when the server is down or the id is unusable", async () => {
    await expect(cancelQueueTicket("token", "ticket-1", "http://127.0.0.1:1")).resolves.toBeUndefined();
    standin().control.injectNetworkFailure("cancelQueueTicket");
    await expect(cancelQueueTicket("token", "ticket-1")).resolves.toBeUndefined();
    await expect(cancelQueueTicket("token", "..")).resolves.toBeUndefined();
  });
});
