// The shell with test doubles for the world view and the settings window, so the
// props they get and the callbacks they call can be driven directly.
import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { type ChatMessage, type ClientSettings, defaultClientSettings, keybindingPreset } from "../../../src/contract";
import { customStringPackStorageKey, keybindingsStorageKey, settingsStorageKey } from "../../../src/storage";
import type { SettingsModalProps } from "../../../src/ui/settings";
import type { WorldViewProps } from "../../../src/ui/world";
import { closedWorldWindows } from "../../../src/ui/shell/useWorldHost";
import { chatMessage } from "../../contract/fixtures";
import { snapshotFor } from "./fakeShellServices";
import { click, renderShellInWorld, renderShellOnLobby, settle } from "./renderShell";

const seen = vi.hoisted(() => ({
  world: null as WorldViewProps | null,
  settings: null as SettingsModalProps | null,
}));

vi.mock("../../../src/ui/world/WorldView", async () => {
  const { ModalFrame } = await import("../../../src/ui/common");
  return {
    WorldView(props: WorldViewProps) {
      seen.world = props;
      props.captureHandleRef.current = { capturePngBlob: async () => new Blob(["png"], { type: "image/png" }) };
      return (
        <div data-testid="world-view">
          {props.hubTab !== null && <p>hub:{props.hubTab}</p>}
          {props.windows.pokedexOpen && (
            <ModalFrame label="图鉴" layerKind="world_window" onClose={() => props.onSetWindowOpen("pokedexOpen", false)}>
              pokedex
            </ModalFrame>
          )}
        </div>
      );
    },
  };
});

vi.mock("../../../src/ui/settings/SettingsModal", async () => {
  const { ModalFrame } = await import("../../../src/ui/common");
  return {
    SettingsModal(props: SettingsModalProps) {
      seen.settings = props;
      return props.open ? (
        <ModalFrame label="设置" onClose={props.onClose}>
          settings
        </ModalFrame>
      ) : null;
    },
  };
});

const fullscreen = vi.hoisted(() => ({ note: undefined as string | undefined, ok: true }));
vi.mock("../../../src/media/fullscreen", () => ({
  browserFullscreenRefusedNote: "refused",
  applyFullscreenPreference: vi.fn(async (wanted: boolean) => ({ ok: fullscreen.ok, appliedFullscreen: wanted, note: fullscreen.note })),
}));


beforeEach(() => {
  localStorage.clear();
  seen.world = null;
  seen.settings = null;
});
afterEach(cleanup);

function press(code: string): void {
  fireEvent.keyDown(window, { code, key: code });
  fireEvent.keyUp(window, { code, key: code });
}

function world(): WorldViewProps {
  if (seen.world === null) throw new Error("the world view is not shown");
  return seen.world;
}

function settingsWindow(): SettingsModalProps {
  if (seen.settings === null) throw new Error("the settings window is not mounted");
  return seen.settings;
}

function stored(key: string): unknown {
  return JSON.parse(localStorage.getItem(key) ?? "null");
}

describe("Escape over stacked windows", () => {
  it("closes the settings window first, then the hub together with the window over it", async () => {
    await renderShellInWorld();
    press("KeyB");
    press("KeyN");
    act(() => world().onOpenSettings());
    expect(screen.getByRole("dialog", { name: "设置" })).toBeInTheDocument();
    expect(screen.getByRole("dialog", { name: "图鉴" })).toBeInTheDocument();
    press("Escape");
    expect(screen.queryByRole("dialog", { name: "设置" })).toBeNull();
    expect(screen.getByRole("dialog", { name: "图鉴" })).toBeInTheDocument();
    expect(screen.getByText("hub:bag")).toBeInTheDocument();
    press("Escape");
    expect(screen.queryByRole("dialog", { name: "图鉴" })).toBeNull();
    expect(screen.queryByText("hub:bag")).toBeNull();
  });

  it("the key that opened a window closes it again while the hub is open", async () => {
    await renderShellInWorld();
    press("KeyB");
    expect(screen.getByText("hub:bag")).toBeInTheDocument();
    press("KeyB");
    expect(screen.queryByText("hub:bag")).toBeNull();
    press("KeyN");
    expect(world().windows.pokedexOpen).toBe(true);
    press("KeyN");
    expect(world().windows.pokedexOpen).toBe(false);
  });
});

