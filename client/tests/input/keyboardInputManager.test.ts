import { afterEach, describe, expect, it, vi } from "vitest";
import { type KeybindingConfig, keybindingPreset } from "../../src/contract";
import { type KeyboardInputCallbacks, KeyboardInputManager, type KeyboardModalId } from "../../src/input";

interface KeyOptions {
  readonly repeat?: boolean;
  readonly ctrlKey?: boolean;
  readonly metaKey?: boolean;
  readonly altKey?: boolean;
}

const keyEvent = (type: "keydown" | "keyup", code: string, options: KeyOptions = {}) =>
  new KeyboardEvent(type, { code, bubbles: true, cancelable: true, ...options });

function recorder() {
  const calls: unknown[][] = [];
  const callbacks: Required<KeyboardInputCallbacks> = {
    onHeldMovementChange: (held) => calls.push(["held", held]),
    onCaptureKeyCode: (code) => calls.push(["captureKey", code]),
    onCaptureCancel: () => calls.push(["captureCancel"]),
    onModalAction: (modal, action) => calls.push(["modal", modal, action]),
    onOverworldAction: (action) => calls.push(["overworld", action]),
  };
  return { calls, callbacks };
}

function setup(config: KeybindingConfig = keybindingPreset("quillet_classic")) {
  const { calls, callbacks } = recorder();
  const manager = new KeyboardInputManager(config, callbacks);
  const down = (code: string, options?: KeyOptions) => {
    const event = keyEvent("keydown", code, options);
    return { result: manager.handleKeyDown(event), prevented: event.defaultPrevented };
  };
  const up = (code: string) => manager.handleKeyUp(keyEvent("keyup", code));
  return { manager, calls, down, up };
}

const held = (...directions: ("up" | "down" | "left" | "right")[]) => ({
  up: directions.includes("up"),
  down: directions.includes("down"),
  left: directions.includes("left"),
  right: directions.includes("right"),
});

afterEach(() => {
  document.body.innerHTML = "";
});

