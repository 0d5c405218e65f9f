import { act, renderHook } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { ChatTab } from "../../../src/contract";
import { settingsStorageKey } from "../../../src/storage/keys";
import { useShellSettings } from "../../../src/ui/shell/useShellSettings";
import type { WorldSessionCommands } from "../../../src/ui/world/worldViewProps";

const tabs = (count: number): ChatTab[] =>
  Array.from({ length: count }, (_, index) => ({ id: `custom-${index}`, name: `页${index}`, channels: ["global"] }));

function renderSettings() {
  const setChatDnd = vi.fn();
  const session = { setChatDnd } as unknown as WorldSessionCommands;
  return { setChatDnd, ...renderHook(() => useShellSettings({ session, showToast: vi.fn() })) };
}

const storedChat = () => JSON.parse(localStorage.getItem(settingsStorageKey) ?? "{}").chat;

beforeEach(() => localStorage.clear());

describe("settings the HUD changes", () => {
  it("refuses a chat change the record cannot hold, and later changes still save", () => {
    const { result, setChatDnd } = renderSettings();
    act(() => result.current.onUpdateChatSettings({ customTabs: tabs(8) }));
    expect(storedChat().customTabs).toHaveLength(8);

    act(() => result.current.onUpdateChatSettings({ customTabs: tabs(9), dndEnabled: true }));
    expect(result.current.settings.chat.customTabs).toHaveLength(8);
    expect(result.current.settings.chat.dndEnabled).toBe(false);
    expect(setChatDnd).not.toHaveBeenCalled();

    act(() => result.current.onUpdateChatSettings({ dndEnabled: true }));
    expect(storedChat()).toMatchObject({ dndEnabled: true, customTabs: tabs(8) });
    expect(setChatDnd).toHaveBeenCalledWith(true, result.current.settings.chat.dndAutoReply);

    act(() => result.current.onUpdateQolPrefs({ fastTextSkipJoyDialogue: true }));
    expect(JSON.parse(localStorage.getItem(settingsStorageKey) ?? "{}").gameplay.textSpeed).toBe("fast");
  });
});
