import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { defaultClientSettings, defaultDndAutoReply } from "../../../src/contract";
import { keybindingsStorageKey, settingsStorageKey } from "../../../src/storage";
import { characterNamed, fakeGameServer, snapshotFor } from "../shell/fakeShellServices";
import { click, renderShellOnLobby, settle, signIn } from "../shell/renderShell";

beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  document.documentElement.style.fontSize = "";
});

async function enterWorldWithDndOn() {
  const settings = defaultClientSettings();
  localStorage.setItem(
    settingsStorageKey,
    JSON.stringify({ ...settings, chat: { ...settings.chat, dndEnabled: true, dndAutoReply: "忙" } }),
  );
  const server = fakeGameServer();
  const who = characterNamed("小赤", 1, "00000000-0000-4000-8000-000000000001");
  server.characters = [who];
  await renderShellOnLobby(server);
  await signIn(server);
  click("进入关都大世界");
  await settle();
  act(() => server.callbacks().onSnapshotChange(snapshotFor(who)));
  return server.sessions[0]!;
}

describe("the settings window in the shell", () => {
  it("clearing the local caches with do-not-disturb on also turns it off on the server", async () => {
    const session = await enterWorldWithDndOn();
    expect(session.setChatDnd).toHaveBeenLastCalledWith(true, "忙");
    // The header and the world toolbar both offer it.
    fireEvent.click(screen.getAllByRole("button", { name: "设置" })[0]!);
    const window = screen.getByRole("dialog", { name: "设置（quillet 同构 10 页签）" });
    fireEvent.click(within(window).getByRole("button", { name: "其他" }));
    fireEvent.click(within(window).getByRole("button", { name: "清除本机设置与键位缓存" }));
    expect(session.setChatDnd).toHaveBeenLastCalledWith(false, defaultDndAutoReply);
    expect(localStorage.getItem(settingsStorageKey)).toBeNull();
    expect(localStorage.getItem(keybindingsStorageKey)).toBeNull();
    fireEvent.click(within(window).getByRole("button", { name: "聊天" }));
    expect(within(window).getByRole("checkbox", { name: /勿扰模式/ })).not.toBeChecked();
  });
});
