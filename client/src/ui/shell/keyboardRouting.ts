// Turns the keyboard manager's actions into the shell's interface actions.
import { type KeybindAction, keybindActionTable } from "../../contract";
import type { KeyboardInputCallbacks, KeyboardModalId, ModalKeyAction } from "../../input";
import type { WorldWindowFlags } from "../world/worldViewProps";

/** The keys that open a window over the world; pressed again they close it. */
export type WindowKeyAction = "open_bag" | "open_codex" | "open_trainer" | "open_friendlist" | "open_guild";

const windowKeyFlags: Readonly<Record<Exclude<WindowKeyAction, "open_bag">, keyof WorldWindowFlags>> = {
  open_codex: "pokedexOpen",
  open_trainer: "trainerCardOpen",
  open_friendlist: "socialOpen",
  open_guild: "guildOpen",
};

export function isWindowKeyAction(action: ModalKeyAction): action is WindowKeyAction {
  return action === "open_bag" || Object.hasOwn(windowKeyFlags, action);
}

export function windowFlagOf(action: Exclude<WindowKeyAction, "open_bag">): keyof WorldWindowFlags {
  return windowKeyFlags[action];
}

/** The digit of `hotbar_1` to `hotbar_9`, else null. */
export function hotbarDigit(action: ModalKeyAction): number | null {
  const match = /^hotbar_([1-9])$/.exec(action);
  return match === null ? null : Number(match[1]);
}

export function deferredFeatureText(action: KeybindAction): string | null {
  const row = keybindActionTable.find((entry) => entry.id === action);
  if (row === undefined || row.deferredPhaseLabel === null) return null;
  return "「" + row.labelZh + "」功能将在" + row.deferredPhaseLabel + "开放。";
}

export interface KeyboardOpenWindows {
  readonly battle: boolean;
  readonly hubOpen: boolean;
  readonly anyHubWindowOpen: boolean;
  readonly starterDialogOpen: boolean;
  readonly settingsOpen: boolean;
}

/** The keyboard manager's modal stack, bottom to top. */
export function keyboardModalStack(open: KeyboardOpenWindows): KeyboardModalId[] {
  const stack: KeyboardModalId[] = [];
  if (open.battle) stack.push("battle");
  if (open.hubOpen) stack.push("rpg_panel");
  if (open.anyHubWindowOpen) stack.push("rpg_panel");
  if (open.starterDialogOpen) stack.push("dialog");
  if (open.settingsOpen) stack.push("settings");
  return stack;
}

/** What the routing may do to the shell. */
export interface KeyboardShellActions {
  readonly inWorld: boolean;
  /** Closes the topmost interface layer; false when none is open. */
  closeTopLayer(): boolean;
  takeScreenshot(): void;
  toggleHideGui(): void;
  openSettings(): void;
  closeSettings(): void;
  closeHubWindows(): void;
  closeStarterDialog(): void;
  toggleWindow(action: WindowKeyAction): void;
  triggerContextAction(): void;
  triggerHotbarSlot(digit: number): void;
  sendBattleHotbarKey(digit: number): void;
  showInfoToast(text: string): void;
  setHeldMovement: KeyboardInputCallbacks["onHeldMovementChange"];
  onCaptureKeyCode(code: string): void;
  onCaptureCancel(): void;
}

function closeTopWindow(modal: KeyboardModalId, shell: KeyboardShellActions): void {
  // Dialogs, menus and the summary over a window are layers of their own: the topmost goes first.
  if (shell.closeTopLayer()) return;
  if (modal === "settings") shell.closeSettings();
  else if (modal === "rpg_panel") shell.closeHubWindows();
  else if (modal === "dialog") shell.closeStarterDialog();
}

export function createKeyboardCallbacks(shell: KeyboardShellActions): KeyboardInputCallbacks {
  return {
    onHeldMovementChange: (held) => shell.setHeldMovement?.(held),
    onCaptureKeyCode: (code) => shell.onCaptureKeyCode(code),
    onCaptureCancel: () => shell.onCaptureCancel(),
    onOverworldAction: (action, event) => {
      // Without a window of the keyboard's own, a framed window (e.g. a confirmation) may still be open.
      if ((event.code === "Escape" || action === "key_b") && shell.closeTopLayer()) return;
      if (action === "screenshot") return shell.takeScreenshot();
      if (action === "hide_gui") return shell.toggleHideGui();
      if (action === "open_gamemenu") return shell.openSettings();
      if (shell.inWorld && isWindowKeyAction(action)) return shell.toggleWindow(action);
      if (shell.inWorld && action === "key_a") return shell.triggerContextAction();
      const deferred = deferredFeatureText(action);
      if (deferred !== null) return shell.showInfoToast(deferred);
      const digit = hotbarDigit(action);
      if (shell.inWorld && digit !== null) shell.triggerHotbarSlot(digit);
    },
    onModalAction: (modal, action) => {
      if (action === "screenshot") return shell.takeScreenshot();
      if (action === "escape" || action === "key_b") return closeTopWindow(modal, shell);
      const digit = hotbarDigit(action);
      if (modal === "battle" && digit !== null) return shell.sendBattleHotbarKey(digit);
      if (modal === "rpg_panel" && shell.inWorld && isWindowKeyAction(action)) shell.toggleWindow(action);
    },
  };
}
