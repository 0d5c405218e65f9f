import { afterEach, describe, expect, it } from "vitest";
import {
  clearServerEndpointOverride,
  defaultServerEndpoint,
  type EndpointStorage,
  loadServerEndpointOverride,
  resolveServerEndpoint,
  saveServerEndpointOverride,
  serverEndpointOverrideKey,
} from "../../src/net";

class MemoryStorage implements EndpointStorage {
  readonly items = new Map<string, string>();
  getItem(key: string): string | null {
    return this.items.get(key) ?? null;
  }
  setItem(key: string, value: string): void {
    this.items.set(key, value);
  }
  removeItem(key: string): void {
    this.items.delete(key);
  }
}

const brokenStorage: EndpointStorage = {
  getItem: () => {
    throw new Error("storage disabled");
  },
  setItem: () => {
    throw new Error("storage disabled");
  },
  removeItem: () => {
    throw new Error("storage disabled");
  },
};

const loopback = { httpBaseUrl: "http://127.0.0.1:34001", wsBaseUrl: "ws://127.0.0.1:34001" };

describe("defaultServerEndpoint", () => {
  it.each([
    [{}, loopback],
    [{ GAME_SERVER_HTTP_URL: "  ", GAME_SERVER_WS_URL: "" }, loopback],
    [
      { GAME_SERVER_HTTP_URL: "https://game.example.com/api/" },
      { httpBaseUrl: "https://game.example.com/api", wsBaseUrl: "wss://game.example.com/api" },
    ],
    [
      { GAME_SERVER_HTTP_URL: "http://10.0.0.5:34001", GAME_SERVER_WS_URL: " wss://rt.example.com/ " },
      { httpBaseUrl: "http://10.0.0.5:34001", wsBaseUrl: "wss://rt.example.com" },
    ],
    // Without an HTTP setting the WebSocket setting still applies; the HTTP base falls back.
    [{ GAME_SERVER_WS_URL: "wss://rt.example.com" }, { httpBaseUrl: loopback.httpBaseUrl, wsBaseUrl: "wss://rt.example.com" }],
  ])("answers %j as %j", (settings, expected) => {
    expect(defaultServerEndpoint(settings)).toEqual(expected);
  });
});

describe("the stored override", () => {
  afterEach(() => window.localStorage.clear());

  it("stores the normalised pair and applies it to the next resolution", () => {
    const storage = new MemoryStorage();
    const saved = saveServerEndpointOverride("https://game.example.com:443/play/", "", storage);
    expect(saved).toEqual({ httpBaseUrl: "https://game.example.com/play", wsBaseUrl: "wss://game.example.com/play" });
    expect(JSON.parse(storage.items.get(serverEndpointOverrideKey) ?? "null")).toEqual(saved);
    expect(resolveServerEndpoint(undefined, storage)).toEqual(saved);
    clearServerEndpointOverride(storage);
    expect(storage.items.size).toBe(0);
    expect(resolveServerEndpoint(undefined, storage)).toEqual(loopback);
  });

  it("refuses an invalid URL and keeps the previous override", () => {
    const storage = new MemoryStorage();
    saveServerEndpointOverride("http://10.0.0.5:34001", "", storage);
    const before = storage.items.get(serverEndpointOverrideKey);
    expect(() => saveServerEndpointOverride("https://a.example/?x=1", "", storage)).toThrow(
      "服务器 HTTP 地址不可包含查询参数或 # 锚点",
    );
    expect(storage.items.get(serverEndpointOverrideKey)).toBe(before);
  });

  it.each([
    ["not json", "{"],
    ["a stored URL that no longer validates", JSON.stringify({ httpBaseUrl: "https://u:p@a.example" })],
    ["a non-text HTTP URL", JSON.stringify({ httpBaseUrl: 42 })],
    ["null", "null"],
  ])("ignores %s but keeps it stored until cleared", (_, stored) => {
    const storage = new MemoryStorage();
    storage.setItem(serverEndpointOverrideKey, stored);
    expect(loadServerEndpointOverride(storage)).toBeUndefined();
    expect(resolveServerEndpoint(undefined, storage)).toEqual(loopback);
    expect(storage.getItem(serverEndpointOverrideKey)).toBe(stored);
  });

  it("re-normalises what it loads and derives a missing WebSocket base", () => {
    const storage = new MemoryStorage();
    storage.setItem(serverEndpointOverrideKey, JSON.stringify({ httpBaseUrl: "HTTPS://A.example:443/x/", wsBaseUrl: 7 }));
    expect(loadServerEndpointOverride(storage)).toEqual({ httpBaseUrl: "https://a.example/x", wsBaseUrl: "wss://a.example/x" });
  });

  it("is ignored when build settings are passed explicitly", () => {
    const storage = new MemoryStorage();
    saveServerEndpointOverride("http://10.0.0.5:34001", "", storage);
    expect(resolveServerEndpoint({ GAME_SERVER_HTTP_URL: "https://b.example" }, storage)).toEqual({
      httpBaseUrl: "https://b.example",
      wsBaseUrl: "wss://b.example",
    });
  });

  it("uses the page's local storage by default", () => {
    saveServerEndpointOverride("http://10.0.0.9:34001", "ws://10.0.0.9:34002");
    expect(window.localStorage.getItem(serverEndpointOverrideKey)).not.toBeNull();
    expect(resolveServerEndpoint()).toEqual({ httpBaseUrl: "http://10.0.0.9:34001", wsBaseUrl: "ws://10.0.0.9:34002" });
    clearServerEndpointOverride();
    expect(resolveServerEndpoint()).toEqual(defaultServerEndpoint());
  });

  it("without a storage, loads nothing and saves without storing", () => {
    expect(loadServerEndpointOverride(null)).toBeUndefined();
    expect(saveServerEndpointOverride("https://a.example/", "", null)).toEqual({
      httpBaseUrl: "https://a.example",
      wsBaseUrl: "wss://a.example",
    });
    expect(() => clearServerEndpointOverride(null)).not.toThrow();
  });

  it("treats an unreadable storage as holding no override", () => {
    expect(loadServerEndpointOverride(brokenStorage)).toBeUndefined();
    expect(resolveServerEndpoint(undefined, brokenStorage)).toEqual(loopback);
    expect(() => clearServerEndpointOverride(brokenStorage)).not.toThrow();
  });
});
