import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ContractValidationError, MapBundle, type MapId } from "../../src/contract";
import { MapBundleCache, type MapFetchAnswer } from "../../src/map/mapBundleCache";
import { mapBundle } from "../contract/fixtures";

class FakeApiError extends Error {
  constructor(
    readonly code: string,
    readonly status: number,
    message: string,
  ) {
    super(message);
  }
}

function bundle(mapId: MapId, adjacentOpenMapIds: MapId[] = [], contentHash = "hash-0001"): MapBundle {
  return MapBundle.parse({ ...mapBundle(), mapId, adjacentOpenMapIds, contentHash });
}

function jsonAnswer(status: number, body: unknown): MapFetchAnswer {
  return { status, json: () => Promise.resolve(body) };
}

const notJsonAnswer = (status: number): MapFetchAnswer => ({
  status,
  json: () => Promise.reject(new SyntaxError("Unexpected token")),
});

/** Answers map requests from a table; a held map answers only when released. */
class FakeMapServer {
  readonly requests: { url: string; init: unknown }[] = [];
  readonly answers = new Map<string, () => MapFetchAnswer>();
  private readonly held = new Map<string, (() => void)[]>();
  private readonly holding = new Set<string>();

  serve(...bundles: MapBundle[]) {
    for (const b of bundles) this.answers.set(b.mapId, () => jsonAnswer(200, b));
  }

  hold(mapId: string) {
    this.holding.add(mapId);
  }

  release(mapId: string) {
    const waiting = this.held.get(mapId)?.shift();
    if (waiting === undefined) throw new Error("no held request of " + mapId);
    waiting();
  }

  requestedMaps(): string[] {
    return this.requests.map((r) => r.url.slice(r.url.lastIndexOf("/") + 1));
  }

  readonly fetch = async (url: string, init: unknown): Promise<MapFetchAnswer> => {
    this.requests.push({ url, init });
    const mapId = decodeURIComponent(url.slice(url.lastIndexOf("/") + 1));
    if (this.holding.has(mapId)) {
      await new Promise<void>((resolve) => {
        const queue = this.held.get(mapId) ?? [];
        queue.push(resolve);
        this.held.set(mapId, queue);
      });
    }
    const answer = this.answers.get(mapId);
    return answer ? answer() : jsonAnswer(404, { error: { code: "MAP_NOT_FOUND", message: "地图不存在" } });
  };
}

const settle = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

let server: FakeMapServer;
let cache: MapBundleCache;
let notifications: number;
const resolveHttpBase = vi.fn(() => "http://default.test");
const unhandled: unknown[] = [];
const onUnhandled = (reason: unknown) => unhandled.push(reason);

beforeEach(() => {
  server = new FakeMapServer();
  resolveHttpBase.mockClear();
  cache = new MapBundleCache({
    fetch: server.fetch,
    resolveHttpBase,
    parseBundle: MapBundle.parse,
    apiError: (code, status, message) => new FakeApiError(code, status, message),
  });
  notifications = 0;
  cache.subscribe(() => {
    notifications += 1;
  });
  unhandled.length = 0;
  process.on("unhandledRejection", onUnhandled);
});

afterEach(async () => {
  await settle();
  process.off("unhandledRejection", onUnhandled);
  expect(unhandled).toEqual([]);
});