describe("key-down routing", () => {
  type Row = [
    label: string,
    state: { capturing?: boolean; modals?: KeyboardModalId[]; modern?: boolean },
    code: string,
    options: KeyOptions,
    result: string,
    calls: unknown[][],
    prevented: boolean,
  ];

  it.each<Row>([
    ["capture: a modifier key", { capturing: true }, "ShiftLeft", {}, "capturing", [], true],
    ["capture: Meta", { capturing: true }, "MetaRight", {}, "capturing", [], true],
    ["capture: Escape cancels", { capturing: true }, "Escape", {}, "capturing", [["captureCancel"]], true],
    ["capture: a key", { capturing: true }, "KeyQ", {}, "capturing", [["captureKey", "KeyQ"]], true],
    ["capture: a repeated key", { capturing: true }, "KeyQ", { repeat: true }, "capturing", [], true],
    ["capture: a repeated Escape", { capturing: true }, "Escape", { repeat: true }, "capturing", [], true],
    ["capture: an empty code", { capturing: true }, "", {}, "capturing", [], true],
    ["capture wins over a modal", { capturing: true, modals: ["settings"] }, "KeyX", {}, "capturing", [["captureKey", "KeyX"]], true],
    ["capture: a bound key with Ctrl", { capturing: true }, "KeyZ", { ctrlKey: true }, "capturing", [["captureKey", "KeyZ"]], true],
    ["Ctrl with a bound key", {}, "KeyZ", { ctrlKey: true }, "ignored", [], false],
    ["Alt with a movement key", {}, "ArrowUp", { altKey: true }, "ignored", [], false],
    ["Meta with a key of a modal", { modals: ["settings"] }, "KeyX", { metaKey: true }, "ignored", [], false],
    ["settings: key_b", { modals: ["settings"] }, "KeyX", {}, "modal", [["modal", "settings", "key_b"]], true],
    ["settings: screenshot", { modals: ["settings"] }, "F11", {}, "modal", [["modal", "settings", "screenshot"]], true],
    ["settings: an arrow key", { modals: ["settings"] }, "ArrowUp", {}, "ignored", [], false],
    ["settings: key_a", { modals: ["settings"] }, "KeyZ", {}, "ignored", [], false],
    [
      "settings: Escape bound to the game menu",
      { modals: ["settings"], modern: true },
      "Escape",
      {},
      "modal",
      [["modal", "settings", "escape"]],
      true,
    ],
    ["settings: unbound Escape", { modals: ["settings"] }, "Escape", {}, "modal", [["modal", "settings", "escape"]], true],
    ["settings: a repeated Escape", { modals: ["settings"] }, "Escape", { repeat: true }, "modal", [], true],
    ["battle: a hotbar digit", { modals: ["battle"] }, "Digit3", {}, "modal", [["modal", "battle", "hotbar_3"]], true],
    ["battle: an arrow key", { modals: ["battle"] }, "ArrowLeft", {}, "modal", [["modal", "battle", "left"]], true],
    ["battle: hide_gui", { modals: ["battle"] }, "F12", {}, "modal", [["modal", "battle", "hide_gui"]], true],
    ["battle: open_bag", { modals: ["battle"] }, "KeyB", {}, "ignored", [], false],
    ["battle: key_x", { modals: ["battle"] }, "KeyS", {}, "ignored", [], false],
    ["battle under a dialog: key_a", { modals: ["battle", "dialog"] }, "KeyZ", {}, "ignored", [], false],
    ["dialog over a battle: key_b", { modals: ["battle", "dialog"] }, "KeyX", {}, "modal", [["modal", "dialog", "key_b"]], true],
    ["rpg panel: Escape", { modals: ["rpg_panel"] }, "Escape", {}, "modal", [["modal", "rpg_panel", "escape"]], true],
    ["rpg panel: an unbound key", { modals: ["rpg_panel"] }, "KeyQ", {}, "ignored", [], false],
    ["rpg panel: the bag key closes what it opened", { modals: ["rpg_panel"] }, "KeyB", {}, "modal", [["modal", "rpg_panel", "open_bag"]], true],
    ["settings: the bag key", { modals: ["settings"] }, "KeyB", {}, "ignored", [], false],
    ["overworld: an unbound key", {}, "KeyQ", {}, "ignored", [], false],
    ["overworld: unbound Escape", {}, "Escape", {}, "ignored", [], false],
    ["overworld: an arrow key", {}, "ArrowUp", {}, "overworld", [["held", held("up")]], true],
    ["overworld: WASD of the modern preset", { modern: true }, "KeyA", {}, "overworld", [["held", held("left")]], true],
    ["overworld: key_a", {}, "KeyZ", {}, "overworld", [["overworld", "key_a"]], true],
    ["overworld: screenshot", {}, "F11", {}, "overworld", [["overworld", "screenshot"]], true],
    ["overworld: open_bag keeps the default", {}, "KeyB", {}, "overworld", [["overworld", "open_bag"]], false],
    ["overworld: the game menu", { modern: true }, "Escape", {}, "overworld", [["overworld", "open_gamemenu"]], false],
    ["overworld: a repeated key_a", {}, "KeyZ", { repeat: true }, "overworld", [], true],
    ["overworld: a hotbar digit", {}, "Digit9", {}, "overworld", [["overworld", "hotbar_9"]], false],
  ])("%s", (_label, state, code, options, result, calls, prevented) => {
    const harness = setup(keybindingPreset(state.modern ? "wasd_modern" : "quillet_classic"));
    harness.manager.setCapturingKeybind(state.capturing ?? false);
    harness.manager.setModalStack(state.modals ?? []);
    expect(harness.down(code, options)).toEqual({ result, prevented });
    expect(harness.calls).toEqual(calls);
  });
});

