import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import {
  createModalLayerStack,
  createStaleGuard,
  ModalFrame,
  ModalLayerProvider,
  type ModalLayerStack,
  useModalLayer,
  useSingleFlight,
} from "../../../src/ui/common";

function Layer({ name, onClosed, children }: { name: string; onClosed: (name: string) => void; children?: React.ReactNode }) {
  const [open, setOpen] = useState(true);
  useModalLayer(open, () => {
    setOpen(false);
    onClosed(name);
  });
  return open ? <div data-testid={name}>{children}</div> : null;
}

function Opener({ onClosed }: { onClosed: (name: string) => void }) {
  const [child, setChild] = useState(false);
  return (
    <Layer name="window" onClosed={onClosed}>
      <button type="button" onClick={() => setChild(true)}>
        open
      </button>
      {child ? <Layer name="dialog" onClosed={onClosed} /> : null}
    </Layer>
  );
}

describe("modal layers", () => {
  it("closes only the topmost layer, the latest opened first", () => {
    const stack: ModalLayerStack = createModalLayerStack();
    const closed: string[] = [];
    render(
      <ModalLayerProvider stack={stack}>
        <Opener onClosed={(name) => closed.push(name)} />
      </ModalLayerProvider>,
    );
    fireEvent.click(screen.getByRole("button", { name: "open" }));
    expect(stack.size).toBe(2);
    act(() => void stack.closeTop());
    expect(closed).toEqual(["dialog"]);
    expect(screen.getByTestId("window")).toBeTruthy();
    act(() => void stack.closeTop());
    expect(closed).toEqual(["dialog", "window"]);
    expect(stack.closeTop()).toBe(false);
  });

  it("puts a parent below a child that opens in the same render", () => {
    const stack = createModalLayerStack();
    const closed: string[] = [];
    render(
      <ModalLayerProvider stack={stack}>
        <Layer name="outer" onClosed={(name) => closed.push(name)}>
          <Layer name="inner" onClosed={(name) => closed.push(name)} />
        </Layer>
      </ModalLayerProvider>,
    );
    act(() => void stack.closeTop());
    expect(closed).toEqual(["inner"]);
  });
});

describe("single flight", () => {
  it("runs one task at a time", async () => {
    let release: () => void = () => {};
    const task = vi.fn(() => new Promise<void>((resolve) => (release = resolve)));
    function Sender() {
      const flight = useSingleFlight();
      return (
        <button type="button" disabled={flight.busy} onClick={() => void flight.run(task)}>
          send
        </button>
      );
    }
    render(<Sender />);
    const button = screen.getByRole("button", { name: "send" });
    act(() => {
      button.click();
      button.click();
    });
    expect(task).toHaveBeenCalledTimes(1);
    expect((button as HTMLButtonElement).disabled).toBe(true);
    await act(async () => release());
    expect((button as HTMLButtonElement).disabled).toBe(false);
  });
});

describe("stale guard", () => {
  it("keeps only the latest request current", () => {
    const guard = createStaleGuard();
    const first = guard.begin();
    const second = guard.begin();
    expect([first(), second()]).toEqual([false, true]);
    guard.invalidate();
    expect(second()).toBe(false);
  });
});

describe("layer top check", () => {
  it("is true only for the topmost open layer", () => {
    const stack = createModalLayerStack();
    const checks: Record<string, () => boolean> = {};
    function Probe({ name, open }: { name: string; open: boolean }) {
      checks[name] = useModalLayer(open, () => {});
      return null;
    }
    const { rerender } = render(
      <ModalLayerProvider stack={stack}>
        <Probe name="window" open />
        <Probe name="dialog" open={false} />
      </ModalLayerProvider>,
    );
    expect([checks.window!(), checks.dialog!()]).toEqual([true, false]);
    rerender(
      <ModalLayerProvider stack={stack}>
        <Probe name="window" open />
        <Probe name="dialog" open />
      </ModalLayerProvider>,
    );
    expect([checks.window!(), checks.dialog!()]).toEqual([false, true]);
  });
});

describe("window escape capture", () => {
  const escapeWindow = (onClose: () => void) => (
    <ModalFrame label="窗口" onClose={onClose} captureEscape>
      <input aria-label="字段" />
    </ModalFrame>
  );

  it("closes the topmost window on Escape, from its own fields too", () => {
    const onClose = vi.fn();
    render(escapeWindow(onClose));
    fireEvent.keyDown(screen.getByLabelText("字段"), { key: "Escape", code: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("leaves an Escape that an earlier listener already handled", () => {
    // The keyboard manager listens first in the capture phase and marks what it handled.
    const handled = (event: KeyboardEvent) => event.preventDefault();
    window.addEventListener("keydown", handled, { capture: true });
    try {
      const onClose = vi.fn();
      render(escapeWindow(onClose));
      fireEvent.keyDown(document.body, { key: "Escape", code: "Escape" });
      expect(onClose).not.toHaveBeenCalled();
    } finally {
      window.removeEventListener("keydown", handled, { capture: true });
    }
  });
});
