import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { HotbarSlot, type HotbarSlot as HotbarSlotRecord, keybindingPreset } from "../../../src/contract";
import { createModalLayerStack, ModalLayerProvider } from "../../../src/ui/common";
import { OverworldHotbarStrip, type OverworldHotbarStripProps } from "../../../src/ui/summary";
import { hotbarSlot } from "../../contract/fixtures";

function slot(patch: Partial<Record<keyof HotbarSlotRecord, unknown>>): HotbarSlotRecord {
  return HotbarSlot.parse({ ...hotbarSlot(), ...patch });
}

const potion = slot({ slotIndex: 1, itemId: 17, quantity: 3, category: "medicine" });
const ball = slot({ slotIndex: 4, itemId: 4, quantity: 9, category: "items" });

function renderStrip(props: Partial<OverworldHotbarStripProps> = {}) {
  const all: OverworldHotbarStripProps = {
    slots: [potion, ball],
    keybindings: keybindingPreset("quillet_classic"),
    mobileSettings: {},
    onTriggerSlot: vi.fn(),
    onUnregisterSlot: vi.fn(),
    ...props,
  };
  const view = render(<OverworldHotbarStrip {...all} />);
  return { ...view, props: all };
}

function slotButton(index: number): HTMLElement {
  const button = document.querySelector<HTMLElement>(`[data-slot-index="${index}"]`);
  if (!button) throw new Error(`slot ${index} missing`);
  return button;
}

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("OverworldHotbarStrip slots", () => {
  it("labels each slot with its first bound key, or its digit when none is bound", () => {
    const keybindings = keybindingPreset("quillet_classic");
    keybindings.bindings.hotbar_2 = ["KeyQ"];
    keybindings.bindings.hotbar_3 = [];
    keybindings.bindings.hotbar_5 = ["", "F5"];
    renderStrip({ keybindings });
    expect(slotButton(1)).toHaveAttribute(
      "title",
      "快捷键#1 [1]：伤药 ×3（左键使用，右键/长按取下）",
    );
    expect(slotButton(2)).toHaveAttribute("title", "快捷键#2 [Q]：空槽（在背包右键道具注册）");
    expect(slotButton(2)).toHaveTextContent(/^Q空$/);
    expect(slotButton(3)).toHaveTextContent(/^3空$/);
    expect(slotButton(5)).toHaveTextContent(/^F5空$/);
  });

  it("draws filled slots with the category icon, name and count, empty ones dashed", () => {
    renderStrip({ slots: [potion, ball, slot({ slotIndex: 4, itemId: 1, quantity: 2, category: "battle_items" })] });
    expect(slotButton(1)).toHaveTextContent("1伤药×3");
    expect(slotButton(1).querySelector("[data-hud-icon]")).toHaveAttribute("data-hud-icon", "shield");
    // A later entry for the same index replaces the earlier one.
    expect(slotButton(4)).toHaveTextContent("4大师球×2");
    expect(slotButton(4).querySelector("[data-hud-icon]")).toHaveAttribute("data-hud-icon", "battle");
    expect(slotButton(9)).toHaveClass("border-dashed");
    expect(screen.getByText("快捷键栏")).toBeInTheDocument();
  });

  it("ignores battle slots", () => {
    renderStrip({ slots: [slot({ slotKind: "battle", slotIndex: 2 })] });
    expect(slotButton(2)).toHaveTextContent(/^2空$/);
  });

  it.each([
    { vertical: false, swap: false, layout: "row", align: "left", panel: "justify-start" },
    { vertical: false, swap: true, layout: "row", align: "right", panel: "justify-end" },
    { vertical: true, swap: false, layout: "column", align: "left", panel: "flex-col" },
    { vertical: true, swap: true, layout: "column", align: "right", panel: "ml-auto" },
  ])("lays out vertical=$vertical swap=$swap as a $layout at the $align", ({ vertical, swap, layout, align, panel }) => {
    renderStrip({ mobileSettings: { hotbarVertical: vertical, hotbarSwapParty: swap }, hudOpacity: 0.6 });
    const strip = screen.getByTestId("overworld-hotbar-strip");
    expect(strip).toHaveAttribute("data-layout", layout);
    expect(strip).toHaveAttribute("data-align", align);
    expect(strip.style.opacity).toBe("0.6");
    expect(strip.firstElementChild).toHaveClass(panel);
  });
});