describe("held movement", () => {
  it("sends one change however often the key repeats, and one on release", () => {
    const { manager, calls, down, up } = setup();
    down("ArrowUp");
    for (let i = 0; i < 5; i += 1) expect(down("ArrowUp", { repeat: true }).result).toBe("overworld");
    down("ArrowLeft");
    up("ArrowUp");
    up("ArrowUp");
    up("KeyQ");
    expect(calls).toEqual([
      ["held", held("up")],
      ["held", held("up", "left")],
      ["held", held("left")],
    ]);
    expect(manager.getHeldMovement()).toEqual(held("left"));
  });

  it("is cleared when a modal opens, so a later key-up sends nothing", () => {
    const { manager, calls, down, up } = setup();
    down("ArrowRight");
    manager.setModalStack(["battle"]);
    up("ArrowRight");
    expect(calls).toEqual([
      ["held", held("right")],
      ["held", held()],
    ]);
    expect(down("ArrowRight").result).toBe("modal");
    manager.setModalStack([]);
    expect(down("ArrowRight").result).toBe("overworld");
    expect(manager.getHeldMovement()).toEqual(held("right"));
  });

  it("releases on key-up whatever captures keys or has focus", () => {
    const { manager, calls, down } = setup();
    down("ArrowDown");
    const input = document.body.appendChild(document.createElement("input"));
    input.focus();
    manager.handleKeyUp(keyEvent("keyup", "ArrowDown"));
    expect(calls.at(-1)).toEqual(["held", held()]);
  });

  it.each<[string, (manager: KeyboardInputManager) => void]>([
    ["capture starts", (manager) => manager.setCapturingKeybind(true)],
    ["the bindings change", (manager) => manager.updateConfig(keybindingPreset("wasd_modern"))],
    ["the manager detaches", (manager) => manager.detach()],
    ["it is cleared", (manager) => manager.clearHeldMovement()],
  ])("is released when %s", (_label, change) => {
    const { manager, calls, down } = setup();
    down("ArrowUp");
    change(manager);
    expect(calls).toEqual([
      ["held", held("up")],
      ["held", held()],
    ]);
  });

  it.each<[string, (manager: KeyboardInputManager) => void]>([
    ["an empty modal stack is set", (manager) => manager.setModalStack([])],
    ["capture stops", (manager) => manager.setCapturingKeybind(false)],
    ["the callbacks change", (manager) => manager.updateCallbacks({ ...recorder().callbacks })],
  ])("stays held when %s", (_label, change) => {
    const { manager, down } = setup();
    down("ArrowUp");
    change(manager);
    expect(manager.getHeldMovement()).toEqual(held("up"));
  });

  it("answers copies of the held state and sends nothing when nothing is held", () => {
    const { manager, calls } = setup();
    manager.getHeldMovement().up = true;
    manager.clearHeldMovement();
    expect(manager.getHeldMovement()).toEqual(held());
    expect(calls).toEqual([]);
  });

  it("moves with the keys of a new config", () => {
    const { manager, down } = setup();
    expect(down("KeyW").result).toBe("ignored");
    manager.updateConfig(keybindingPreset("wasd_modern"));
    expect(manager.getConfig().presetId).toBe("wasd_modern");
    expect(down("KeyW").result).toBe("overworld");
    expect(manager.getHeldMovement()).toEqual(held("up"));
  });
});

