import { buildKeyActionMap, type KeybindAction, keybindActionTable, type KeybindingConfig } from "../contract";

/** The windows that take keys away from the overworld while open. */
export type KeyboardModalId = "battle" | "rpg_panel" | "dialog" | "settings";

export type MovementDirection = "up" | "down" | "left" | "right";

export interface HeldMovement {
  up: boolean;
  down: boolean;
  left: boolean;
  right: boolean;
}

export type ModalKeyAction = KeybindAction | "escape";

export type KeyDownResult = "capturing" | "text_input" | "ignored" | "modal" | "overworld";

export interface KeyboardInputCallbacks {
  readonly onHeldMovementChange?: (held: HeldMovement) => void;
  readonly onCaptureKeyCode?: (code: string) => void;
  readonly onCaptureCancel?: () => void;
  readonly onModalAction?: (modalId: KeyboardModalId, action: ModalKeyAction, event: KeyboardEvent) => void;
  readonly onOverworldAction?: (action: KeybindAction, event: KeyboardEvent) => void;
}

const movementActions: ReadonlySet<KeybindAction> = new Set<MovementDirection>(["up", "down", "left", "right"]);

const battleActions: ReadonlySet<KeybindAction> = new Set<KeybindAction>([
  "key_a",
  "key_b",
  ...movementActions,
  ...keybindActionTable.filter((row) => row.category === "hotbar").map((row) => row.id),
  "screenshot",
  "hide_gui",
]);

/** What the settings, RPG panel and dialog windows take from the bindings. */
const windowActions: ReadonlySet<KeybindAction> = new Set<KeybindAction>(["key_b", "screenshot"]);

/** The RPG panel also takes the keys that open its windows, so that the same key closes them again. */
const rpgPanelActions: ReadonlySet<KeybindAction> = new Set<KeybindAction>([
  ...windowActions,
  "open_bag",
  "open_codex",
  "open_trainer",
  "open_friendlist",
  "open_guild",
]);

const modalActions: ReadonlyMap<string, ReadonlySet<KeybindAction>> = new Map<KeyboardModalId, ReadonlySet<KeybindAction>>([
  ["battle", battleActions],
  ["rpg_panel", rpgPanelActions],
  ["dialog", windowActions],
  ["settings", windowActions],
]);

/** Overworld actions whose browser default (page scroll, full screen, dev tools) is stopped. */
const overworldDefaultStopped: ReadonlySet<KeybindAction> = new Set<KeybindAction>(["screenshot", "hide_gui", "key_a"]);

const modifierCodes: ReadonlySet<string> = new Set([
  "ShiftLeft",
  "ShiftRight",
  "ControlLeft",
  "ControlRight",
  "AltLeft",
  "AltRight",
  "MetaLeft",
  "MetaRight",
]);

const textEntryTags: ReadonlySet<string> = new Set(["INPUT", "TEXTAREA", "SELECT"]);

function isMovement(action: KeybindAction | undefined): action is MovementDirection {
  return action !== undefined && movementActions.has(action);
}

function asElement(value: unknown): Element | null {
  if (typeof value !== "object" || value === null) return null;
  return (value as Partial<Node>).nodeType === 1 ? (value as Element) : null;
}

// The nearest "contenteditable" attribute decides; an unknown value inherits.
function inheritsContentEditable(element: Element): boolean {
  for (let node: Element | null = element; node; node = node.parentElement) {
    const value = node.getAttribute("contenteditable");
    if (value === null) continue;
    const state = value.toLowerCase();
    if (state === "" || state === "true" || state === "plaintext-only") return true;
    if (state === "false") return false;
  }
  return false;
}

function isContentEditable(element: Element): boolean {
  const flag = (element as Partial<HTMLElement>).isContentEditable;
  return typeof flag === "boolean" ? flag : inheritsContentEditable(element);
}

/** Whether the event target is a field that takes typed text (the manager leaves its keys alone). */
export function isTextEntry(value: unknown): boolean {
  const element = asElement(value);
  if (!element) return false;
  return textEntryTags.has(element.tagName.toUpperCase()) || isContentEditable(element);
}

function focusedElement(): Element | null {
  return typeof document === "undefined" ? null : document.activeElement;
}

function noHeldMovement(): HeldMovement {
  return { up: false, down: false, left: false, right: false };
}

/**
 * Turns the page's physical key events into key capture for rebinding, actions
 * for the top modal window, and held movement plus actions for the overworld.
 */
export class KeyboardInputManager {
  private config: KeybindingConfig;
  private codeToAction: Map<string, KeybindAction>;
  private callbacks: KeyboardInputCallbacks;
  private capturing = false;
  private modalStack: KeyboardModalId[] = [];
  private readonly held: HeldMovement = noHeldMovement();
  private attachedTarget: EventTarget | null = null;