describe("losing the world", () => {
  it.each(["disconnect", "kick"] as const)("a %s clears the windows, the developer panel, the whisper request and the feed", async (how) => {
    const { server, who } = await renderShellInWorld();
    act(() => server.callbacks().onChatMessage?.(chatMessage() as ChatMessage));
    press("KeyN");
    act(() => {
      world().onSetWindowOpen("devPanelOpen", true);
      world().onStartWhisperPlayer("小青");
    });
    expect(world().feedItems).toHaveLength(1);
    act(() => {
      if (how === "disconnect") server.callbacks().onDisconnected(4002, "gone");
      else server.callbacks().onKickedByDuplicateLogin({ code: 4001, reason: "DUPLICATE_LOGIN_KICKED", message: "顶号", supersededByEpoch: 2 });
    });
    await settle();
    if (how === "disconnect") {
      expect(screen.getByTestId("shell-toast")).toHaveAttribute("data-tone", "warning");
      expect(screen.getByTestId("shell-toast")).toHaveTextContent("Code 4002");
    }
    click("进入关都大世界");
    await settle();
    act(() => server.callbacks().onSnapshotChange(snapshotFor(who)));
    expect(world().windows).toEqual(closedWorldWindows);
    expect(world().feedItems).toEqual([]);
    expect(world().whisperRequest).toBeNull();
  });
});

describe("screenshots and the hidden interface", () => {
  it("F11 in the world saves the canvas and names the file in the toast", async () => {
    const create = vi.fn(() => "blob:shot");
    Object.assign(URL, { createObjectURL: create, revokeObjectURL: vi.fn() });
    const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => undefined);
    try {
      await renderShellInWorld();
      press("F11");
      await settle();
      expect(create).toHaveBeenCalledTimes(1);
      expect(screen.getByTestId("shell-toast")).toHaveTextContent(
        /^已保存大世界画布截图 PNG（tessarel-capture-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.png）。/,
      );
    } finally {
      click.mockRestore();
    }
  });

  it("F12 hides the header and shows the way back, stored in the settings", async () => {
    await renderShellInWorld();
    press("F12");
    expect(screen.getByTestId("shell-toast")).toHaveTextContent("已隐藏大世界 HUD，再按 F12 或点击右上角按钮恢复显示。");
    expect(screen.queryByTestId("app-title")).toBeNull();
    expect((stored(settingsStorageKey) as ClientSettings).interface.hideGui).toBe(true);
    click("HUD 已隐藏（按 F12 或点击恢复）");
    expect(screen.getByTestId("app-title")).toBeInTheDocument();
    expect((stored(settingsStorageKey) as ClientSettings).interface.hideGui).toBe(false);
  });
});