describe("text fields", () => {
  function editable(markup: string, selector: string): HTMLElement {
    document.body.innerHTML = markup;
    const element = document.body.querySelector<HTMLElement>(selector);
    if (!element) throw new Error(`no ${selector}`);
    return element;
  }

  it.each<[string, string, string, string]>([
    ["an input", "<input>", "input", "text_input"],
    ["a text area", "<textarea></textarea>", "textarea", "text_input"],
    ["a select", "<select><option>a</option></select>", "select", "text_input"],
    ["an editable div", '<div contenteditable="true"></div>', "div", "text_input"],
    ["a span inside an editable div", '<div contenteditable=""><span>x</span></div>', "span", "text_input"],
    ["a plain-text editable div", '<div contenteditable="PLAINTEXT-ONLY"></div>', "div", "text_input"],
    ["a non-editable island", '<div contenteditable><p contenteditable="false"><b>x</b></p></div>', "b", "overworld"],
    ["a button", "<button>ok</button>", "button", "overworld"],
  ])("a key typed in %s", (_label, markup, selector, expected) => {
    const { manager, calls } = setup();
    const target = editable(markup, selector);
    let result: string | undefined;
    target.addEventListener("keydown", (event) => {
      result = manager.handleKeyDown(event);
    });
    target.dispatchEvent(keyEvent("keydown", "ArrowUp"));
    expect(result).toBe(expected);
    expect(calls.length).toBe(expected === "overworld" ? 1 : 0);
  });

  it("never moves while a field is focused, and releases what was held", () => {
    const { manager, calls, down } = setup();
    down("ArrowLeft");
    const input = document.body.appendChild(document.createElement("input"));
    input.focus();
    expect(down("ArrowUp")).toEqual({ result: "text_input", prevented: false });
    expect(down("KeyZ").result).toBe("text_input");
    expect(calls).toEqual([
      ["held", held("left")],
      ["held", held()],
    ]);
    expect(manager.getHeldMovement()).toEqual(held());
  });

  it("still captures keys for rebinding while a field is focused", () => {
    const { manager, calls, down } = setup();
    document.body.appendChild(document.createElement("input")).focus();
    manager.setCapturingKeybind(true);
    expect(down("KeyQ").result).toBe("capturing");
    expect(calls).toEqual([["captureKey", "KeyQ"]]);
  });
});

describe("attach", () => {
  it("hears keys in the capture phase, before the page's own handlers", () => {
    const { manager, calls } = setup();
    const button = document.body.appendChild(document.createElement("button"));
    button.addEventListener("keydown", (event) => event.stopPropagation());
    const page = new AbortController();
    document.body.addEventListener("keydown", (event) => event.stopPropagation(), { capture: true, signal: page.signal });
    manager.attach(window);
    button.dispatchEvent(keyEvent("keydown", "ArrowUp"));
    button.dispatchEvent(keyEvent("keyup", "ArrowUp"));
    page.abort();
    expect(calls).toEqual([
      ["held", held("up")],
      ["held", held()],
    ]);
    manager.detach();
  });

  it("keeps a captured key from reaching the page", () => {
    const { manager } = setup();
    const pageHandler = vi.fn();
    const button = document.body.appendChild(document.createElement("button"));
    button.addEventListener("keydown", pageHandler);
    manager.attach(window);
    manager.setCapturingKeybind(true);
    button.dispatchEvent(keyEvent("keydown", "KeyQ"));
    manager.setCapturingKeybind(false);
    button.dispatchEvent(keyEvent("keydown", "KeyQ"));
    expect(pageHandler).toHaveBeenCalledTimes(1);
    manager.detach();
  });

  it("listens once per target, moves to a new target, and stops when detached", () => {
    const { manager, calls } = setup();
    const other = document.body.appendChild(document.createElement("div"));
    manager.attach(window);
    manager.attach(window);
    window.dispatchEvent(keyEvent("keydown", "KeyZ"));
    expect(calls).toEqual([["overworld", "key_a"]]);

    const detach = manager.attach(other);
    window.dispatchEvent(keyEvent("keydown", "KeyZ"));
    other.dispatchEvent(keyEvent("keydown", "KeyX"));
    expect(calls).toEqual([
      ["overworld", "key_a"],
      ["overworld", "key_b"],
    ]);

    detach();
    other.dispatchEvent(keyEvent("keydown", "KeyX"));
    expect(calls).toHaveLength(2);
  });

  it("releases held movement when the target loses focus", () => {
    const { manager, calls } = setup();
    manager.attach(window);
    window.dispatchEvent(keyEvent("keydown", "ArrowDown"));
    window.dispatchEvent(new Event("blur"));
    expect(calls).toEqual([
      ["held", held("down")],
      ["held", held()],
    ]);
    manager.detach();
  });

  it("runs without callbacks", () => {
    const manager = new KeyboardInputManager(keybindingPreset("quillet_classic"));
    expect(manager.handleKeyDown(keyEvent("keydown", "ArrowUp"))).toBe("overworld");
    manager.setModalStack(["dialog"]);
    expect(manager.handleKeyDown(keyEvent("keydown", "Escape"))).toBe("modal");
    expect(manager.getTopModal()).toBe("dialog");
  });
});
