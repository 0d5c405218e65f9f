import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { HudIcon, hudIconKinds, isHudIconImplemented, type HudIconKind } from "../../src/media/HudIcon";

// Kind -> the line icon it draws; every other kind is the placeholder.
const lineIconOfKind: Record<string, string> = {
  back: "arrow-left", close: "x", check: "check", menu: "menu", settings: "settings", search: "search",
  info: "info", help: "circle-question-mark", reset: "rotate-ccw", copy: "copy", "chevron-up": "chevron-up",
  "chevron-down": "chevron-down", "chevron-left": "chevron-left", "chevron-right": "chevron-right", lock: "lock",
  unlock: "lock-open", logout: "log-out", exit: "log-out", clock: "clock", bag: "backpack", party: "users",
  pc: "monitor", dex: "book-open", map: "map", pvp: "swords", battle: "swords", channel: "layers",
  chat: "message-square", send: "send", sound: "volume-2", "sound-off": "volume-x", "eye-off": "eye-off",
  shield: "shield", coin: "coins", bolt: "zap", trophy: "trophy", nearby: "radio", network: "camera",
  register: "bookmark-plus", repel: "sparkles", follower: "footprints", "slot-follow": "footprints",
  "move-up": "arrow-up", "move-down": "arrow-down", "move-front": "chevrons-up", summary: "file-text",
  encounter: "compass", stopwatch: "timer", player: "user", recycle: "trash", swap: "arrow-left-right",
};

afterEach(cleanup);

function renderIcon(kind: HudIconKind, props: { size?: number; label?: string; className?: string } = {}) {
  const { container } = render(<HudIcon kind={kind} {...props} />);
  const svg = container.querySelector("svg");
  if (svg === null) throw new Error("no svg for " + kind);
  return svg;
}

describe("HudIcon", () => {
  it("has the 94 kinds, 51 of them drawn with 48 distinct line icons", () => {
    expect(hudIconKinds).toHaveLength(94);
    expect(new Set(hudIconKinds).size).toBe(94);
    expect(hudIconKinds.filter(isHudIconImplemented).sort()).toEqual(Object.keys(lineIconOfKind).sort());
    expect(new Set(Object.values(lineIconOfKind)).size).toBe(48);
  });

  it.each(hudIconKinds.map((kind) => [kind]))("renders %s with its status and drawing", (kind) => {
    const svg = renderIcon(kind);
    expect(svg.getAttribute("data-hud-icon")).toBe(kind);
    expect(svg.getAttribute("aria-hidden")).toBe("true");
    expect(svg.getAttribute("width")).toBe("16");
    expect(svg.getAttribute("height")).toBe("16");
    const lineIcon = lineIconOfKind[kind];
    if (lineIcon === undefined) {
      expect(svg.getAttribute("data-hud-icon-status")).toBe("placeholder");
      expect(svg.getAttribute("class")).toBe("inline-block shrink-0 opacity-60");
    } else {
      expect(svg.getAttribute("data-hud-icon-status")).toBe("implemented");
      expect(svg.classList).toContain("lucide-" + lineIcon);
      expect(svg.classList).toContain("inline-block");
      expect(svg.classList).toContain("shrink-0");
      expect(svg.getAttribute("stroke-width")).toBe("2");
    }
  });

  it("draws the same icon for exit and logout", () => {
    expect(renderIcon("exit").innerHTML).toBe(renderIcon("logout").innerHTML);
    expect(renderIcon("network").innerHTML).not.toBe(renderIcon("map").innerHTML);
  });

  it("draws the placeholder as a dashed rounded square and a dot in the SVG namespace", () => {
    const svg = renderIcon("vip", { size: 24, className: "text-amber-300" });
    expect(svg.namespaceURI).toBe("http://www.w3.org/2000/svg");
    expect(svg.getAttribute("viewBox")).toBe("0 0 16 16");
    expect(svg.getAttribute("fill")).toBe("none");
    expect(svg.getAttribute("width")).toBe("24");
    expect(svg.getAttribute("class")).toBe("inline-block shrink-0 opacity-60 text-amber-300");
    const rect = svg.querySelector("rect")!;
    expect(
      ["x", "y", "width", "height", "rx", "stroke", "stroke-width", "stroke-dasharray"].map((a) => rect.getAttribute(a)),
    ).toEqual(["2", "2", "12", "12", "2.5", "currentColor", "1.4", "2 1.5"]);
    const dot = svg.querySelector("circle")!;
    expect(["cx", "cy", "r", "fill", "opacity"].map((a) => dot.getAttribute(a))).toEqual([
      "8", "8", "2", "currentColor", "0.7",
    ]);
  });

  it.each<[HudIconKind, boolean]>([
    ["bag", false],
    ["crown", true],
  ])("names a labelled icon (%s) for assistive technology", (kind, hasTitle) => {
    const { container } = render(<HudIcon kind={kind} label="背包" size={20} className="ml-1" style={{ color: "red" }} />);
    const icon = screen.getByRole("img", { name: "背包" });
    expect(icon).toBe(container.querySelector("svg"));
    expect(icon).not.toHaveAttribute("aria-hidden");
    expect(icon.getAttribute("width")).toBe("20");
    expect(icon.classList).toContain("ml-1");
    expect(icon).toHaveStyle({ color: "rgb(255, 0, 0)" });
    expect(icon.querySelector("title")?.textContent ?? null).toBe(hasTitle ? "背包" : null);
  });

  it("treats names outside the vocabulary as placeholders", () => {
    expect(isHudIconImplemented("toString")).toBe(false);
    expect(isHudIconImplemented("camera")).toBe(false);
    expect(renderIcon("constructor" as HudIconKind).getAttribute("data-hud-icon-status")).toBe("placeholder");
  });
});
