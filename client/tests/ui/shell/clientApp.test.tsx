import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ClientSettings } from "../../../src/contract";
import { defaultClientSettings } from "../../../src/contract";
import { settingsStorageKey } from "../../../src/storage";
import { ClientApp } from "../../../src/ui/shell";
import { battleState } from "../../contract/fixtures";
import { type FakeGameServer, fakeGameServer, snapshotFor } from "./fakeShellServices";
import { click, renderShellInWorld, renderShellOnLobby, settle } from "./renderShell";


beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  document.documentElement.style.fontSize = "";
});

function storeSettings(change: (settings: ClientSettings) => ClientSettings): void {
  localStorage.setItem(settingsStorageKey, JSON.stringify(change(defaultClientSettings())));
}

function press(code: string, target: Window | Element = window): void {
  fireEvent.keyDown(target, { code, key: code === "Escape" ? "Escape" : code });
  fireEvent.keyUp(target, { code, key: code });
}

describe("the page frame", () => {
  it("shows the title with the cache version, the server line and the wizard on the ROM tab", () => {
    render(<ClientApp services={fakeGameServer().services} />);
    expect(screen.getByTestId("app-title")).toHaveTextContent("tessarel · 关都大世界与 5 卡带本地缓存客户端 (Cache v1)");
    expect(screen.getByTestId("header-server-line")).toHaveTextContent(
      /^零内置商业 ROM · 服务端 http:\/\/127\.0\.0\.1:34001 · 已预取地图包 0\/16 张$/,
    );
    expect(screen.getByTestId("rom-import-view")).toBeInTheDocument();
    expect(screen.getByTestId("browser-preview-hint")).toHaveTextContent(/bash scripts\/run-app\.sh 可启用原生 local-asset:\/\//);
  });

  it("sets the root font size from the interface scale", () => {
    storeSettings((settings) => ({ ...settings, video: { ...settings.video, uiScale: 1.15 } }));
    render(<ClientApp services={fakeGameServer().services} />);
    expect(document.documentElement.style.fontSize).toBe("115%");
    cleanup();
    expect(document.documentElement.style.fontSize).toBe("100%");
  });

  it.each([
    ["kanto_classic", "client-theme-kanto"],
    ["high_contrast", "client-theme-high-contrast"],
  ] as const)("puts the class of the %s theme on the main element", (themeTone, className) => {
    storeSettings((settings) => ({ ...settings, interface: { ...settings.interface, themeTone } }));
    render(<ClientApp services={fakeGameServer().services} />);
    expect(screen.getByTestId("client-app")).toHaveClass(className);
  });
});

describe("keys outside the world", () => {
  it("F11 shows the hint to enter the map; the toast stays until closed or replaced", async () => {
    await renderShellOnLobby();
    press("F11");
    expect(screen.getByTestId("shell-toast")).toHaveTextContent("当前界面暂无大世界画布可截图，请先进入关都地图后再按 F11。");
    press("KeyI");
    expect(screen.getByTestId("shell-toast")).toHaveTextContent("「孵蛋器」功能将在二期开放。");
    expect(screen.getAllByTestId("shell-toast")).toHaveLength(1);
    click("关闭");
    expect(screen.queryByTestId("shell-toast")).toBeNull();
  });

  it("the game-menu key opens the settings window and Escape closes it", async () => {
    await renderShellOnLobby();
    press("KeyD");
    expect(screen.getByRole("dialog", { name: /^设置/ })).toBeInTheDocument();
    press("Escape");
    expect(screen.queryByRole("dialog", { name: /^设置/ })).toBeNull();
  });
});

describe("in the world", () => {
  it("shows the world view from the first snapshot and goes back to the refreshed lobby on leaving", async () => {
    const { server, session } = await renderShellInWorld();
    expect(screen.getByTestId("world-view")).toBeInTheDocument();
    expect(screen.queryByTestId("browser-preview-hint")).toBeNull();
    expect(screen.getByTestId("client-app")).toHaveClass("landscape-compact-main");
    const listed = vi.mocked(server.services.listCharacters).mock.calls.length;
    click("存盘返回选角");
    await settle();
    expect(session.logout).toHaveBeenCalledTimes(1);
    expect(screen.getByTestId("account-lobby")).toBeInTheDocument();
    expect(server.services.listCharacters).toHaveBeenCalledTimes(listed + 1);
  });

  it("sends do-not-disturb right after entering when it is stored on", async () => {
    storeSettings((settings) => ({ ...settings, chat: { ...settings.chat, dndEnabled: true, dndAutoReply: "忙" } }));
    const { session } = await renderShellInWorld();
    expect(session.setChatDnd).toHaveBeenCalledWith(true, "忙");
  });

  it("a duplicate-login kick returns to the lobby with its notice and a refreshed list", async () => {
    const { server } = await renderShellInWorld();
    const listed = vi.mocked(server.services.listCharacters).mock.calls.length;
    act(() =>
      server.callbacks().onKickedByDuplicateLogin({
        code: 4001,
        reason: "DUPLICATE_LOGIN_KICKED",
        message: "当前账号已在另一设备登录",
        supersededByEpoch: 3,
      }),
    );
    await settle();
    expect(screen.getByTestId("duplicate-login-notice")).toHaveTextContent(
      "[顶号下线保护 Code 4001] 当前账号已在另一设备登录（新会话纪元 #3）",
    );
    expect(screen.getByTestId("account-lobby")).toBeInTheDocument();
    expect(server.services.listCharacters).toHaveBeenCalledTimes(listed + 1);
    click("知道了");
    expect(screen.queryByTestId("duplicate-login-notice")).toBeNull();
  });

  it("a battle hotbar key sends the slot with the target a click would add, and nothing for a spectator", async () => {
    const { server, session } = await renderShellInWorld();
    const battle = battleState() as Parameters<NonNullable<FakeGameServer["entries"][number]["onBattleStateChange"]>>[0];
    act(() => server.callbacks().onBattleStateChange?.(battle));
    const filled = battle!.battleHotbarSlots![0]!.slotIndex;
    press("Digit" + filled);
    expect(session.sendBattleAction).toHaveBeenCalledWith({ actionType: "hotbar_slot", slotIndex: filled, targetPartySlotIndex: 1 });
    const empty = filled === 9 ? 8 : 9;
    press("Digit" + empty);
    act(() => server.callbacks().onBattleStateChange?.({ ...battle!, role: "spectator" }));
    press("Digit" + filled);
    act(() => server.callbacks().onBattleStateChange?.({ ...battle!, phase: "finished" }));
    press("Digit" + filled);
    expect(session.sendBattleAction).toHaveBeenCalledTimes(1);
  });
});
