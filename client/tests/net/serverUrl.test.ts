import { describe, expect, it } from "vitest";
import {
  deriveWsBaseUrl,
  httpUrlLabel,
  httpUrlSchemes,
  normalizeServerEndpoint,
  validateServerUrl,
  wsUrlLabel,
  wsUrlSchemes,
} from "../../src/net";

const formatError = `${httpUrlLabel}格式无效（示例：http://192.168.1.20:34001 或 https://game.example.com）`;

describe("validateServerUrl", () => {
  it.each([
    ["  https://Game.Example.com:443/api/// ", "https://game.example.com/api"],
    ["http://192.168.1.20:34001", "http://192.168.1.20:34001"],
    ["http://example.com:80/", "http://example.com"],
    ["https://example.com:8443/base/", "https://example.com:8443/base"],
    ["http://[::1]:34001/", "http://[::1]:34001"],
    // An empty query mark is no query.
    ["http://example.com/?", "http://example.com"],
  ])("normalises %j to %j", (input, expected) => {
    expect(validateServerUrl(input, httpUrlSchemes, httpUrlLabel)).toBe(expected);
  });

  it.each([
    ["not a url", formatError],
    ["", formatError],
    ["ftp://example.com", `${httpUrlLabel}协议必须为 http: / https:`],
    ["ws://example.com", `${httpUrlLabel}协议必须为 http: / https:`],
    ["https://player@example.com", `${httpUrlLabel}禁止内嵌明文账号密码`],
    ["https://:secret@example.com", `${httpUrlLabel}禁止内嵌明文账号密码`],
    ["https://example.com/?region=cn", `${httpUrlLabel}不可包含查询参数或 # 锚点`],
    ["https://example.com/#top", `${httpUrlLabel}不可包含查询参数或 # 锚点`],
    // Checks run in order: the scheme is refused before the credentials.
    ["ftp://player:secret@example.com/?q=1", `${httpUrlLabel}协议必须为 http: / https:`],
    ["https://player:secret@example.com/?q=1", `${httpUrlLabel}禁止内嵌明文账号密码`],
  ])("refuses %j with %j", (input, message) => {
    expect(() => validateServerUrl(input, httpUrlSchemes, httpUrlLabel)).toThrow(message);
  });

  it("names the WebSocket schemes in the WebSocket field's message", () => {
    expect(() => validateServerUrl("http://example.com", wsUrlSchemes, wsUrlLabel)).toThrow(
      "服务器 WebSocket 地址协议必须为 ws: / wss:",
    );
  });
});

describe("deriveWsBaseUrl", () => {
  it.each([
    ["https://game.example.com/api/", "wss://game.example.com/api"],
    ["http://127.0.0.1:34001", "ws://127.0.0.1:34001"],
    ["http://example.com:8080/a//?q=1#f", "ws://example.com:8080/a"],
    ["https://example.com:8443", "wss://example.com:8443"],
  ])("derives %j as %j", (input, expected) => {
    expect(deriveWsBaseUrl(input)).toBe(expected);
  });
});

describe("normalizeServerEndpoint", () => {
  it("derives the WebSocket base when its field is empty or blank", () => {
    for (const ws of [undefined, "", "   "]) {
      expect(normalizeServerEndpoint("https://game.example.com:443/play/", ws)).toEqual({
        httpBaseUrl: "https://game.example.com/play",
        wsBaseUrl: "wss://game.example.com/play",
      });
    }
  });

  it("validates a given WebSocket base by its own rules", () => {
    expect(normalizeServerEndpoint("http://a.example", " wss://RT.example/ ")).toEqual({
      httpBaseUrl: "http://a.example",
      wsBaseUrl: "wss://rt.example",
    });
    expect(() => normalizeServerEndpoint("http://a.example", "wss://u:p@rt.example")).toThrow(
      "服务器 WebSocket 地址禁止内嵌明文账号密码",
    );
  });

  it("reports the HTTP field first when both fail", () => {
    expect(() => normalizeServerEndpoint("ftp://a.example", "http://b.example")).toThrow(
      `${httpUrlLabel}协议必须为 http: / https:`,
    );
  });
});
