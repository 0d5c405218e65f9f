import type { ContractIssue } from "../../src/contract";

/** An answer a test puts in place of the stand-in's own. */
export interface ScriptedReply {
  /** Default 200. */
  readonly status?: number;
  /** Sent as JSON. */
  readonly json?: unknown;
  /** Sent as text/plain (wins over `json`). */
  readonly text?: string;
  /** Waits this long before answering. */
  readonly delayMs?: number;
  /** Closes the connection without answering, as a network failure would. */
  readonly drop?: boolean;
}

/** One request as the stand-in received it. */
export interface LoggedRequest {
  readonly seq: number;
  /** The route's id (the client call's name), or null when no route matched (and for preflights). */
  readonly route: string | null;
  readonly method: string;
  /** Path and query exactly as received, still percent-encoded. */
  readonly url: string;
  /** Header names in lower case. */
  readonly headers: Readonly<Record<string, string>>;
  readonly rawBody: string;
  /** The body parsed as JSON; undefined when empty or not JSON. */
  readonly body: unknown;
  /** Issues of the route's request record; null when the body passed or the route takes none. */
  readonly issues: readonly ContractIssue[] | null;
}

export interface RequestFilter {
  readonly route?: string;
  readonly method?: string;
}

type MutableLogged = { -readonly [K in keyof LoggedRequest]: LoggedRequest[K] };

/** Any route; scripts and faults for a named route are used before those for all routes. */
export const anyRoute = "*";
const maxLoggedRequests = 10_000;

/**
 * The test side of the stand-in: script answers, inject delays and network
 * failures, read what arrived.
 */
export class StandinControl {
  private readonly knownRoutes: ReadonlySet<string>;
  private readonly scripts = new Map<string, ScriptedReply[]>();
  private readonly delays = new Map<string, number>();
  private readonly failures = new Map<string, number>();
  private readonly log: MutableLogged[] = [];
  private nextSeq = 1;

  constructor(routeIds: Iterable<string>) {
    this.knownRoutes = new Set(routeIds);
  }

  /** Answers the next request of `route` with `reply` instead of handling it. Replies queue up in order. */
  scriptNext(route: string, reply: ScriptedReply): void {
    this.checkRoute(route);
    const queue = this.scripts.get(route) ?? [];
    queue.push(reply);
    this.scripts.set(route, queue);
  }

  /** Delays every request of `route` by `ms` until `reset`; 0 removes the delay. */
  injectDelay(route: string, ms: number): void {
    this.checkRoute(route);
    if (ms > 0) this.delays.set(route, ms);
    else this.delays.delete(route);
  }

  /** Closes the connection of the next `times` requests of `route` without an answer. */
  injectNetworkFailure(route: string, times = 1): void {
    this.checkRoute(route);
    this.failures.set(route, (this.failures.get(route) ?? 0) + times);
  }

  /** The ids of the stand-in's routes: the names of the client calls. */
  routeIds(): string[] {
    return [...this.knownRoutes];
  }

  requests(filter: RequestFilter = {}): readonly LoggedRequest[] {
    return this.log.filter(
      (entry) =>
        (filter.route === undefined || entry.route === filter.route) &&
        (filter.method === undefined || entry.method === filter.method.toUpperCase()),
    );
  }

  /** The last request of a route; throws when there is none. */
  lastRequest(route: string): LoggedRequest {
    const entries = this.requests({ route });
    const last = entries[entries.length - 1];
    if (last === undefined) throw new Error(`no request of ${route} arrived`);
    return last;
  }

  clearLog(): void {
    this.log.length = 0;
  }

  /** Forgets scripts, delays, failures and the log. */
  reset(): void {
    this.scripts.clear();
    this.delays.clear();
    this.failures.clear();
    this.clearLog();
  }

  // ---- used by the server ----

  record(entry: Omit<LoggedRequest, "seq">): MutableLogged {
    const logged: MutableLogged = { ...entry, seq: this.nextSeq++ };
    this.log.push(logged);
    if (this.log.length > maxLoggedRequests) this.log.shift();
    return logged;
  }

  takeReply(route: string): ScriptedReply | undefined {
    return this.scripts.get(route)?.shift() ?? this.scripts.get(anyRoute)?.shift();
  }

  delayFor(route: string): number {
    return this.delays.get(route) ?? this.delays.get(anyRoute) ?? 0;
  }

  takeNetworkFailure(route: string): boolean {
    for (const key of [route, anyRoute]) {
      const left = this.failures.get(key) ?? 0;
      if (left > 0) {
        this.failures.set(key, left - 1);
        return true;
      }
    }
    return false;
  }

  private checkRoute(route: string): void {
    if (route !== anyRoute && !this.knownRoutes.has(route)) throw new Error(`the stand-in has no route ${route}`);
  }
}
