import { act, render, screen } from "@testing-library/react";
import { createRef } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { OverworldSceneCallbacks } from "../../../src/ui/overworld/KantoOverworldPhaserScene";
import type { OverworldCanvasHostProps, OverworldCaptureHandle } from "../../../src/ui/overworld/overworldTypes";
import { bundleFromRows, worldSnapshot } from "./fixtures";

// The engine and the scene are replaced by recorders: the host's job is wiring.
const engine = vi.hoisted(() => ({
  scenes: [] as { callbacks: OverworldSceneCallbacks; calls: [string, ...unknown[]][] }[],
  games: [] as { destroyed: boolean }[],
}));

vi.mock("../../../src/ui/overworld/KantoOverworldPhaserScene", () => {
  class KantoOverworldPhaserScene {
    readonly calls: [string, ...unknown[]][] = [];
    constructor(readonly callbacks: OverworldSceneCallbacks) {
      engine.scenes.push(this);
      for (const name of [
        "applySnapshot",
        "applyServerRejection",
        "setKeyboardMovement",
        "setVirtualInput",
        "setDisplayPreferences",
        "triggerContextAction",
        "showNearbyChatBubble",
      ]) {
        (this as unknown as Record<string, (...args: unknown[]) => void>)[name] = (...args) => this.calls.push([name, ...args]);
      }
    }
  }
  return { KantoOverworldPhaserScene };
});

vi.mock("../../../src/ui/overworld/overworldEngine", () => ({
  createOverworldEngine: () => {
    const game = { destroyed: false, destroy: () => (game.destroyed = true), renderer: { snapshot: () => undefined } };
    engine.games.push(game);
    return game;
  },
}));

const { OverworldCanvasHost } = await import("../../../src/ui/overworld/OverworldCanvasHost");

const snapshot = worldSnapshot(bundleFromRows(["...."]));
const rejection = { seq: 3, reason: "collision_blocked", messageKey: undefined, authoritativeX: 1, authoritativeY: 1, authoritativeFacing: "up" as const };
const bubble = { id: "m1", senderCharacterId: "c-local", content: "你好" };

function props(change: Partial<OverworldCanvasHostProps> = {}): OverworldCanvasHostProps {
  return { snapshot, virtualActionTriggerSeq: 0, ...change };
}

function scene() {
  const last = engine.scenes.at(-1);
  if (last === undefined) throw new Error("no scene");
  return last;
}

function callsOf(name: string) {
  return scene().calls.filter(([called]) => called === name).map(([, ...args]) => args);
}

beforeEach(() => {
  engine.scenes.length = 0;
  engine.games.length = 0;
});

describe("OverworldCanvasHost", () => {
  it("creates the engine once; new callbacks reach the scene without a new engine", () => {
    const first = vi.fn(() => 1);
    const second = vi.fn(() => 2);
    const { rerender, unmount } = render(<OverworldCanvasHost {...props({ onStepCommand: first })} />);
    rerender(<OverworldCanvasHost {...props({ onStepCommand: second, autoSprint: false })} />);
    expect(engine.games).toHaveLength(1);
    expect(scene().callbacks.onStepCommand?.("left", false)).toBe(2);
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledWith("left", false);
    expect(callsOf("setDisplayPreferences").at(-1)).toEqual([false, true]);
    unmount();
    expect(engine.games[0]!.destroyed).toBe(true);
  });

  it("forwards the state it mounts with, but replays none of the events it finds", () => {
    render(<OverworldCanvasHost {...props({ lastRejection: rejection, virtualActionTriggerSeq: 7, latestNearbyBubble: bubble })} />);
    expect(callsOf("applySnapshot")[0]).toEqual([snapshot]);
    expect(callsOf("applyServerRejection")).toEqual([]);
    expect(callsOf("triggerContextAction")).toEqual([]);
    expect(callsOf("showNearbyChatBubble")).toEqual([]);
  });

  it("hands each new refusal, A press and bubble to the scene once", () => {
    const { rerender } = render(<OverworldCanvasHost {...props()} />);
    const next = props({ lastRejection: rejection, virtualActionTriggerSeq: 1, latestNearbyBubble: bubble });
    rerender(<OverworldCanvasHost {...next} />);
    rerender(<OverworldCanvasHost {...next} />);
    rerender(<OverworldCanvasHost {...next} virtualActionTriggerSeq={2} />);
    expect(callsOf("applyServerRejection")).toEqual([[rejection]]);
    expect(callsOf("triggerContextAction")).toHaveLength(2);
    expect(callsOf("showNearbyChatBubble")).toEqual([["c-local", "你好"]]);
  });

  it("forwards held keys and the pad when they change", () => {
    const { rerender } = render(<OverworldCanvasHost {...props()} />);
    const held = { up: false, down: false, left: true, right: false };
    rerender(<OverworldCanvasHost {...props({ heldKeyboardMovement: held, virtualDirectionHeld: "down", virtualRunHeld: true })} />);
    expect(callsOf("setKeyboardMovement").at(-1)).toEqual([held]);
    expect(callsOf("setVirtualInput").at(-1)).toEqual(["down", true]);
  });

  it("fills the capture handle while mounted and shows the frame rate when asked", () => {
    const captureHandleRef = createRef<OverworldCaptureHandle | null>();
    const { unmount, rerender } = render(<OverworldCanvasHost {...props({ captureHandleRef, showFpsCounter: true })} />);
    expect(captureHandleRef.current?.capturePngBlob).toBeTypeOf("function");
    expect(screen.getByText("FPS 60")).toBeInTheDocument();
    act(() => scene().callbacks.onFpsSample?.(57));
    expect(screen.getByText("FPS 57")).toBeInTheDocument();
    rerender(<OverworldCanvasHost {...props({ captureHandleRef, showFpsCounter: false })} />);
    expect(screen.queryByText(/^FPS/)).toBeNull();
    unmount();
    expect(captureHandleRef.current).toBeNull();
  });
});
