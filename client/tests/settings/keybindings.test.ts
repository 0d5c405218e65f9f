import { describe, expect, it } from "vitest";
import {
  buildKeyActionMap,
  formatKeyCode,
  isHotbarDigitKey,
  KeybindAction,
  keybindActionTable,
  KeybindingConfig,
  keybindingPreset,
  keybindingPresets,
  type KeybindingValidation,
  validateKeyAssignment,
  validateKeybindingConfig,
} from "../../src/contract";
import { expectValid } from "../contract/support";

/** The classic preset with some actions rebound. */
function classicWith(bindings: Partial<Record<KeybindAction, string[]>>): KeybindingConfig {
  const config = keybindingPreset("quillet_classic");
  Object.assign(config.bindings, bindings);
  return config;
}

describe("keybindActionTable", () => {
  it("holds the 29 actions in order with their irregular ids and flags", () => {
    expect(keybindActionTable.map((row) => row.id)).toEqual(KeybindAction.values);
    expect(KeybindAction.values).toHaveLength(29);
    const stringIds = Object.fromEntries(keybindActionTable.map((row) => [row.id, row.stringId]));
    expect(stringIds).toMatchObject({
      key_x: 1368,
      key_y: 1369,
      page_prev: 1364,
      page_next: 1363,
      hotbar_9: 1306,
      open_trainer: 1307,
      open_bag: 1308,
      open_gamemenu: 1310,
      open_incubator: 1471,
      open_codex: null,
      open_gtl: 2352,
      hide_gui: 1311,
    });
    expect(keybindActionTable.filter((row) => row.required).map((row) => row.id)).toEqual([
      "key_a",
      "up",
      "down",
      "left",
      "right",
    ]);
    expect(keybindActionTable.filter((row) => row.forbidDigitHotbar).map((row) => row.id)).toEqual(
      KeybindAction.values.slice(19),
    );
    expect(keybindActionTable.filter((row) => row.deferredPhaseLabel === "二期").map((row) => row.id)).toEqual([
      "open_incubator",
      "open_gtl",
    ]);
  });
});

describe("key-binding presets", () => {
  it("lists the two presets in order", () => {
    expect(keybindingPresets.map((preset) => preset.id)).toEqual(["quillet_classic", "wasd_modern"]);
  });

  it.each(keybindingPresets.map((preset) => preset.id))("%s passes the record and the save check", (id) => {
    const config = keybindingPreset(id);
    expect(config.presetId).toBe(id);
    expect(expectValid(KeybindingConfig.check(config))).toEqual(config);
    expect(validateKeybindingConfig(config)).toEqual({ ok: true });
  });

  it("binds the modern preset's movement to WASD as well as the arrows", () => {
    const { bindings } = keybindingPreset("wasd_modern");
    expect([bindings.key_a, bindings.up, bindings.down, bindings.left, bindings.right]).toEqual([
      ["KeyZ", "Space"],
      ["ArrowUp", "KeyW"],
      ["ArrowDown", "KeyS"],
      ["ArrowLeft", "KeyA"],
      ["ArrowRight", "KeyD"],
    ]);
    expect([bindings.key_x, bindings.key_y, bindings.open_gamemenu]).toEqual([[], [], ["Escape"]]);
  });

  it("answers fresh lists on every call", () => {
    const first = keybindingPreset("quillet_classic");
    first.bindings.key_a.push("Space");
    first.bindings.up = [];
    const second = keybindingPreset("quillet_classic");
    expect(second.bindings.key_a).toEqual(["KeyZ"]);
    expect(second.bindings.up).toEqual(["ArrowUp"]);
  });
});