  private readonly keyDownListener = (event: Event): void => {
    this.handleKeyDown(event as KeyboardEvent);
  };
  private readonly keyUpListener = (event: Event): void => {
    this.handleKeyUp(event as KeyboardEvent);
  };
  private readonly blurListener = (): void => {
    this.clearHeldMovement();
  };

  constructor(config: KeybindingConfig, callbacks: KeyboardInputCallbacks = {}) {
    this.config = config;
    this.codeToAction = buildKeyActionMap(config);
    this.callbacks = callbacks;
  }

  /** Listens on the target (key events in the capture phase); answers a function that detaches. */
  attach(target: EventTarget): () => void {
    if (this.attachedTarget !== target) {
      this.detach();
      target.addEventListener("keydown", this.keyDownListener, { capture: true });
      target.addEventListener("keyup", this.keyUpListener, { capture: true });
      target.addEventListener("blur", this.blurListener);
      this.attachedTarget = target;
    }
    return () => this.detach();
  }

  detach(): void {
    const target = this.attachedTarget;
    if (target) {
      target.removeEventListener("keydown", this.keyDownListener, { capture: true });
      target.removeEventListener("keyup", this.keyUpListener, { capture: true });
      target.removeEventListener("blur", this.blurListener);
      this.attachedTarget = null;
    }
    this.clearHeldMovement();
  }

  updateCallbacks(callbacks: KeyboardInputCallbacks): void {
    this.callbacks = callbacks;
  }

  updateConfig(config: KeybindingConfig): void {
    this.config = config;
    this.codeToAction = buildKeyActionMap(config);
    this.clearHeldMovement();
  }

  getConfig(): KeybindingConfig {
    return this.config;
  }

  setCapturingKeybind(on: boolean): void {
    this.capturing = on;
    if (on) this.clearHeldMovement();
  }

  isCapturingKeybind(): boolean {
    return this.capturing;
  }

  setModalStack(ids: readonly KeyboardModalId[]): void {
    this.modalStack = [...ids];
    if (ids.length > 0) this.clearHeldMovement();
  }

  getTopModal(): KeyboardModalId | undefined {
    return this.modalStack.at(-1);
  }

  getHeldMovement(): HeldMovement {
    return { ...this.held };
  }

  clearHeldMovement(): void {
    const held = this.held;
    if (!held.up && !held.down && !held.left && !held.right) return;
    Object.assign(held, noHeldMovement());
    this.callbacks.onHeldMovementChange?.(this.getHeldMovement());
  }

  handleKeyDown(event: KeyboardEvent): KeyDownResult {
    if (this.capturing) return this.captureKey(event);

    if (isTextEntry(event.target) || isTextEntry(focusedElement())) {
      this.clearHeldMovement();
      return "text_input";
    }
    if (event.ctrlKey || event.metaKey || event.altKey) return "ignored";

    const action = this.codeToAction.get(event.code);
    const top = this.getTopModal();
    if (top !== undefined) return this.routeToModal(top, action, event);
    if (action === undefined) return "ignored";

    if (isMovement(action)) {
      event.preventDefault();
      if (!this.held[action]) {
        this.held[action] = true;
        this.callbacks.onHeldMovementChange?.(this.getHeldMovement());
      }
      return "overworld";
    }
    if (overworldDefaultStopped.has(action)) event.preventDefault();
    if (!event.repeat) this.callbacks.onOverworldAction?.(action, event);
    return "overworld";
  }

  /** Releases a held direction; runs whatever captures keys or which window is open. */
  handleKeyUp(event: KeyboardEvent): void {
    const action = this.codeToAction.get(event.code);
    if (!isMovement(action) || !this.held[action]) return;
    this.held[action] = false;
    this.callbacks.onHeldMovementChange?.(this.getHeldMovement());
  }

  private captureKey(event: KeyboardEvent): KeyDownResult {
    event.preventDefault();
    event.stopPropagation();
    if (event.repeat) return "capturing";
    if (event.code === "Escape") {
      this.callbacks.onCaptureCancel?.();
    } else if (event.code !== "" && !modifierCodes.has(event.code)) {
      this.callbacks.onCaptureKeyCode?.(event.code);
    }
    return "capturing";
  }

  private routeToModal(top: KeyboardModalId, action: KeybindAction | undefined, event: KeyboardEvent): KeyDownResult {
    let modalAction: ModalKeyAction | undefined;
    if (event.code === "Escape") {
      modalAction = "escape";
    } else if (action !== undefined && modalActions.get(top)?.has(action)) {
      modalAction = action;
    }
    if (modalAction === undefined) return "ignored";
    event.preventDefault();
    if (!event.repeat) this.callbacks.onModalAction?.(top, modalAction, event);
    return "modal";
  }
}
