import { describe, expect, it } from "vitest";
import { readBuildServerSettings } from "../../src/net";

describe("readBuildServerSettings", () => {
  it("answers trimmed values and empty texts for unset settings", () => {
    expect(readBuildServerSettings({ GAME_SERVER_HTTP_URL: " https://game.example.com/ " })).toEqual({
      GAME_SERVER_HTTP_URL: "https://game.example.com/",
      GAME_SERVER_WS_URL: "",
    });
    expect(readBuildServerSettings({})).toEqual({ GAME_SERVER_HTTP_URL: "", GAME_SERVER_WS_URL: "" });
  });

  it.each([
    [{ GAME_SERVER_HTTP_URL: "https://player:secret@game.example.com" }, "GAME_SERVER_HTTP_URL: 服务器 HTTP 地址禁止内嵌明文账号密码"],
    [{ GAME_SERVER_WS_URL: "wss://player@rt.example.com" }, "GAME_SERVER_WS_URL: 服务器 WebSocket 地址禁止内嵌明文账号密码"],
    [{ GAME_SERVER_HTTP_URL: "wss://game.example.com" }, "GAME_SERVER_HTTP_URL: 服务器 HTTP 地址协议必须为 http: / https:"],
    [{ GAME_SERVER_WS_URL: "wss://rt.example.com/?token=1" }, "GAME_SERVER_WS_URL: 服务器 WebSocket 地址不可包含查询参数或 # 锚点"],
  ])("refuses %j", (env, message) => {
    expect(() => readBuildServerSettings(env)).toThrow(message);
  });
});