describe("getOrFetch", () => {
  it("sends one request for concurrent callers, with only the authorization header", async () => {
    server.serve(bundle("MAP_ROUTE1"));
    const first = cache.getOrFetch("MAP_ROUTE1", "tok", "http://server.test");
    const second = cache.getOrFetch("MAP_ROUTE1", "other", "http://elsewhere.test");
    const [a, b] = await Promise.all([first, second]);
    expect(a).toBe(b);
    expect(a.mapId).toBe("MAP_ROUTE1");
    expect(server.requests).toEqual([
      { url: "http://server.test/api/v1/maps/MAP_ROUTE1", init: { method: "GET", headers: { authorization: "Bearer tok" } } },
    ]);
    expect(cache.getCached("MAP_ROUTE1")).toBe(a);
    expect(cache.size).toBe(1);
    expect(notifications).toBe(1);
  });

  it("rejects every sharing caller with the envelope's error and tries again next time", async () => {
    const first = cache.getOrFetch("MAP_ROUTE2", "tok", "http://server.test");
    const second = cache.getOrFetch("MAP_ROUTE2", "tok", "http://server.test");
    const expected = { code: "MAP_NOT_FOUND", status: 404, message: "地图不存在" };
    await expect(first).rejects.toMatchObject(expected);
    await expect(second).rejects.toMatchObject(expected);
    expect(server.requests).toHaveLength(1);
    expect(cache.size).toBe(0);
    expect(notifications).toBe(0);

    server.serve(bundle("MAP_ROUTE2"));
    await expect(cache.getOrFetch("MAP_ROUTE2", "tok", "http://server.test")).resolves.toMatchObject({ mapId: "MAP_ROUTE2" });
    expect(server.requests).toHaveLength(2);
  });

  it.each([
    ["a body that is not JSON", notJsonAnswer(502), "HTTP_502"],
    ["an envelope without a code or message", jsonAnswer(503, { error: { retry: true } }), "HTTP_503"],
    ["a bare error text", jsonAnswer(500, { error: "boom" }), "HTTP_500"],
  ])("falls back to the status and the map's name for %s", async (_name, answer, code) => {
    server.answers.set("MAP_VIRIDIAN_CITY", () => answer);
    const failure = cache.getOrFetch("MAP_VIRIDIAN_CITY", "tok", "http://server.test");
    await expect(failure).rejects.toBeInstanceOf(FakeApiError);
    await expect(failure).rejects.toMatchObject({ code, status: answer.status, message: "拉取地图 MAP_VIRIDIAN_CITY 失败" });
  });

  it("rejects an answer that is not a map bundle with the validation error and stores nothing", async () => {
    server.answers.set("MAP_ROUTE1", () => jsonAnswer(200, { ...mapBundle(), mapId: "MAP_ROUTE1", contentHash: "short" }));
    await expect(cache.getOrFetch("MAP_ROUTE1", "tok", "http://server.test")).rejects.toBeInstanceOf(ContractValidationError);
    expect(cache.size).toBe(0);
    expect(notifications).toBe(0);
  });

  it("answers a cached map without a request, even when the server has a newer one", async () => {
    cache.seed(bundle("MAP_PALLET_TOWN", [], "hash-old-1"));
    server.serve(bundle("MAP_PALLET_TOWN", [], "hash-new-2"));
    const answered = await cache.getOrFetch("MAP_PALLET_TOWN", "tok", "http://server.test");
    expect(answered.contentHash).toBe("hash-old-1");
    expect(server.requests).toEqual([]);
  });

  it("resolves the default HTTP base at the time of each request", async () => {
    server.serve(bundle("MAP_ROUTE1"), bundle("MAP_ROUTE2"));
    await cache.getOrFetch("MAP_ROUTE1", "tok");
    resolveHttpBase.mockReturnValue("http://moved.test");
    await cache.getOrFetch("MAP_ROUTE2", "tok");
    expect(server.requests.map((r) => r.url)).toEqual([
      "http://default.test/api/v1/maps/MAP_ROUTE1",
      "http://moved.test/api/v1/maps/MAP_ROUTE2",
    ]);
  });

  it("keeps a map id inside its path segment", async () => {
    await expect(cache.getOrFetch("../auth?x=1", "tok", "http://server.test")).rejects.toMatchObject({ status: 404 });
    expect(server.requests[0]!.url).toBe("http://server.test/api/v1/maps/..%2Fauth%3Fx%3D1");
  });
});

