import { afterEach, describe, expect, it, vi } from "vitest";
import { applyFullscreenPreference, browserFullscreenRefusedNote } from "../../src/media/fullscreen";
import { installFakeShell, removeFakeShell } from "../bridge/fakeShell";

function defineOn(target: object, name: string, value: unknown) {
  Object.defineProperty(target, name, { value, configurable: true, writable: true });
}

function fakeBrowserFullscreen(options: { active: boolean; refuse?: boolean }) {
  const outcome = () => (options.refuse ? Promise.reject(new TypeError("Permissions check failed")) : Promise.resolve());
  const request = vi.fn(outcome);
  const exit = vi.fn(outcome);
  defineOn(document, "fullscreenElement", options.active ? document.documentElement : null);
  defineOn(document.documentElement, "requestFullscreen", request);
  defineOn(document, "exitFullscreen", exit);
  return { request, exit };
}

afterEach(() => {
  removeFakeShell();
  for (const name of ["fullscreenElement", "exitFullscreen"]) Reflect.deleteProperty(document, name);
  Reflect.deleteProperty(document.documentElement, "requestFullscreen");
});

describe("applyFullscreenPreference in the desktop shell", () => {
  it.each([true, false])("sets the window's full screen to %s through the shell", async (wanted) => {
    const shell = installFakeShell();
    const browser = fakeBrowserFullscreen({ active: false });
    await expect(applyFullscreenPreference(wanted)).resolves.toEqual({ ok: true, appliedFullscreen: wanted });
    expect(shell.calls).toEqual([{ op: "setFullscreen", value: wanted }]);
    expect(browser.request).not.toHaveBeenCalled();
  });

  it.each([
    ["an error", new Error("window gone")],
    ["a plain text", "window gone"],
  ])("reports a failing shell with %s", async (_name, failure) => {
    const shell = installFakeShell();
    defineOn(window, "__TESSAREL__", { ...shell.bridge, setFullscreen: () => Promise.reject(failure) });
    await expect(applyFullscreenPreference(true)).resolves.toEqual({
      ok: false,
      appliedFullscreen: false,
      note: "桌面全屏切换失败：window gone",
    });
  });
});

describe("applyFullscreenPreference in a browser", () => {
  it("enters full screen when nothing is full screen yet", async () => {
    const browser = fakeBrowserFullscreen({ active: false });
    await expect(applyFullscreenPreference(true)).resolves.toEqual({ ok: true, appliedFullscreen: true });
    expect(browser.request).toHaveBeenCalledTimes(1);
  });

  it("leaves full screen when something is full screen", async () => {
    const browser = fakeBrowserFullscreen({ active: true });
    await expect(applyFullscreenPreference(false)).resolves.toEqual({ ok: true, appliedFullscreen: false });
    expect(browser.exit).toHaveBeenCalledTimes(1);
  });

  it.each([
    [true, true],
    [false, false],
  ])("makes no call when the state is already %s", async (wanted, active) => {
    const browser = fakeBrowserFullscreen({ active });
    await expect(applyFullscreenPreference(wanted)).resolves.toEqual({ ok: true, appliedFullscreen: wanted });
    expect(browser.request).not.toHaveBeenCalled();
    expect(browser.exit).not.toHaveBeenCalled();
  });

  it.each([
    [true, false],
    [false, true],
  ])("records the preference %s with the sandbox note when the browser refuses", async (wanted, active) => {
    fakeBrowserFullscreen({ active, refuse: true });
    await expect(applyFullscreenPreference(wanted)).resolves.toEqual({
      ok: true,
      appliedFullscreen: wanted,
      note: browserFullscreenRefusedNote,
    });
  });
});
