import { z } from "zod";
import { defineEnum, defineRecord, groupWithDefaults, type Infer, textLength } from "./validation";

export const KeybindAction = defineEnum("KeybindAction", [
  "key_a",
  "key_b",
  "key_x",
  "key_y",
  "up",
  "down",
  "left",
  "right",
  "page_prev",
  "page_next",
  "hotbar_1",
  "hotbar_2",
  "hotbar_3",
  "hotbar_4",
  "hotbar_5",
  "hotbar_6",
  "hotbar_7",
  "hotbar_8",
  "hotbar_9",
  "open_bag",
  "open_trainer",
  "open_gamemenu",
  "open_guild",
  "open_incubator",
  "open_codex",
  "open_gtl",
  "open_friendlist",
  "screenshot",
  "hide_gui",
]);
export type KeybindAction = (typeof KeybindAction.values)[number];

export const KeybindCategory = defineEnum("KeybindCategory", ["action", "movement", "hotbar", "panel", "utility"]);
export type KeybindCategory = (typeof KeybindCategory.values)[number];

export const KeybindingPresetId = defineEnum("KeybindingPresetId", ["quillet_classic", "wasd_modern"]);
export type KeybindingPresetId = (typeof KeybindingPresetId.values)[number];

export interface KeybindActionRow {
  readonly id: KeybindAction;
  readonly labelZh: string;
  readonly category: KeybindCategory;
  /** Absent for the one action that has no string id. */
  readonly stringId: number | null;
  /** The overworld needs at least one key for it. */
  readonly required: boolean;
  /** It may not be bound to the hotbar digits 1 to 9. */
  readonly forbidDigitHotbar: boolean;
  /** The release phase of a panel that is not open yet. */
  readonly deferredPhaseLabel: string | null;
}

type PresetKeys = Readonly<Record<KeybindingPresetId, readonly string[]>>;

interface ActionSpec {
  readonly labelZh: string;
  readonly category: KeybindCategory;
  readonly stringId: number | null;
  readonly required?: boolean;
  readonly forbidDigitHotbar?: boolean;
  readonly deferredPhaseLabel?: string;
  readonly keys: PresetKeys;
}

const sameKeys = (...keys: string[]): PresetKeys => ({ quillet_classic: keys, wasd_modern: keys });

function hotbarSpec(digit: number): ActionSpec {
  return { labelZh: `快捷键槽 ${digit}`, category: "hotbar", stringId: 1306, keys: sameKeys(`Digit${digit}`) };
}

function movementSpec(labelZh: string, stringId: number, arrowKey: string, letterKey: string): ActionSpec {
  return {
    labelZh,
    category: "movement",
    stringId,
    required: true,
    keys: { quillet_classic: [arrowKey], wasd_modern: [arrowKey, letterKey] },
  };
}

function panelSpec(labelZh: string, stringId: number | null, keys: PresetKeys, deferredPhaseLabel?: string): ActionSpec {
  return {
    labelZh,
    category: "panel",
    stringId,
    forbidDigitHotbar: true,
    keys,
    ...(deferredPhaseLabel === undefined ? {} : { deferredPhaseLabel }),
  };
}

const actionSpecs: Readonly<Record<KeybindAction, ActionSpec>> = {
  key_a: {
    labelZh: "A 键（确认 / 交互）",
    category: "action",
    stringId: 1300,
    required: true,
    keys: { quillet_classic: ["KeyZ"], wasd_modern: ["KeyZ", "Space"] },
  },
  key_b: { labelZh: "B 键（取消）", category: "action", stringId: 1301, keys: sameKeys("KeyX") },
  key_x: { labelZh: "X 键", category: "action", stringId: 1368, keys: { quillet_classic: ["KeyS"], wasd_modern: [] } },
  key_y: { labelZh: "Y 键", category: "action", stringId: 1369, keys: { quillet_classic: ["KeyA"], wasd_modern: [] } },
  up: movementSpec("向上移动", 1302, "ArrowUp", "KeyW"),
  down: movementSpec("向下移动", 1303, "ArrowDown", "KeyS"),
  left: movementSpec("向左移动", 1304, "ArrowLeft", "KeyA"),
  right: movementSpec("向右移动", 1305, "ArrowRight", "KeyD"),
  page_prev: { labelZh: "后退翻页", category: "action", stringId: 1364, keys: sameKeys("PageUp") },
  page_next: { labelZh: "前进翻页", category: "action", stringId: 1363, keys: sameKeys("PageDown") },
  hotbar_1: hotbarSpec(1),
  hotbar_2: hotbarSpec(2),
  hotbar_3: hotbarSpec(3),
  hotbar_4: hotbarSpec(4),
  hotbar_5: hotbarSpec(5),
  hotbar_6: hotbarSpec(6),
  hotbar_7: hotbarSpec(7),
  hotbar_8: hotbarSpec(8),
  hotbar_9: hotbarSpec(9),
  open_bag: panelSpec("背包", 1308, sameKeys("KeyB")),
  open_trainer: panelSpec("训练家名片", 1307, sameKeys("KeyC")),
  open_gamemenu: panelSpec("游戏菜单 / 设置", 1310, { quillet_classic: ["KeyD"], wasd_modern: ["Escape"] }),
  open_guild: panelSpec("公会（Team）", 1313, sameKeys("KeyG")),
  open_incubator: panelSpec("孵蛋器", 1471, sameKeys("KeyI"), "二期"),
  open_codex: panelSpec("图鉴（Pokédex）", null, sameKeys("KeyN")),
  open_gtl: panelSpec("交易行（GTL）", 2352, sameKeys("KeyP"), "二期"),
  open_friendlist: panelSpec("好友列表", 1309, sameKeys("KeyV")),
  screenshot: { labelZh: "截图", category: "utility", stringId: 1314, forbidDigitHotbar: true, keys: sameKeys("F11") },
  hide_gui: { labelZh: "隐藏 GUI", category: "utility", stringId: 1311, forbidDigitHotbar: true, keys: sameKeys("F12") },
};

