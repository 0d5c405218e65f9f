import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { StrictMode, useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  type ClientSettings,
  defaultClientSettings,
  type KeybindingConfig,
  keybindingPreset,
  SettingsPage,
  type SocialPreferences,
} from "../../../src/contract";
import { audioManager } from "../../../src/media";
import { createModalLayerStack, ModalLayerProvider } from "../../../src/ui/common";
import { type CapturedKeyEvent, SettingsModal, type SettingsModalProps } from "../../../src/ui/settings";

interface ShellApi {
  setOpen(open: boolean): void;
  setSettings(edit: (settings: ClientSettings) => ClientSettings): void;
  capture(code: string): void;
  cancelCapture(): void;
  settings(): ClientSettings;
  keybindings(): KeybindingConfig;
}

/** Stands in for the client shell: holds the applied records and feeds the window as the shell does. */
function renderWindow(extra: Partial<SettingsModalProps> = {}) {
  const calls = {
    apply: vi.fn<(settings: ClientSettings, keybindings: KeybindingConfig) => void>(),
    preview: vi.fn(),
    openEditor: vi.fn(),
    reset: vi.fn(),
    capturing: vi.fn<(on: boolean) => void>(),
    close: vi.fn(),
  };
  const api = {} as ShellApi;
  function Shell() {
    const [open, setOpen] = useState(true);
    const [settings, setSettings] = useState(defaultClientSettings);
    const [keybindings, setKeybindings] = useState(() => keybindingPreset("quillet_classic"));
    const [captured, setCaptured] = useState<CapturedKeyEvent | null>(null);
    const [cancelSeq, setCancelSeq] = useState(0);
    Object.assign(api, {
      setOpen,
      setSettings,
      capture: (code: string) => setCaptured((last) => ({ seq: (last?.seq ?? 0) + 1, code })),
      cancelCapture: () => setCancelSeq((seq) => seq + 1),
      settings: () => settings,
      keybindings: () => keybindings,
    });
    return (
      <SettingsModal
        open={open}
        settings={settings}
        keybindings={keybindings}
        nativeRuntime={false}
        cacheReady={false}
        serverHttpUrl="http://127.0.0.1:2567"
        captureCancelSeq={cancelSeq}
        capturedKeyEvent={captured}
        onApplySettings={(nextSettings, nextKeybindings) => {
          calls.apply(nextSettings, nextKeybindings);
          setSettings(nextSettings);
          setKeybindings(nextKeybindings);
        }}
        onPreviewAudioSettings={calls.preview}
        onOpenStringPackEditor={calls.openEditor}
        onResetAllLocalCaches={() => {
          calls.reset();
          setSettings(defaultClientSettings());
          setKeybindings(keybindingPreset("quillet_classic"));
        }}
        onCapturingKeybindChange={calls.capturing}
        onClose={() => {
          calls.close();
          setOpen(false);
        }}
        {...extra}
      />
    );
  }
  // The page renders in strict mode, which runs effects twice on mount.
  render(
    <StrictMode>
      <Shell />
    </StrictMode>,
  );
  return { calls, api };
}

const cue = () => vi.mocked(audioManager.playUiCue);
const button = (name: string) => screen.getByRole("button", { name });
const goTo = (label: string) => fireEvent.click(within(screen.getByRole("navigation", { name: "设置分类页签" })).getByRole("button", { name: label }));
const save = () => fireEvent.click(button("保存并应用 (Save)"));
/** One second at a time: the countdown arms its next second after each re-render. */
const tick = (seconds: number) => {
  for (let second = 0; second < seconds; second += 1) act(() => vi.advanceTimersByTime(1_000));
};
const keyRow = (actionId: string) => within(screen.getByTestId("keybind-row-" + actionId));