describe("OverworldHotbarStrip use and menu", () => {
  it("uses a filled slot on click and does nothing for an empty one", () => {
    const { props } = renderStrip();
    fireEvent.click(slotButton(2));
    expect(props.onTriggerSlot).not.toHaveBeenCalled();
    fireEvent.click(slotButton(4));
    expect(props.onTriggerSlot).toHaveBeenCalledWith(4);
  });

  it("opens the menu on right click, closes it on a second one, and none for an empty slot", () => {
    renderStrip();
    const empty = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
    slotButton(2).dispatchEvent(empty);
    expect(empty.defaultPrevented).toBe(true);
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
    fireEvent.contextMenu(slotButton(1));
    expect(screen.getByRole("menu", { name: "快捷键#1 · 伤药" })).toBeInTheDocument();
    fireEvent.contextMenu(slotButton(1));
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
  });

  it("uses, removes and cancels from the menu", () => {
    const { props } = renderStrip();
    fireEvent.contextMenu(slotButton(1));
    fireEvent.click(screen.getByRole("menuitem", { name: "使用伤药" }));
    expect(props.onTriggerSlot).toHaveBeenCalledWith(1);
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
    fireEvent.contextMenu(slotButton(4));
    fireEvent.click(screen.getByRole("menuitem", { name: "取下精灵球" }));
    expect(props.onUnregisterSlot).toHaveBeenCalledWith(4);
    fireEvent.contextMenu(slotButton(4));
    fireEvent.click(screen.getByRole("menuitem", { name: "取消" }));
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
    expect(props.onTriggerSlot).toHaveBeenCalledTimes(1);
  });

  it("drops the menu when its slot is emptied by a new state", () => {
    const { props, rerender } = renderStrip();
    fireEvent.contextMenu(slotButton(4));
    expect(screen.getByRole("menu")).toBeInTheDocument();
    rerender(<OverworldHotbarStrip {...props} slots={[potion]} />);
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
    rerender(<OverworldHotbarStrip {...props} slots={[potion, ball]} />);
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
  });

  it("registers the open menu as a layer that Escape closes", () => {
    const stack = createModalLayerStack();
    render(
      <ModalLayerProvider stack={stack}>
        <OverworldHotbarStrip
          slots={[potion]}
          keybindings={keybindingPreset("quillet_classic")}
          mobileSettings={{}}
          onTriggerSlot={vi.fn()}
          onUnregisterSlot={vi.fn()}
        />
      </ModalLayerProvider>,
    );
    expect(stack.size).toBe(0);
    fireEvent.contextMenu(slotButton(1));
    expect(stack.size).toBe(1);
    act(() => void stack.closeTop());
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
    expect(stack.size).toBe(0);
  });
});

describe("OverworldHotbarStrip long press", () => {
  it("opens the menu after 420 ms and not before; a lifted finger cancels it", () => {
    vi.useFakeTimers();
    renderStrip();
    fireEvent.touchStart(slotButton(1));
    act(() => void vi.advanceTimersByTime(419));
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
    act(() => void vi.advanceTimersByTime(1));
    expect(screen.getByRole("menu", { name: "快捷键#1 · 伤药" })).toBeInTheDocument();
    fireEvent.click(screen.getByRole("menuitem", { name: "取消" }));
    fireEvent.touchStart(slotButton(1));
    act(() => void vi.advanceTimersByTime(300));
    fireEvent.touchEnd(slotButton(1));
    act(() => void vi.advanceTimersByTime(500));
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
    fireEvent.touchStart(slotButton(2));
    act(() => void vi.advanceTimersByTime(500));
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
  });

  it("keeps the menu open and uses nothing when the browser follows the long press with contextmenu and click", () => {
    vi.useFakeTimers();
    const { props } = renderStrip();
    fireEvent.touchStart(slotButton(1));
    act(() => void vi.advanceTimersByTime(420));
    const contextMenu = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
    act(() => void slotButton(1).dispatchEvent(contextMenu));
    expect(contextMenu.defaultPrevented).toBe(true);
    fireEvent.touchEnd(slotButton(1));
    fireEvent.click(slotButton(1));
    expect(screen.getByRole("menu", { name: "快捷键#1 · 伤药" })).toBeInTheDocument();
    expect(props.onTriggerSlot).not.toHaveBeenCalled();
    // Later input is the user's own again.
    fireEvent.click(slotButton(1));
    expect(props.onTriggerSlot).toHaveBeenCalledWith(1);
  });

  it("stops swallowing once the follow-up window after the lift has passed", () => {
    vi.useFakeTimers();
    const { props } = renderStrip();
    fireEvent.touchStart(slotButton(1));
    act(() => void vi.advanceTimersByTime(420));
    fireEvent.touchEnd(slotButton(1));
    act(() => void vi.advanceTimersByTime(2000));
    fireEvent.click(slotButton(1));
    expect(props.onTriggerSlot).toHaveBeenCalledWith(1);
  });
});