/** Every action with its label and rules, in table order. */
export const keybindActionTable: readonly KeybindActionRow[] = Object.freeze(
  KeybindAction.values.map((id) => {
    const spec = actionSpecs[id];
    return Object.freeze({
      id,
      labelZh: spec.labelZh,
      category: spec.category,
      stringId: spec.stringId,
      required: spec.required ?? false,
      forbidDigitHotbar: spec.forbidDigitHotbar ?? false,
      deferredPhaseLabel: spec.deferredPhaseLabel ?? null,
    });
  }),
);

const actionRows: ReadonlyMap<string, KeybindActionRow> = new Map(keybindActionTable.map((row) => [row.id, row]));

/** The table row of an action, or undefined for a text that is not an action id. */
export function keybindActionRow(actionId: string): KeybindActionRow | undefined {
  return actionRows.get(actionId);
}

export interface KeybindingPreset {
  readonly id: KeybindingPresetId;
  readonly labelZh: string;
  readonly descriptionZh: string;
}

export const keybindingPresets: readonly KeybindingPreset[] = Object.freeze([
  Object.freeze({
    id: "quillet_classic",
    labelZh: "quillet 经典（默认）",
    descriptionZh: "方向键移动，Z/X/S/A 为 A/B/X/Y，D 为游戏菜单，W/Shift/Space 未绑定",
  }),
  Object.freeze({
    id: "wasd_modern",
    labelZh: "WASD 现代预设",
    descriptionZh: "WASD 与方向键均可移动，Z/Space 确认，Esc 打开游戏菜单",
  }),
] as const);

/** The keys of one action in a preset, as a new list. */
function presetKeys(presetId: KeybindingPresetId, action: KeybindAction): string[] {
  return [...(actionSpecs[action].keys[presetId] ?? actionSpecs[action].keys.quillet_classic)];
}

const keyCode = () => textLength(1, 32);

const Bindings = z.object(
  Object.fromEntries(
    KeybindAction.values.map((action) => [
      action,
      z
        .array(keyCode())
        .max(2)
        .default(() => presetKeys("quillet_classic", action)),
    ]),
  ) as Record<KeybindAction, z.ZodDefault<z.ZodArray<ReturnType<typeof keyCode>>>>,
);

export const KeybindingConfig = defineRecord(
  "KeybindingConfig",
  z.object({
    presetId: KeybindingPresetId.schema.default("quillet_classic"),
    bindings: groupWithDefaults(Bindings),
  }),
);
export type KeybindingConfig = Infer<typeof KeybindingConfig>;
export type KeybindingMap = KeybindingConfig["bindings"];

/** A new config with the preset's keys; an id that is not a preset gives the classic one. */
export function keybindingPreset(presetId: KeybindingPresetId): KeybindingConfig {
  const id: KeybindingPresetId = KeybindingPresetId.check(presetId).ok ? presetId : "quillet_classic";
  const bindings = Object.fromEntries(
    KeybindAction.values.map((action) => [action, presetKeys(id, action)]),
  ) as KeybindingMap;
  return { presetId: id, bindings };
}

// ---- rules ----

export type KeybindingIssueCode = "FORBIDDEN_DIGIT" | "CONFLICT" | "REQUIRED_UNBOUND";

export type KeybindingValidation =
  | { readonly ok: true }
  | {
      readonly ok: false;
      readonly code: KeybindingIssueCode;
      readonly actionId: KeybindAction;
      readonly conflictActionId?: KeybindAction;
      readonly keyCode?: string;
      readonly message: string;
    };

