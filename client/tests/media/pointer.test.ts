import { afterEach, describe, expect, it, vi } from "vitest";
import { isCoarsePointerDevice } from "../../src/media/pointer";

// jsdom's window has an `ontouchstart` member; take it away for the mouse-only cases.
function withoutTouchStart(): () => void {
  let owner: object | null = window;
  while (owner !== null && !Object.hasOwn(owner, "ontouchstart")) owner = Object.getPrototypeOf(owner);
  if (owner === null) return () => undefined;
  const holder = owner;
  const descriptor = Object.getOwnPropertyDescriptor(holder, "ontouchstart")!;
  Reflect.deleteProperty(holder, "ontouchstart");
  return () => Object.defineProperty(holder, "ontouchstart", descriptor);
}

function setup(coarse: boolean | "throws", touchPoints: number | undefined) {
  vi.stubGlobal(
    "matchMedia",
    vi.fn((query: string) => {
      if (coarse === "throws") throw new Error("unsupported");
      return { matches: coarse && query === "(pointer: coarse)" };
    }),
  );
  Object.defineProperty(navigator, "maxTouchPoints", { value: touchPoints, configurable: true });
}

let restoreTouchStart: () => void = () => undefined;

afterEach(() => {
  restoreTouchStart();
  restoreTouchStart = () => undefined;
  vi.unstubAllGlobals();
  Reflect.deleteProperty(navigator, "maxTouchPoints");
});

describe("isCoarsePointerDevice", () => {
  it.each<[string, boolean | "throws", number | undefined, boolean]>([
    ["a mouse-only desktop", false, 0, false],
    ["a desktop without touch-point support", false, undefined, false],
    ["a failing media query", "throws", 0, false],
    ["a coarse pointer", true, 0, true],
    ["reported touch points", false, 5, true],
  ])("answers for %s", (_name, coarse, touchPoints, expected) => {
    restoreTouchStart = withoutTouchStart();
    setup(coarse, touchPoints);
    expect(isCoarsePointerDevice()).toBe(expected);
  });

  it("counts a window with a touch-start member as touch", () => {
    setup(false, 0);
    expect("ontouchstart" in window).toBe(true);
    expect(isCoarsePointerDevice()).toBe(true);
  });
});
