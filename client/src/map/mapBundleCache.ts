// The process-wide store of map bundles by map id. World entry and map
// transfers seed it; fetches of missing neighbours fill it in the background.
import type { MapBundle } from "../contract";

/** The members of a map bundle that the cache reads. */
export interface CacheableMapBundle {
  mapId: string;
  contentHash: string;
  adjacentOpenMapIds: readonly string[];
}

export interface MapFetchAnswer {
  status: number;
  json(): Promise<unknown>;
}

/** The HTTP facility the cache requests bundles with; `fetch` fits it. */
export type MapFetch = (url: string, init: { method: "GET"; headers: Record<string, string> }) => Promise<MapFetchAnswer>;

export interface MapBundleCacheDependencies<B extends CacheableMapBundle> {
  fetch: MapFetch;
  /** The HTTP base used when a caller gives none, resolved at call time. */
  resolveHttpBase: () => string;
  /** Validates an answer body; throws the validation error on a mismatch. */
  parseBundle: (body: unknown) => B;
  /** The error a non-2xx answer raises. */
  apiError: (code: string, status: number, message: string) => Error;
}

type Listener = () => void;

interface Entry<B> {
  bundle: B;
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null;
}

function errorEnvelope(body: unknown): { code?: unknown; message?: unknown } {
  return isObject(body) && isObject(body.error) ? body.error : {};
}

export class MapBundleCache<B extends CacheableMapBundle = MapBundle> {
  private readonly entries = new Map<string, Entry<B>>();
  private readonly inFlight = new Map<string, Promise<B>>();
  private readonly onCacheChangeListeners = new Set<Listener>();
  /** Bumped by `clear`, so fetches started before it store nothing. */
  private generation = 0;

  constructor(private readonly deps: MapBundleCacheDependencies<B>) {}

  get size(): number {
    return this.entries.size;
  }

  getCached(mapId: string): B | undefined {
    return this.entries.get(mapId)?.bundle;
  }

  clear(): void {
    this.entries.clear();
    this.inFlight.clear();
    this.generation += 1;
    this.notify();
  }

  subscribe(listener: Listener): () => void {
    this.onCacheChangeListeners.add(listener);
    return () => {
      this.onCacheChangeListeners.delete(listener);
    };
  }

  notify(): void {
    for (const listener of [...this.onCacheChangeListeners]) listener();
  }

  /** Stores a bundle that is new or changed; with a token, prefetches its neighbours. */
  seed(bundle: B, accessToken?: string, httpBase?: string): void {
    const stored = this.entries.get(bundle.mapId);
    if (stored === undefined || stored.bundle.contentHash !== bundle.contentHash) {
      this.entries.set(bundle.mapId, { bundle });
      this.notify();
    }
    if (accessToken !== undefined) this.prefetchNeighborsSilently(bundle, accessToken, httpBase);
  }

  /** The cached bundle, the pending fetch of the map, or a new fetch. */
  getOrFetch(mapId: string, accessToken: string, httpBase?: string): Promise<B> {
    const cached = this.entries.get(mapId);
    if (cached !== undefined) {
      this.prefetchNeighborsSilently(cached.bundle, accessToken, httpBase);
      return Promise.resolve(cached.bundle);
    }
    const pending = this.inFlight.get(mapId);
    if (pending !== undefined) return pending;
    // Settling removes only this fetch: after a `clear` a newer one may be in flight.
    const fetching: Promise<B> = this.fetchAndStore(mapId, accessToken, httpBase).finally(() => {
      if (this.inFlight.get(mapId) === fetching) this.inFlight.delete(mapId);
    });
    this.inFlight.set(mapId, fetching);
    return fetching;
  }

  /** Starts fetches of the bundle's missing neighbours; failures leave no trace. */
  prefetchNeighborsSilently(bundle: B, accessToken: string, httpBase?: string): void {
    for (const neighbourId of bundle.adjacentOpenMapIds) {
      if (this.entries.has(neighbourId) || this.inFlight.has(neighbourId)) continue;
      this.getOrFetch(neighbourId, accessToken, httpBase).catch(() => undefined);
    }
  }

  private async fetchAndStore(mapId: string, accessToken: string, httpBase: string | undefined): Promise<B> {
    const generation = this.generation;
    const bundle = await this.request(mapId, accessToken, httpBase ?? this.deps.resolveHttpBase());
    // A bundle fetched before a `clear` may come from the previous server.
    if (generation === this.generation) {
      this.entries.set(mapId, { bundle });
      this.notify();
      this.prefetchNeighborsSilently(bundle, accessToken, httpBase);
    }
    return bundle;
  }

  private async request(mapId: string, accessToken: string, httpBase: string): Promise<B> {
    const answer = await this.deps.fetch(httpBase + "/api/v1/maps/" + encodeURIComponent(mapId), {
      method: "GET",
      headers: { authorization: "Bearer " + accessToken },
    });
    const body = await answer.json().catch(() => ({}));
    if (answer.status < 200 || answer.status > 299) {
      const envelope = errorEnvelope(body);
      const code = typeof envelope.code === "string" ? envelope.code : "HTTP_" + answer.status;
      const message = typeof envelope.message === "string" ? envelope.message : "拉取地图 " + mapId + " 失败";
      throw this.deps.apiError(code, answer.status, message);
    }
    return this.deps.parseBundle(body);
  }
}