const valid: KeybindingValidation = Object.freeze({ ok: true });

const hotbarDigitPattern = /^Digit[1-9]$/;

/** True for the codes of the digit keys 1 to 9 above the letters. */
export function isHotbarDigitKey(code: string): boolean {
  return hotbarDigitPattern.test(code);
}

const keyLabels: ReadonlyMap<string, string> = new Map([
  ["ArrowUp", "↑"],
  ["ArrowDown", "↓"],
  ["ArrowLeft", "←"],
  ["ArrowRight", "→"],
  ["PageUp", "PgUp"],
  ["PageDown", "PgDn"],
  ["Space", "Space"],
  ["Escape", "Esc"],
  ["Enter", "Enter"],
  ["Backspace", "Backspace"],
  ["Tab", "Tab"],
  ["ShiftLeft", "L-Shift"],
  ["ShiftRight", "R-Shift"],
  ["ControlLeft", "L-Ctrl"],
  ["ControlRight", "R-Ctrl"],
  ["AltLeft", "L-Alt"],
  ["AltRight", "R-Alt"],
]);

/** The short label of a physical key code; codes without one are shown as they are. */
export function formatKeyCode(code: string): string {
  if ((code.length === 4 && code.startsWith("Key")) || (code.length === 6 && code.startsWith("Digit"))) {
    return code.slice(-1);
  }
  return keyLabels.get(code) ?? code;
}

function bindingsOf(config: KeybindingConfig, action: KeybindAction): readonly string[] {
  return config.bindings[action] ?? [];
}

/** Checks one key captured for one binding slot of an action; an empty code clears the slot. */
export function validateKeyAssignment(
  config: KeybindingConfig,
  actionId: KeybindAction,
  slotIndex: 0 | 1,
  keyCode: string,
): KeybindingValidation {
  const code = keyCode.trim();
  if (code === "") return valid;
  const row = keybindActionRow(actionId);
  const label = formatKeyCode(code);
  if (row?.forbidDigitHotbar && isHotbarDigitKey(code)) {
    return {
      ok: false,
      code: "FORBIDDEN_DIGIT",
      actionId,
      keyCode: code,
      message: `「${row.labelZh}」属于功能键，不可改绑为数字快捷键 ${label}（1–9 保留给通用热键栏）。`,
    };
  }
  for (const other of keybindActionTable) {
    const stored = bindingsOf(config, other.id);
    for (let slot = 0; slot < stored.length; slot += 1) {
      if (other.id === actionId && slot === slotIndex) continue;
      if (stored[slot] === code) {
        return {
          ok: false,
          code: "CONFLICT",
          actionId,
          conflictActionId: other.id,
          keyCode: code,
          message: `按键 ${label} 已被「${other.labelZh}」占用，请先解绑或更换其他按键。`,
        };
      }
    }
  }
  return valid;
}

/** Checks a whole config before it is saved; the first failure in table order is answered. */
export function validateKeybindingConfig(config: KeybindingConfig): KeybindingValidation {
  const seen = new Map<string, KeybindActionRow>();
  for (const row of keybindActionTable) {
    const codes = bindingsOf(config, row.id).filter((code) => code.trim() !== "");
    if (row.required && codes.length === 0) {
      return {
        ok: false,
        code: "REQUIRED_UNBOUND",
        actionId: row.id,
        message: `无法保存设置, "${row.labelZh}"键未绑定.`,
      };
    }
    for (const code of codes) {
      const label = formatKeyCode(code);
      if (row.forbidDigitHotbar && isHotbarDigitKey(code)) {
        return {
          ok: false,
          code: "FORBIDDEN_DIGIT",
          actionId: row.id,
          keyCode: code,
          message: `「${row.labelZh}」属于功能键，不可绑定 ${label}。`,
        };
      }
      const earlier = seen.get(code);
      if (earlier) {
        return {
          ok: false,
          code: "CONFLICT",
          actionId: row.id,
          conflictActionId: earlier.id,
          keyCode: code,
          message: `按键 ${label} 同时绑定了「${earlier.labelZh}」与「${row.labelZh}」。`,
        };
      }
      seen.set(code, row);
    }
  }
  return valid;
}

/** The action of each bound key code; when a code is bound twice the first action in table order wins. */
export function buildKeyActionMap(config: KeybindingConfig): Map<string, KeybindAction> {
  const map = new Map<string, KeybindAction>();
  for (const action of KeybindAction.values) {
    for (const code of bindingsOf(config, action)) {
      if (code !== "" && !map.has(code)) map.set(code, action);
    }
  }
  return map;
}