beforeEach(() => {
  vi.spyOn(audioManager, "playUiCue").mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("SettingsModal layout", () => {
  it("shows the title, the ten pages in order and the current page's heading", () => {
    renderWindow();
    expect(screen.getByRole("dialog", { name: "设置（quillet 同构 10 页签）" })).toBeInTheDocument();
    const nav = within(screen.getByRole("navigation", { name: "设置分类页签" }));
    expect(nav.getAllByRole("button").map((entry) => entry.textContent?.replace("二期", ""))).toEqual(
      SettingsPage.map((entry) => entry.labelZh),
    );
    expect(nav.getByRole("button", { name: "影像" })).toHaveAttribute("aria-current", "page");
    expect(screen.getByText("词条 #1201 · 实时项即刻预览，影像模式改动触发 15 秒安全回滚确认")).toBeInTheDocument();
    goTo("联动");
    expect(screen.getByRole("heading", { name: "联动" })).toBeInTheDocument();
    expect(screen.getByText("游戏手柄原生映射支持（词条 #1349）")).toBeInTheDocument();
    expect(screen.getAllByText("未开放")).toHaveLength(2);
  });

  it("renders nothing while closed and keeps the page across openings", () => {
    const { api } = renderWindow();
    goTo("聊天");
    act(() => api.setOpen(false));
    expect(screen.queryByRole("dialog")).toBeNull();
    act(() => api.setOpen(true));
    expect(screen.getByRole("heading", { name: "聊天" })).toBeInTheDocument();
  });

  it("registers as a layer of the shell's stack while open", () => {
    const stack = createModalLayerStack();
    const close = vi.fn();
    const props = {
      settings: defaultClientSettings(),
      keybindings: keybindingPreset("quillet_classic"),
      nativeRuntime: false,
      cacheReady: true,
      serverHttpUrl: "http://127.0.0.1:2567",
      captureCancelSeq: 0,
      onApplySettings: vi.fn(),
      onPreviewAudioSettings: vi.fn(),
      onOpenStringPackEditor: vi.fn(),
      onResetAllLocalCaches: vi.fn(),
      onCapturingKeybindChange: vi.fn(),
      onClose: close,
    };
    const { rerender } = render(
      <ModalLayerProvider stack={stack}>
        <SettingsModal open={false} {...props} />
      </ModalLayerProvider>,
    );
    expect(stack.size).toBe(0);
    rerender(
      <ModalLayerProvider stack={stack}>
        <SettingsModal open {...props} />
      </ModalLayerProvider>,
    );
    expect(stack.size).toBe(1);
    act(() => void stack.closeTop());
    expect(close).toHaveBeenCalledTimes(1);
  });

  it("adds the compact class when asked", () => {
    renderWindow({ forceCompactMobileLayout: true, initialTab: "sound" });
    expect(screen.getByRole("dialog")).toHaveClass("settings-modal-card", "settings-modal-compact");
    expect(screen.getByRole("heading", { name: "声音" })).toBeInTheDocument();
  });
});

describe("SettingsModal drafts and save", () => {
  it.each<[string, () => void]>([
    ["取消", () => fireEvent.click(button("取消 (Cancel)"))],
    ["the header's close button", () => fireEvent.click(button("关闭设置面板"))],
    ["Escape", () => fireEvent.keyDown(window, { key: "Escape", code: "Escape" })],
    ["a click on the backdrop", () => fireEvent.mouseDown(screen.getByRole("dialog").parentElement!)],
  ])("previews the volume, and closing by %s hands back the applied sound without applying", (_name, closeWindow) => {
    const { calls } = renderWindow({ initialTab: "sound" });
    fireEvent.change(screen.getByRole("slider", { name: /主音量/ }), { target: { value: "20" } });
    expect(calls.preview).toHaveBeenLastCalledWith(expect.objectContaining({ masterVolume: 0.2 }));
    expect(screen.getByText("20%")).toBeInTheDocument();
    closeWindow();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(calls.apply).not.toHaveBeenCalled();
    expect(calls.preview).toHaveBeenLastCalledWith(defaultClientSettings().sound);
  });

  it("keeps drafts across pages and saves sound and keywords without the countdown", () => {
    const { calls } = renderWindow({ initialTab: "sound" });
    fireEvent.change(screen.getByRole("slider", { name: /主音量/ }), { target: { value: "40" } });
    goTo("聊天");
    fireEvent.change(screen.getByPlaceholderText("如：闪光, 尼比道馆, 皮卡丘"), { target: { value: "闪光，皮卡丘,\n" } });
    goTo("声音");
    expect(screen.getByText("40%")).toBeInTheDocument();
    save();
    expect(calls.apply).toHaveBeenCalledTimes(1);
    const [applied] = calls.apply.mock.calls[0]!;
    expect(applied.sound.masterVolume).toBe(0.4);
    expect(applied.chat.wordPingKeywords).toEqual(["闪光", "皮卡丘"]);
    expect(cue()).toHaveBeenCalledWith("confirm");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });

  it("links text speed and the fast-text skip both ways", () => {
    renderWindow({ initialTab: "gameplay" });
    const speed = screen.getByRole("combobox", { name: "文本速度" }) as HTMLSelectElement;
    const skip = screen.getByRole("checkbox", { name: /极速跳过乔伊护士/ });
    fireEvent.change(speed, { target: { value: "1" } });
    expect(skip).toBeChecked();
    fireEvent.click(skip);
    expect(speed.selectedOptions[0]?.textContent).toBe("标准");
  });

  it("refuses a record its check refuses: error shown, error cue, nothing applied, window open", () => {
    const { calls } = renderWindow({ initialTab: "chat" });
    fireEvent.change(screen.getByRole("textbox", { name: "勿扰自动回复文案" }), { target: { value: "忙".repeat(121) } });
    save();
    expect(calls.apply).not.toHaveBeenCalled();
    expect(screen.getByRole("alert")).toHaveTextContent("chat.dndAutoReply");
    expect(cue()).toHaveBeenCalledWith("error");
    expect(screen.getByRole("dialog")).toBeInTheDocument();
  });

  it("with an unbound required action shows its message on the control page and applies nothing", () => {
    const { calls } = renderWindow({ initialTab: "control" });
    fireEvent.click(button("清除 向上移动 绑定"));
    goTo("声音");
    save();
    expect(calls.apply).not.toHaveBeenCalled();
    expect(screen.getByRole("heading", { name: "控制" })).toBeInTheDocument();
    expect(screen.getByRole("alert")).toHaveTextContent('无法保存设置, "向上移动"键未绑定.');
    expect(cue()).toHaveBeenCalledWith("error");
  });

  it("restores default drafts, previewing the default sound; cancelling afterwards applies nothing", () => {
    const { calls, api } = renderWindow({ initialTab: "sound" });
    act(() => api.setSettings((s) => ({ ...s, sound: { ...s.sound, masterVolume: 0.3 } })));
    fireEvent.click(button("恢复默认"));
    expect(calls.preview).toHaveBeenLastCalledWith(defaultClientSettings().sound);
    expect(screen.getByRole("status")).toHaveTextContent("已恢复全部默认草稿，点击「保存并应用」写入生效。");
    fireEvent.click(button("取消 (Cancel)"));
    expect(calls.apply).not.toHaveBeenCalled();
    expect(calls.preview).toHaveBeenLastCalledWith(expect.objectContaining({ masterVolume: 0.3 }));
  });

  it("reloads the drafts when the applied records change while open, keeping the notice", () => {
    const { api } = renderWindow({ initialTab: "control" });
    fireEvent.click(screen.getByRole("button", { name: /WASD 现代预设/ }));
    expect(screen.getByRole("status")).toHaveTextContent("已切换为「WASD 现代预设」（点击保存生效）");
    goTo("界面");
    act(() => api.setSettings((s) => ({ ...s, interface: { ...s.interface, hideGui: true } })));
    expect(screen.getByRole("checkbox", { name: /隐藏大世界 HUD/ })).toBeChecked();
    expect(screen.getByRole("status")).toHaveTextContent("WASD 现代预设");
  });

  it("clears the local caches at once with its notice, and opens the string-pack editor after closing", () => {
    const { calls } = renderWindow({ initialTab: "other" });
    expect(screen.getByText("服务端地址：http://127.0.0.1:2567")).toBeInTheDocument();
    fireEvent.click(button("清除本机设置与键位缓存"));
    expect(calls.reset).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("status")).toHaveTextContent("已清空本机设置与键位 localStorage 缓存并重置默认值。");
    fireEvent.click(button("管理字串包"));
    expect(calls.close).toHaveBeenCalledTimes(1);
    expect(calls.openEditor).toHaveBeenCalledTimes(1);
    expect(calls.close.mock.invocationCallOrder[0]!).toBeLessThan(calls.openEditor.mock.invocationCallOrder[0]!);
  });
});

describe("SettingsModal key capture", () => {
  it("binds a captured key once, with the notice and the confirm cue", () => {
    const { api, calls } = renderWindow({ initialTab: "control" });
    fireEvent.click(keyRow("key_x").getByRole("button", { name: "S" }));
    expect(keyRow("key_x").getByRole("button", { name: "按下任意键..." })).toBeInTheDocument();
    expect(calls.capturing).toHaveBeenLastCalledWith(true);
    act(() => api.capture("KeyQ"));
    expect(keyRow("key_x").getByRole("button", { name: "Q" })).toBeInTheDocument();
    expect(screen.getByRole("status")).toHaveTextContent("已将「X 键」绑定为 Q（点击保存生效）");
    expect(calls.capturing).toHaveBeenLastCalledWith(false);
    expect(cue().mock.calls).toEqual([["confirm"]]);
    save();
    expect(calls.apply.mock.calls[0]![1].bindings.key_x).toEqual(["KeyQ"]);
  });

  it("refuses Digit5 for the bag and accepts it for hotbar slot 5 after unbinding it there", () => {
    const { api } = renderWindow({ initialTab: "control" });
    fireEvent.click(keyRow("open_bag").getByRole("button", { name: "B" }));
    act(() => api.capture("Digit5"));
    expect(screen.getByRole("alert")).toHaveTextContent("「背包」属于功能键，不可改绑为数字快捷键 5");
    expect(cue()).toHaveBeenLastCalledWith("error");
    expect(keyRow("open_bag").getByRole("button", { name: "B" })).toBeInTheDocument();
    fireEvent.click(keyRow("hotbar_5").getByRole("button", { name: "+ 副键" }));
    act(() => api.capture("Digit5"));
    expect(screen.getByRole("alert")).toHaveTextContent("已被「快捷键槽 5」占用");
    fireEvent.click(button("清除 快捷键槽 5 绑定"));
    fireEvent.click(keyRow("hotbar_5").getByRole("button", { name: "+ 副键" }));
    act(() => api.capture("Digit5"));
    expect(keyRow("hotbar_5").getByRole("button", { name: "5" })).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("ignores keys while no cap waits and a cancel ends the wait with its notice", () => {
    const { api } = renderWindow({ initialTab: "control" });
    act(() => api.capture("KeyQ"));
    expect(screen.queryByRole("status")).toBeNull();
    fireEvent.click(keyRow("key_y").getByRole("button", { name: "A" }));
    fireEvent.click(keyRow("key_y").getByRole("button", { name: "+ 副键" }));
    expect(keyRow("key_y").getAllByRole("button", { name: "按下任意键..." })).toHaveLength(1);
    act(() => api.cancelCapture());
    expect(screen.getByRole("status")).toHaveTextContent("已取消本次按键捕获。");
    expect(keyRow("key_y").getByRole("button", { name: "+ 副键" })).toBeInTheDocument();
  });

  it("lets Escape cancel the capture rather than close, and closes from a text field otherwise", () => {
    const { api, calls } = renderWindow({ initialTab: "control" });
    fireEvent.click(keyRow("key_y").getByRole("button", { name: "A" }));
    fireEvent.keyDown(window, { key: "Escape", code: "Escape" });
    expect(calls.close).not.toHaveBeenCalled();
    act(() => api.cancelCapture());
    goTo("聊天");
    fireEvent.keyDown(screen.getByRole("textbox", { name: "勿扰自动回复文案" }), { key: "Escape", code: "Escape" });
    expect(calls.close).toHaveBeenCalledTimes(1);
    expect(calls.capturing).toHaveBeenLastCalledWith(false);
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("SettingsModal keep-or-revert countdown", () => {
  function saveScale(api: ShellApi) {
    fireEvent.change(screen.getByRole("combobox", { name: "界面缩放比例" }), { target: { value: "2" } });
    goTo("控制");
    fireEvent.click(keyRow("open_bag").getByRole("button", { name: "B" }));
    act(() => api.capture("KeyK"));
    save();
  }

  it("after the countdown reverts the scale and binding while a change made meanwhile survives", () => {
    vi.useFakeTimers();
    const { api, calls } = renderWindow();
    saveScale(api);
    expect(calls.apply).toHaveBeenCalledTimes(1);
    expect(api.settings().video.uiScale).toBe(1.15);
    const dialog = screen.getByRole("alertdialog", { name: "影像模式已更新，请确认是否保留这些设置" });
    expect(dialog).toHaveTextContent("若画面异常或无响应，将在 15 秒后自动还原至上次可用配置。");
    act(() => api.setSettings((s) => ({ ...s, interface: { ...s.interface, hudOpacity: 0.6 } })));
    tick(14);
    expect(within(dialog).getByRole("button", { name: "保留设置 (1s)" })).toBeInTheDocument();
    tick(1);
    expect(calls.apply).toHaveBeenCalledTimes(2);
    expect(api.settings().video.uiScale).toBe(1);
    expect(api.settings().interface.hudOpacity).toBe(0.6);
    expect(api.keybindings().bindings.open_bag).toEqual(["KeyB"]);
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(screen.getByRole("status")).toHaveTextContent("影像模式已还原至上次可用配置。");
  });

  it("keeps both records with 保留设置 and closes", () => {
    vi.useFakeTimers();
    const { api, calls } = renderWindow();
    saveScale(api);
    tick(12);
    fireEvent.click(button("保留设置 (3s)"));
    expect(screen.queryByRole("dialog")).toBeNull();
    tick(30);
    expect(calls.apply).toHaveBeenCalledTimes(1);
    expect(api.settings().video.uiScale).toBe(1.15);
    expect(api.keybindings().bindings.open_bag).toEqual(["KeyK"]);
  });

  it("reverts once when 立即还原 is pressed twice, and stays open", () => {
    const { api, calls } = renderWindow();
    saveScale(api);
    const revertButton = button("立即还原");
    fireEvent.click(revertButton);
    fireEvent.click(revertButton);
    expect(calls.apply).toHaveBeenCalledTimes(2);
    expect(cue().mock.calls.filter(([kind]) => kind === "cancel")).toHaveLength(1);
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    expect(api.settings().video.uiScale).toBe(1);
  });

  it("keeps counting while the window is closed and reverts at 0", () => {
    vi.useFakeTimers();
    const { api, calls } = renderWindow();
    saveScale(api);
    fireEvent.keyDown(window, { key: "Escape", code: "Escape" });
    expect(screen.queryByRole("alertdialog")).toBeNull();
    tick(5);
    act(() => api.setOpen(true));
    expect(screen.getByRole("button", { name: "保留设置 (10s)" })).toBeInTheDocument();
    act(() => api.setOpen(false));
    tick(10);
    expect(calls.apply).toHaveBeenCalledTimes(2);
    expect(api.settings().video.uiScale).toBe(1);
  });
});

describe("SettingsModal social preferences", () => {
  it("disables the toggles and reads them off without a character", () => {
    renderWindow({ initialTab: "gameplay", onUpdateSocialPreferences: vi.fn() });
    for (const name of ["自动拒绝好友申请", "自动拒绝公会邀请", "自动拒绝 1v1 切磋请求"]) {
      expect(screen.getByRole("checkbox", { name })).toBeDisabled();
      expect(screen.getByRole("checkbox", { name })).not.toBeChecked();
    }
    expect(screen.getByText("进入大世界并选中角色后可修改角色级防打扰策略")).toBeInTheDocument();
  });

  it("sends only the toggled field at once and leaves the draft alone", () => {
    const update = vi.fn();
    const preferences: SocialPreferences = {
      autoRejectFriendRequests: false,
      autoRejectGuildInvites: true,
      autoRejectDuelRequests: false,
    };
    const { calls } = renderWindow({ initialTab: "gameplay", socialPreferences: preferences, onUpdateSocialPreferences: update });
    expect(screen.getByText("切换后立即同步至服务端当前角色记录")).toBeInTheDocument();
    expect(screen.getByRole("checkbox", { name: "自动拒绝公会邀请" })).toBeChecked();
    fireEvent.click(screen.getByRole("checkbox", { name: "自动拒绝 1v1 切磋请求" }));
    expect(update).toHaveBeenCalledWith({ autoRejectDuelRequests: true });
    // The shell owns the preferences: until it answers, the toggle shows what it was given.
    expect(screen.getByRole("checkbox", { name: "自动拒绝 1v1 切磋请求" })).not.toBeChecked();
    expect(calls.apply).not.toHaveBeenCalled();
  });
});
