import { cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { builtinStringPack, type CustomStringPack } from "../../../src/contract";
import { chatSettings, customTab, hudProps, renderHud } from "./fixtures";

const pointer = vi.hoisted(() => ({ coarse: false }));
vi.mock("../../../src/media/pointer", () => ({ isCoarsePointerDevice: () => pointer.coarse }));

afterEach(() => {
  cleanup();
  pointer.coarse = false;
});

const button = (name: string | RegExp) => screen.getByRole("button", { name });

describe("quick bar", () => {
  it("labels the toggles and the shiny strip, and asks for each change", () => {
    const view = renderHud({
      shinyCounter: { totalWildEncounters: 40, encountersSinceLastShiny: 7, totalShinyEncounters: 1 },
    });
    expect(screen.getByTestId("shiny-counter-strip")).toHaveTextContent("当前间隔:7|总遭遇: 40|累计闪光:1");
    fireEvent.click(button("刷闪计数器 ON"));
    fireEvent.click(button("极速文本/跳乔伊台词 OFF"));
    fireEvent.click(button("本图野生掉率卡 (2)"));
    expect(vi.mocked(view.props().onUpdateQolPrefs).mock.calls).toEqual([
      [{ showShinyCounterHud: false }],
      [{ fastTextSkipJoyDialogue: true }],
      [{ showEncounterRateCard: true }],
    ]);
    fireEvent.click(button("设置"));
    expect(view.props().onOpenSettings).toHaveBeenCalledTimes(1);
  });

  it("shows zeros before the first counter and no settings button without its callback", () => {
    renderHud({ onOpenSettings: undefined });
    expect(screen.getByTestId("shiny-counter-strip")).toHaveTextContent("当前间隔:0|总遭遇: 0|累计闪光:0");
    expect(screen.queryByRole("button", { name: "设置" })).toBeNull();
  });

  it.each([
    ["auto", "触屏按键: 自动", "always"],
    ["always", "触屏按键: 常显", "off"],
    ["off", "触屏按键: 隐藏", "auto"],
  ] as const)("the touch-control button cycles %s to the next mode", (mode, label, next) => {
    const view = renderHud({ qolPrefs: { ...hudProps().qolPrefs, virtualTouchControlsMode: mode } });
    fireEvent.click(button(label));
    expect(view.props().onUpdateQolPrefs).toHaveBeenCalledWith({ virtualTouchControlsMode: next });
  });
});

describe("encounter card", () => {
  const withCard = { qolPrefs: { ...hudProps().qolPrefs, showEncounterRateCard: true } };

  it("lists the map's merged rows with boxes outside the desktop shell and the pack's names", () => {
    const pack: CustomStringPack = { packName: "p", locale: "zh-Hans", overrides: { species: { "16": "波波改" } } };
    renderHud({ ...withCard, customStringPack: pack });
    const card = screen.getByRole("region", { name: "本图野生掉率卡" });
    expect(within(card).getByText("1号道路 · 权威野生宝可梦掉率分布")).toBeInTheDocument();
    expect(within(card).getByText("草丛基础遇敌率：21")).toBeInTheDocument();
    expect(within(card).getByText("波波改")).toBeInTheDocument();
    expect(within(card).getByText("#16")).toBeInTheDocument();
    expect(card.querySelector("img")).toBeNull();
  });

  it("draws baked sprites only with the desktop shell and a ready cache", () => {
    renderHud({ ...withCard, nativeRuntime: true, cacheReady: true });
    const sprite = screen.getByRole("img", { name: "波波" });
    expect(sprite.getAttribute("src")).toMatch(/sprites\/battle\/16_front\.webp$/);
  });

  it("says a safe area has no wild encounters", () => {
    renderHud({ ...withCard, mapId: "MAP_PEWTER_CITY" });
    expect(screen.getByText("当前城镇/室内安全区无野生宝可梦草丛或水面遭遇。")).toBeInTheDocument();
    expect(button("本图野生掉率卡 (0)")).toBeInTheDocument();
  });
});

describe("string-pack editor", () => {
  const openEditor = () => fireEvent.click(button("字串包 (原版标准)"));
  const text = () => screen.getByRole("textbox", { name: "字串包 JSON" });
  const apply = () => fireEvent.click(button("校验并应用 JSON 字串包"));

  it("starts from the sample pack and mounts it at once, staying open", () => {
    const view = renderHud();
    openEditor();
    expect(screen.getByText("外挂自定义 UTF-8 字串包（仅定制客户端文本显示，不篡改服务端权威数值）")).toBeInTheDocument();
    expect(text()).toHaveValue(JSON.stringify(builtinStringPack, null, 2));
    fireEvent.change(text(), { target: { value: "{}" } });
    fireEvent.click(button("一键挂载极简搬砖包"));
    expect(view.props().onApplyCustomStringPack).toHaveBeenCalledWith(builtinStringPack);
    expect(text()).toHaveValue(JSON.stringify(builtinStringPack, null, 2));
  });

  it.each([
    { input: "{ not json", error: /^校验错误：.+/ },
    { input: JSON.stringify({ packName: "", locale: "zh-Hans", overrides: {} }), error: /^校验错误：.+/ },
    { input: JSON.stringify({ packName: "x", locale: "fr", overrides: {} }), error: /^校验错误：.+/ },
  ])("refuses $input and keeps the applied pack", ({ input, error }) => {
    const view = renderHud();
    openEditor();
    fireEvent.change(text(), { target: { value: input } });
    apply();
    expect(screen.getByRole("alert").textContent).toMatch(error);
    expect(view.props().onApplyCustomStringPack).not.toHaveBeenCalled();
    expect(text()).toHaveValue(input);
  });

  it("applies a valid pack and closes; the unmount button removes it", () => {
    const pack: CustomStringPack = { packName: "<img src=x onerror=alert(1)>", locale: "zh-Hans", overrides: {} };
    const view = renderHud();
    openEditor();
    fireEvent.change(text(), { target: { value: JSON.stringify(pack) } });
    apply();
    expect(view.props().onApplyCustomStringPack).toHaveBeenCalledWith(pack);
    expect(screen.queryByRole("textbox", { name: "字串包 JSON" })).toBeNull();

    view.update({ customStringPack: pack });
    fireEvent.click(button(`字串包 (${pack.packName})`));
    fireEvent.click(button("卸载恢复默认"));
    expect(view.props().onApplyCustomStringPack).toHaveBeenLastCalledWith(undefined);
    expect(screen.queryByRole("textbox", { name: "字串包 JSON" })).toBeNull();
  });

  it("opens on a new external request but not for the one held at creation", () => {
    const view = renderHud({ stringPackModalOpenExternalSeq: 3 });
    expect(screen.queryByRole("textbox", { name: "字串包 JSON" })).toBeNull();
    view.update({ stringPackModalOpenExternalSeq: 4 });
    expect(text()).toBeInTheDocument();
  });
});

describe("touch controls", () => {
  it("stay hidden in automatic mode without a coarse pointer", () => {
    renderHud({ qolPrefs: { ...hudProps().qolPrefs, virtualTouchControlsMode: "auto" } });
    expect(screen.queryByTestId("touch-controls")).toBeNull();
  });

  it("press and release directions, and drive run and A", () => {
    pointer.coarse = true;
    const view = renderHud({
      qolPrefs: { ...hudProps().qolPrefs, virtualTouchControlsMode: "auto" },
      virtualRunHeld: true,
      allowRunningOnMap: false,
    });
    const up = button("向上移动");
    const moves = vi.mocked(view.props().onVirtualDirectionChange);
    fireEvent.pointerDown(up);
    fireEvent.pointerUp(up);
    fireEvent.pointerDown(button("向左移动"));
    fireEvent.pointerCancel(button("向左移动"));
    fireEvent.pointerDown(button("向下移动"));
    fireEvent.pointerLeave(button("向下移动"));
    expect(moves.mock.calls).toEqual([["up"], [null], ["left"], [null], ["down"], [null]]);
    const b = button(/^B/);
    expect(b).toHaveTextContent("B跑步ON");
    expect(b.className).not.toContain("emerald");
    fireEvent.click(b);
    fireEvent.click(button(/^A/));
    expect(view.props().onToggleVirtualRun).toHaveBeenCalledTimes(1);
    expect(view.props().onTriggerVirtualActionA).toHaveBeenCalledTimes(1);
    expect(screen.getByText("D-PAD")).toHaveClass("dpad-center");
  });
});

describe("opacity", () => {
  it("draws the HUD at its opacity and the chat at the chat opacity", () => {
    renderHud({ hudOpacity: 0.6, chatSettings: chatSettings({ chatOpacity: 0.5, customTabs: [customTab("c", "x", ["global"])] }) });
    expect(screen.getByTestId("world-hud")).toHaveStyle({ opacity: "0.6" });
    expect(screen.getByRole("region", { name: "聊天" })).toHaveStyle({ opacity: "0.5" });
  });
});