describe("KeybindingConfig", () => {
  it("parses an empty object to the classic preset, with new lists each time", () => {
    const first = expectValid(KeybindingConfig.check({}));
    expect(first).toEqual(keybindingPreset("quillet_classic"));
    first.bindings.key_a.push("Space");
    expect(expectValid(KeybindingConfig.check({ bindings: {} })).bindings.key_a).toEqual(["KeyZ"]);
    expect(keybindingPreset("quillet_classic").bindings.key_a).toEqual(["KeyZ"]);
  });

  it("fills each missing action with its classic keys and drops unknown members", () => {
    const config = expectValid(
      KeybindingConfig.check({ presetId: "wasd_modern", bindings: { up: ["KeyW"], jump: ["Space"], constructor: ["KeyQ"] } }),
    );
    expect(config.bindings.up).toEqual(["KeyW"]);
    expect(config.bindings.down).toEqual(["ArrowDown"]);
    expect(Object.keys(config.bindings)).toEqual(KeybindAction.values);
  });

  it.each<[string, unknown, boolean]>([
    ["an empty list", [], true],
    ["two keys", ["KeyZ", "Space"], true],
    ["three keys", ["KeyZ", "Space", "Enter"], false],
    ["an empty code", [""], false],
    ["a code of 33", ["K".repeat(33)], false],
    ["a number", [90], false],
  ])("a key list of %s -> %s", (_label, keys, ok) => {
    expect(KeybindingConfig.check({ bindings: { key_a: keys } }).ok).toBe(ok);
  });

  it("refuses an unknown preset id", () => {
    expect(KeybindingConfig.check({ presetId: "arcade" }).ok).toBe(false);
  });
});

describe("validateKeyAssignment", () => {
  it.each<[string, KeybindingConfig, KeybindAction, 0 | 1, string, KeybindingValidation]>([
    [
      "a digit on a panel action",
      keybindingPreset("quillet_classic"),
      "open_bag",
      0,
      "Digit3",
      {
        ok: false,
        code: "FORBIDDEN_DIGIT",
        actionId: "open_bag",
        keyCode: "Digit3",
        message: "「背包」属于功能键，不可改绑为数字快捷键 3（1–9 保留给通用热键栏）。",
      },
    ],
    [
      "the key of the same action's other slot",
      keybindingPreset("quillet_classic"),
      "key_a",
      1,
      "KeyZ",
      {
        ok: false,
        code: "CONFLICT",
        actionId: "key_a",
        conflictActionId: "key_a",
        keyCode: "KeyZ",
        message: "按键 Z 已被「A 键（确认 / 交互）」占用，请先解绑或更换其他按键。",
      },
    ],
    [
      "a padded key of another action",
      keybindingPreset("quillet_classic"),
      "key_a",
      0,
      "  ArrowDown ",
      {
        ok: false,
        code: "CONFLICT",
        actionId: "key_a",
        conflictActionId: "down",
        keyCode: "ArrowDown",
        message: "按键 ↓ 已被「向下移动」占用，请先解绑或更换其他按键。",
      },
    ],
    [
      "a digit on an action that allows digits",
      keybindingPreset("quillet_classic"),
      "key_a",
      1,
      "Digit3",
      {
        ok: false,
        code: "CONFLICT",
        actionId: "key_a",
        conflictActionId: "hotbar_3",
        keyCode: "Digit3",
        message: "按键 3 已被「快捷键槽 3」占用，请先解绑或更换其他按键。",
      },
    ],
  ])("refuses %s", (_label, config, action, slot, code, expected) => {
    expect(validateKeyAssignment(config, action, slot, code)).toEqual(expected);
  });

  it.each<[string, KeybindAction, 0 | 1, string]>([
    ["the slot's own key again", "key_a", 0, "KeyZ"],
    ["a free key", "key_b", 1, "KeyQ"],
    ["a blank code (clearing the slot)", "open_bag", 0, "   "],
    ["a free key on a panel action", "open_bag", 1, "Numpad1"],
  ])("accepts %s", (_label, action, slot, code) => {
    expect(validateKeyAssignment(keybindingPreset("quillet_classic"), action, slot, code)).toEqual({ ok: true });
  });
});

