import { describe, expect, it, vi } from "vitest";
import type { KeybindAction } from "../../../src/contract";
import type { KeyboardModalId, ModalKeyAction } from "../../../src/input";
import { createKeyboardCallbacks, keyboardModalStack, type KeyboardShellActions } from "../../../src/ui/shell/keyboardRouting";

function fakeShell(layersOpen: number, inWorld = true) {
  let layers = layersOpen;
  const shell = {
    inWorld,
    closeTopLayer: vi.fn(() => {
      if (layers === 0) return false;
      layers -= 1;
      return true;
    }),
    takeScreenshot: vi.fn(),
    toggleHideGui: vi.fn(),
    openSettings: vi.fn(),
    closeSettings: vi.fn(),
    closeHubWindows: vi.fn(),
    closeStarterDialog: vi.fn(),
    toggleWindow: vi.fn(),
    triggerContextAction: vi.fn(),
    triggerHotbarSlot: vi.fn(),
    sendBattleHotbarKey: vi.fn(),
    showInfoToast: vi.fn(),
    setHeldMovement: vi.fn(),
    onCaptureKeyCode: vi.fn(),
    onCaptureCancel: vi.fn(),
  } satisfies KeyboardShellActions;
  return shell;
}

const keyEvent = (code: string) => new KeyboardEvent("keydown", { code });

describe("the close keys", () => {
  it.each<[KeyboardModalId, keyof KeyboardShellActions]>([
    ["settings", "closeSettings"],
    ["rpg_panel", "closeHubWindows"],
    ["dialog", "closeStarterDialog"],
  ])("on %s close the topmost layer first and the window itself only when no layer is left", (modal, fallback) => {
    const shell = fakeShell(1);
    const callbacks = createKeyboardCallbacks(shell);
    callbacks.onModalAction?.(modal, "escape", keyEvent("Escape"));
    expect(shell.closeTopLayer).toHaveBeenCalledTimes(1);
    expect(shell[fallback]).not.toHaveBeenCalled();
    callbacks.onModalAction?.(modal, "key_b", keyEvent("KeyX"));
    expect(shell[fallback]).toHaveBeenCalledTimes(1);
  });

  it("on the overworld Escape closes an open layer instead of opening the game menu", () => {
    const shell = fakeShell(1);
    const callbacks = createKeyboardCallbacks(shell);
    callbacks.onOverworldAction?.("open_gamemenu", keyEvent("Escape"));
    expect(shell.openSettings).not.toHaveBeenCalled();
    callbacks.onOverworldAction?.("open_gamemenu", keyEvent("Escape"));
    expect(shell.openSettings).toHaveBeenCalledTimes(1);
  });
});

describe("window keys", () => {
  const windowKeys: KeybindAction[] = ["open_bag", "open_codex", "open_trainer", "open_friendlist", "open_guild"];

  it.each(windowKeys)("%s flips its window from the overworld and from the open panel", (action) => {
    const shell = fakeShell(0);
    const callbacks = createKeyboardCallbacks(shell);
    callbacks.onOverworldAction?.(action, keyEvent("KeyB"));
    callbacks.onModalAction?.("rpg_panel", action as ModalKeyAction, keyEvent("KeyB"));
    expect(shell.toggleWindow.mock.calls).toEqual([[action], [action]]);
  });

  it("do nothing outside the world", () => {
    const shell = fakeShell(0, false);
    createKeyboardCallbacks(shell).onOverworldAction?.("open_bag", keyEvent("KeyB"));
    expect(shell.toggleWindow).not.toHaveBeenCalled();
  });
});

describe("other actions", () => {
  it("hotbar digits trigger the general slot in the world and the battle slot in a battle", () => {
    const shell = fakeShell(0);
    const callbacks = createKeyboardCallbacks(shell);
    callbacks.onOverworldAction?.("hotbar_3", keyEvent("Digit3"));
    callbacks.onModalAction?.("battle", "hotbar_4", keyEvent("Digit4"));
    callbacks.onModalAction?.("settings", "hotbar_5", keyEvent("Digit5"));
    expect(shell.triggerHotbarSlot.mock.calls).toEqual([[3]]);
    expect(shell.sendBattleHotbarKey.mock.calls).toEqual([[4]]);
  });

  it("the deferred panels only say when they open", () => {
    const shell = fakeShell(0);
    const callbacks = createKeyboardCallbacks(shell);
    callbacks.onOverworldAction?.("open_gtl", keyEvent("KeyP"));
    expect(shell.showInfoToast).toHaveBeenCalledWith("「交易行（GTL）」功能将在二期开放。");
  });
});

describe("the keyboard's modal stack", () => {
  it("lists the open windows bottom to top", () => {
    expect(
      keyboardModalStack({ battle: true, hubOpen: true, anyHubWindowOpen: true, starterDialogOpen: true, settingsOpen: true }),
    ).toEqual(["battle", "rpg_panel", "rpg_panel", "dialog", "settings"]);
    expect(
      keyboardModalStack({ battle: false, hubOpen: false, anyHubWindowOpen: true, starterDialogOpen: false, settingsOpen: false }),
    ).toEqual(["rpg_panel"]);
  });
});
