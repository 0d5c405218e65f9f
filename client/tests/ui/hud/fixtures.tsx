import { render } from "@testing-library/react";
import { vi } from "vitest";
import {
  type ChatMessage,
  type ChatSettings,
  type ChatTab,
  defaultClientSettings,
  type GmCommandResult,
  qolPrefsFromSettings,
} from "../../../src/contract";
import { WorldHud, type WorldHudProps } from "../../../src/ui/hud";
import type { FeedItem } from "../../../src/ui/shell/feed";

export const localId = "0b6e4c3d-2a19-4f7e-8d5c-3b2a1f0e9d8c";
export const otherId = "9a8b7c6d-5e4f-4a3b-b2c1-d0e9f8a7b6c5";

let nextId = 0;

export function chatItem(overrides: Partial<ChatMessage> = {}): FeedItem {
  nextId += 1;
  const chat: ChatMessage = {
    id: `m${nextId}`,
    channel: "global",
    senderCharacterId: otherId,
    senderName: "小茂",
    senderRole: "player",
    mapId: "MAP_PALLET_TOWN",
    channelId: 1,
    content: `消息 ${nextId}`,
    sentAtEpochMs: new Date(2026, 4, 1, 9, 5).getTime(),
    ...overrides,
  };
  return { key: `chat-${chat.id}`, kind: "chat", chat, timestampMs: chat.sentAtEpochMs };
}

export function gmItem(gm: Partial<GmCommandResult> = {}): FeedItem {
  nextId += 1;
  return {
    key: `gm-${nextId}`,
    kind: "gm_result",
    gm: { ok: true, verb: "//heal", code: "OK", message: "已治疗", ...gm },
    timestampMs: 0,
  };
}

export function customTab(id: string, name: string, channels: ChatTab["channels"]): ChatTab {
  return { id, name, channels };
}

export function chatSettings(overrides: Partial<ChatSettings> = {}): ChatSettings {
  return { ...defaultClientSettings().chat, ...overrides };
}

export function hudProps(overrides: Partial<WorldHudProps> = {}): WorldHudProps {
  const settings = defaultClientSettings();
  return {
    mapId: "MAP_ROUTE1",
    channelId: 1,
    localCharacterId: localId,
    accountRole: "player",
    allowRunningOnMap: true,
    shinyCounter: null,
    nativeRuntime: false,
    cacheReady: false,
    feedItems: [],
    qolPrefs: { ...qolPrefsFromSettings(settings), virtualTouchControlsMode: "off" },
    chatSettings: settings.chat,
    mobileSettings: settings.mobile,
    hudOpacity: 1,
    stringPackModalOpenExternalSeq: 0,
    whisperTargetRequest: null,
    virtualRunHeld: false,
    onUpdateQolPrefs: vi.fn(),
    onUpdateChatSettings: vi.fn(),
    onOpenSettings: vi.fn(),
    onApplyCustomStringPack: vi.fn(),
    onSendChatOrGm: vi.fn(),
    onVirtualDirectionChange: vi.fn(),
    onToggleVirtualRun: vi.fn(),
    onTriggerVirtualActionA: vi.fn(),
    ...overrides,
  };
}

/** Renders the HUD; `update` re-renders it with further changes to the same props. */
export function renderHud(overrides: Partial<WorldHudProps> = {}) {
  let props = hudProps(overrides);
  const view = render(<WorldHud {...props} />);
  const update = (changes: Partial<WorldHudProps>) => {
    props = { ...props, ...changes };
    view.rerender(<WorldHud {...props} />);
  };
  return { ...view, props: () => props, update };
}
