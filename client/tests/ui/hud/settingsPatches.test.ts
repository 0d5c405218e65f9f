import { describe, expect, it } from "vitest";
import { type ChatTab, defaultClientSettings } from "../../../src/contract";
import { applyChatSettingsPatch, applyQolPrefsPatch, touchesChatDnd } from "../../../src/ui/hud";

const tabs = (count: number): ChatTab[] =>
  Array.from({ length: count }, (_, index) => ({ id: `custom-${index}`, name: `页${index}`, channels: ["global"] }));

describe("settings changes from the HUD", () => {
  it("refuses a chat change the settings record cannot hold, so later saves still store", () => {
    const settings = defaultClientSettings();
    expect(applyChatSettingsPatch(settings, { customTabs: tabs(9) })).toEqual({ ok: false });
    expect(applyChatSettingsPatch(settings, { chatOpacity: 2 })).toEqual({ ok: false });
    const eight = applyChatSettingsPatch(settings, { customTabs: tabs(8) });
    expect(eight.ok && eight.settings.chat.customTabs).toHaveLength(8);
  });

  it("writes quick preferences back, with the text speed following fast text", () => {
    const on = applyQolPrefsPatch(defaultClientSettings(), { fastTextSkipJoyDialogue: true, virtualTouchControlsMode: "off" });
    expect(on.ok && [on.settings.gameplay.textSpeed, on.settings.mobile.showOnScreenControls]).toEqual(["fast", "off"]);
    const off = on.ok ? applyQolPrefsPatch(on.settings, { fastTextSkipJoyDialogue: false }) : on;
    expect(off.ok && off.settings.gameplay.textSpeed).toBe("normal");
    const untouched = applyQolPrefsPatch(defaultClientSettings(), { showEncounterRateCard: true });
    expect(untouched.ok && untouched.settings.gameplay.textSpeed).toBe("normal");
  });

  it("names do-not-disturb changes", () => {
    expect(touchesChatDnd({ dndEnabled: true })).toBe(true);
    expect(touchesChatDnd({ dndAutoReply: "忙" })).toBe(true);
    expect(touchesChatDnd({ customTabs: [] })).toBe(false);
  });
});
