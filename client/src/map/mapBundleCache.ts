// The process-wide store of map bundles by map id. World entry and map
// transfers seed it; fetches of missing neighbours fill it in the background.
import { MapBundle } from "../contract";
import { apiPath, bearerHeaders, gameApiErrorFromBody, readJsonBody, resolveServerEndpoint } from "../net";

/** The HTTP facility bundles are requested with. */
export type MapFetch = (url: string, init: { method: "GET"; headers: Record<string, string> }) => Promise<Response>;

export interface MapBundleCacheOptions {
  /** Default: the page's `fetch`, looked up at request time. */
  fetch?: MapFetch;
}

type Listener = () => void;

interface Entry {
  bundle: MapBundle;
}

const pageFetch: MapFetch = (url, init) => fetch(url, init);

export class MapBundleCache {
  private readonly entries = new Map<string, Entry>();
  private readonly inFlight = new Map<string, Promise<MapBundle>>();
  private readonly onCacheChangeListeners = new Set<Listener>();
  /** Bumped by `clear`, so fetches started before it store nothing. */
  private generation = 0;
  private readonly fetch: MapFetch;

  constructor(options: MapBundleCacheOptions = {}) {
    this.fetch = options.fetch ?? pageFetch;
  }

  get size(): number {
    return this.entries.size;
  }

  getCached(mapId: string): MapBundle | undefined {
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
  seed(bundle: MapBundle, accessToken?: string, httpBase?: string): void {
    const stored = this.entries.get(bundle.mapId);
    if (stored === undefined || stored.bundle.contentHash !== bundle.contentHash) {
      this.entries.set(bundle.mapId, { bundle });
      this.notify();
    }
    if (accessToken !== undefined) this.prefetchNeighborsSilently(bundle, accessToken, httpBase);
  }

  /** The cached bundle, the pending fetch of the map, or a new fetch. */
  getOrFetch(mapId: string, accessToken: string, httpBase?: string): Promise<MapBundle> {
    const cached = this.entries.get(mapId);
    if (cached !== undefined) {
      this.prefetchNeighborsSilently(cached.bundle, accessToken, httpBase);
      return Promise.resolve(cached.bundle);
    }
    const pending = this.inFlight.get(mapId);
    if (pending !== undefined) return pending;
    // Settling removes only this fetch: after a `clear` a newer one may be in flight.
    const fetching: Promise<MapBundle> = this.fetchAndStore(mapId, accessToken, httpBase).finally(() => {
      if (this.inFlight.get(mapId) === fetching) this.inFlight.delete(mapId);
    });
    this.inFlight.set(mapId, fetching);
    return fetching;
  }

  /** Starts fetches of the bundle's missing neighbours; failures leave no trace. */
  prefetchNeighborsSilently(bundle: MapBundle, accessToken: string, httpBase?: string): void {
    for (const neighbourId of bundle.adjacentOpenMapIds) {
      if (this.entries.has(neighbourId) || this.inFlight.has(neighbourId)) continue;
      this.getOrFetch(neighbourId, accessToken, httpBase).catch(() => undefined);
    }
  }

  private async fetchAndStore(mapId: string, accessToken: string, httpBase: string | undefined): Promise<MapBundle> {
    const generation = this.generation;
    const bundle = await this.request(mapId, accessToken, httpBase ?? resolveServerEndpoint().httpBaseUrl);
    // A bundle fetched before a `clear` may come from the previous server.
    if (generation === this.generation) {
      this.entries.set(mapId, { bundle });
      this.notify();
      this.prefetchNeighborsSilently(bundle, accessToken, httpBase);
    }
    return bundle;
  }

  /** GET with only the bearer token: no content type, unlike the other REST calls. */
  private async request(mapId: string, accessToken: string, httpBase: string): Promise<MapBundle> {
    const answer = await this.fetch(httpBase + apiPath`/api/v1/maps/${mapId}`, {
      method: "GET",
      headers: bearerHeaders(accessToken),
    });
    const body = await readJsonBody(answer);
    if (!answer.ok) throw gameApiErrorFromBody(body, answer.status, "拉取地图 " + mapId + " 失败");
    return MapBundle.parse(body);
  }
}

export const mapBundleCache = new MapBundleCache();