describe("the settings window's callbacks", () => {
  it("gets the applied records and the server address; applying stores both, tells the session and the fullscreen note", async () => {
    const { session } = await renderShellInWorld();
    const props = settingsWindow();
    expect(props.serverHttpUrl).toBe("http://127.0.0.1:34001");
    expect(props.settings).toEqual(defaultClientSettings());
    const next: ClientSettings = {
      ...props.settings,
      video: { ...props.settings.video, fullscreen: true },
      chat: { ...props.settings.chat, dndEnabled: true, dndAutoReply: "稍后" },
    };
    const keys = keybindingPreset("wasd_modern");
    fullscreen.note = "桌面全屏切换失败：no";
    fullscreen.ok = false;
    act(() => props.onApplySettings(next, keys));
    await settle();
    expect(stored(settingsStorageKey)).toEqual(next);
    expect(stored(keybindingsStorageKey)).toEqual(keys);
    expect(session.setChatDnd).toHaveBeenCalledWith(true, "稍后");
    expect(screen.getByTestId("shell-toast")).toHaveAttribute("data-tone", "warning");
    expect(screen.getByTestId("shell-toast")).toHaveTextContent("桌面全屏切换失败：no");
    act(() => settingsWindow().onResetAllLocalCaches());
    expect(localStorage.getItem(settingsStorageKey)).toBeNull();
    expect(settingsWindow().keybindings).toEqual(keybindingPreset("quillet_classic"));
  });

  it("opens the string-pack editor only in the world", async () => {
    await renderShellOnLobby();
    act(() => settingsWindow().onOpenStringPackEditor());
    expect(screen.getByTestId("shell-toast")).toHaveTextContent("请先登录并进入关都大世界地图后再打开字串包编辑器。");
    cleanup();
    await renderShellInWorld();
    act(() => settingsWindow().onOpenStringPackEditor());
    expect(world().stringPackEditorOpenSeq).toBe(1);
  });

  it("hands captured keys and cancels to the window with growing counters", async () => {
    await renderShellOnLobby();
    act(() => settingsWindow().onCapturingKeybindChange(true));
    press("KeyQ");
    expect(settingsWindow().capturedKeyEvent).toEqual({ seq: 1, code: "KeyQ" });
    press("KeyW");
    expect(settingsWindow().capturedKeyEvent).toEqual({ seq: 2, code: "KeyW" });
    fireEvent.keyDown(window, { code: "Escape", key: "Escape" });
    expect(settingsWindow().captureCancelSeq).toBe(1);
  });
});

describe("the HUD's callbacks", () => {
  it("store quick preferences, chat settings and the string pack", async () => {
    const { session } = await renderShellInWorld();
    act(() => world().onUpdateQolPrefs({ fastTextSkipJoyDialogue: true, virtualTouchControlsMode: "always" }));
    let settings = stored(settingsStorageKey) as ClientSettings;
    expect(settings.gameplay).toMatchObject({ fastTextSkipJoyDialogue: true, textSpeed: "fast" });
    expect(settings.mobile.showOnScreenControls).toBe("always");
    act(() => world().onUpdateChatSettings({ showTimestamps: false }));
    expect(session.setChatDnd).not.toHaveBeenCalled();
    act(() => world().onUpdateChatSettings({ dndAutoReply: "勿扰" }));
    expect(session.setChatDnd).toHaveBeenCalledWith(false, "勿扰");
    settings = stored(settingsStorageKey) as ClientSettings;
    expect(settings.chat).toMatchObject({ showTimestamps: false, dndAutoReply: "勿扰" });
    const pack = { packName: "包", locale: "zh-Hans", overrides: { systemMessages: { NURSE_JOY_FAST_HEAL: "满血" } } };
    act(() => world().onApplyCustomStringPack(pack as WorldViewProps["customStringPack"]));
    expect(stored(customStringPackStorageKey)).toMatchObject({ packName: "包" });
    act(() => world().onApplyCustomStringPack(undefined));
    expect(localStorage.getItem(customStringPackStorageKey)).toBeNull();
  });

  it("a nurse heal with fast text shows the string pack's system message", async () => {
    localStorage.setItem(
      settingsStorageKey,
      JSON.stringify({ ...defaultClientSettings(), gameplay: { ...defaultClientSettings().gameplay, fastTextSkipJoyDialogue: true } }),
    );
    localStorage.setItem(
      customStringPackStorageKey,
      JSON.stringify({ packName: "包", locale: "zh-Hans", overrides: { systemMessages: { NURSE_JOY_FAST_HEAL: "⚡ 满血满PP！" } } }),
    );
    const { server } = await renderShellInWorld();
    act(() => server.callbacks().onNurseJoyHealed?.(3));
    expect(screen.getByTestId("shell-toast")).toHaveTextContent("⚡ 满血满PP！");
  });
});