describe("validateKeybindingConfig", () => {
  it.each<[string, Partial<Record<KeybindAction, string[]>>, KeybindingValidation]>([
    [
      "an unbound movement",
      { up: [] },
      { ok: false, code: "REQUIRED_UNBOUND", actionId: "up", message: '无法保存设置, "向上移动"键未绑定.' },
    ],
    [
      "only blank codes on a required action",
      { key_a: [" "], down: [] },
      { ok: false, code: "REQUIRED_UNBOUND", actionId: "key_a", message: '无法保存设置, "A 键（确认 / 交互）"键未绑定.' },
    ],
    [
      "one key on two actions",
      { open_bag: ["KeyX"] },
      {
        ok: false,
        code: "CONFLICT",
        actionId: "open_bag",
        conflictActionId: "key_b",
        keyCode: "KeyX",
        message: "按键 X 同时绑定了「B 键（取消）」与「背包」。",
      },
    ],
    [
      "a digit on a panel action before its conflict",
      { open_trainer: ["Digit1"] },
      {
        ok: false,
        code: "FORBIDDEN_DIGIT",
        actionId: "open_trainer",
        keyCode: "Digit1",
        message: "「训练家名片」属于功能键，不可绑定 1。",
      },
    ],
    [
      "one key twice in one action",
      { key_b: ["KeyX", "KeyX"] },
      {
        ok: false,
        code: "CONFLICT",
        actionId: "key_b",
        conflictActionId: "key_b",
        keyCode: "KeyX",
        message: "按键 X 同时绑定了「B 键（取消）」与「B 键（取消）」。",
      },
    ],
  ])("refuses %s", (_label, bindings, expected) => {
    expect(validateKeybindingConfig(classicWith(bindings))).toEqual(expected);
  });

  it("reports the first failure in table order", () => {
    const config = classicWith({ key_b: ["KeyB"], open_bag: ["KeyB"], right: [] });
    expect(validateKeybindingConfig(config)).toMatchObject({ code: "REQUIRED_UNBOUND", actionId: "right" });
  });

  it("accepts unbound optional actions and keys moved between actions", () => {
    expect(validateKeybindingConfig(classicWith({ key_x: [], key_y: [], open_bag: ["KeyA", "KeyS"] }))).toEqual({
      ok: true,
    });
  });
});

describe("key codes", () => {
  it.each([
    ["KeyZ", "Z"],
    ["Digit1", "1"],
    ["ArrowUp", "↑"],
    ["ArrowDown", "↓"],
    ["ArrowLeft", "←"],
    ["ArrowRight", "→"],
    ["PageUp", "PgUp"],
    ["PageDown", "PgDn"],
    ["Escape", "Esc"],
    ["ShiftLeft", "L-Shift"],
    ["ControlRight", "R-Ctrl"],
    ["AltLeft", "L-Alt"],
    ["Space", "Space"],
    ["F11", "F11"],
    ["Numpad1", "Numpad1"],
    ["Keyboard", "Keyboard"],
    ["Digit10", "Digit10"],
    ["constructor", "constructor"],
    ["", ""],
  ])("formatKeyCode(%s) = %s", (code, label) => {
    expect(formatKeyCode(code)).toBe(label);
  });

  it.each([
    ["Digit1", true],
    ["Digit9", true],
    ["Digit0", false],
    ["Numpad1", false],
    ["Digit10", false],
    [" Digit1", false],
  ])("isHotbarDigitKey(%s) = %s", (code, expected) => {
    expect(isHotbarDigitKey(code)).toBe(expected);
  });
});

describe("buildKeyActionMap", () => {
  it("maps every key of the modern preset", () => {
    const map = buildKeyActionMap(keybindingPreset("wasd_modern"));
    expect(map.get("KeyS")).toBe("down");
    expect(map.get("KeyD")).toBe("right");
    expect(map.get("Escape")).toBe("open_gamemenu");
    expect(map.get("Space")).toBe("key_a");
    expect(map.get("constructor")).toBeUndefined();
  });

  it("keeps the first action in table order for a key bound twice", () => {
    const map = buildKeyActionMap(classicWith({ open_bag: ["KeyX"], key_b: ["KeyQ", "KeyX"] }));
    expect(map.get("KeyX")).toBe("key_b");
    expect(map.get("KeyB")).toBeUndefined();
  });
});