describe("seed", () => {
  it("stores new or changed bundles and notifies once per change", () => {
    const original = bundle("MAP_ROUTE1", [], "hash-0001");
    cache.seed(original);
    cache.seed(bundle("MAP_ROUTE1", [], "hash-0001"));
    expect(notifications).toBe(1);
    expect(cache.getCached("MAP_ROUTE1")).toBe(original);

    const changed = bundle("MAP_ROUTE1", [], "hash-0002");
    cache.seed(changed);
    expect(notifications).toBe(2);
    expect(cache.getCached("MAP_ROUTE1")).toBe(changed);
    expect(server.requests).toEqual([]);
  });

  it("fills the cache outward from a seeded map, skipping a neighbour that fails", async () => {
    server.serve(
      bundle("MAP_ROUTE1", ["MAP_PALLET_TOWN", "MAP_VIRIDIAN_CITY"]),
      bundle("MAP_VIRIDIAN_CITY", ["MAP_ROUTE1", "MAP_ROUTE2", "MAP_VIRIDIAN_CITY_MART"]),
      bundle("MAP_ROUTE2", ["MAP_VIRIDIAN_CITY", "MAP_VIRIDIAN_FOREST"]),
      bundle("MAP_VIRIDIAN_FOREST", ["MAP_ROUTE2"]),
    );
    server.answers.set("MAP_VIRIDIAN_CITY_MART", () => jsonAnswer(500, {}));
    cache.seed(bundle("MAP_PALLET_TOWN", ["MAP_ROUTE1"]), "tok", "http://server.test");
    for (let i = 0; i < 10; i += 1) await settle();

    expect(server.requestedMaps().sort()).toEqual(
      ["MAP_ROUTE1", "MAP_ROUTE2", "MAP_VIRIDIAN_CITY", "MAP_VIRIDIAN_CITY_MART", "MAP_VIRIDIAN_FOREST"].sort(),
    );
    expect(cache.size).toBe(5);
    expect(cache.getCached("MAP_VIRIDIAN_CITY_MART")).toBeUndefined();
    expect(server.requests.every((r) => r.url.startsWith("http://server.test/"))).toBe(true);
  });

  it("prefetches each missing neighbour once, skipping cached and in-flight ones", async () => {
    server.hold("MAP_ROUTE2");
    server.serve(bundle("MAP_ROUTE2"), bundle("MAP_VIRIDIAN_FOREST"));
    cache.seed(bundle("MAP_ROUTE1"));
    const pending = cache.getOrFetch("MAP_ROUTE2", "tok", "http://server.test");
    cache.prefetchNeighborsSilently(bundle("MAP_VIRIDIAN_CITY", ["MAP_ROUTE1", "MAP_ROUTE2", "MAP_VIRIDIAN_FOREST"]), "tok");
    cache.prefetchNeighborsSilently(bundle("MAP_VIRIDIAN_CITY", ["MAP_VIRIDIAN_FOREST"]), "tok");
    await settle();
    expect(server.requestedMaps()).toEqual(["MAP_ROUTE2", "MAP_VIRIDIAN_FOREST"]);
    server.release("MAP_ROUTE2");
    await pending;
  });
});

describe("clear", () => {
  it("empties the cache and notifies", async () => {
    server.serve(bundle("MAP_ROUTE1"));
    await cache.getOrFetch("MAP_ROUTE1", "tok", "http://server.test");
    cache.clear();
    expect(cache.size).toBe(0);
    expect(cache.getCached("MAP_ROUTE1")).toBeUndefined();
    expect(notifications).toBe(2);
  });

  it("keeps a bundle fetched before it out of the cache", async () => {
    server.hold("MAP_ROUTE1");
    server.serve(bundle("MAP_ROUTE1", ["MAP_ROUTE2"]), bundle("MAP_ROUTE2"));
    const stale = cache.getOrFetch("MAP_ROUTE1", "tok", "http://old-server.test");
    await settle();
    cache.clear();
    expect(notifications).toBe(1);
    server.release("MAP_ROUTE1");
    await expect(stale).resolves.toMatchObject({ mapId: "MAP_ROUTE1" });
    await settle();
    expect(cache.size).toBe(0);
    expect(notifications).toBe(1);
    expect(server.requestedMaps()).toEqual(["MAP_ROUTE1"]);
  });

  it("lets an old fetch settle without dropping the newer fetch of the same map", async () => {
    server.hold("MAP_ROUTE1");
    server.serve(bundle("MAP_ROUTE1"));
    const before = cache.getOrFetch("MAP_ROUTE1", "tok", "http://old-server.test");
    await settle();
    cache.clear();
    const after = cache.getOrFetch("MAP_ROUTE1", "tok", "http://new-server.test");
    await settle();
    server.release("MAP_ROUTE1");
    await before;

    expect(cache.getOrFetch("MAP_ROUTE1", "tok", "http://new-server.test")).toBe(after);
    expect(server.requests).toHaveLength(2);
    server.release("MAP_ROUTE1");
    await after;
    expect(cache.size).toBe(1);
    expect(server.requests.map((r) => r.url)).toEqual([
      "http://old-server.test/api/v1/maps/MAP_ROUTE1",
      "http://new-server.test/api/v1/maps/MAP_ROUTE1",
    ]);
  });
});

describe("listeners", () => {
  it("calls every listener once in the order they were added, until removed", () => {
    const calls: string[] = [];
    const removeFirst = cache.subscribe(() => calls.push("first"));
    cache.subscribe(() => {
      calls.push("second");
      removeFirst();
    });
    cache.subscribe(() => calls.push("third"));
    cache.notify();
    cache.notify();
    expect(calls).toEqual(["first", "second", "third", "second", "third"]);
  });
});
