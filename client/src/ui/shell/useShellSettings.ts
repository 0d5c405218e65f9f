// The applied settings, key bindings and string pack: loaded once, stored on change,
// and handed to the audio manager, full screen and the world session as they change.
import { type RefObject, useCallback, useEffect, useMemo, useRef, useState } from "react";
import {
  ClientSettings,
  type CustomStringPack,
  defaultClientSettings,
  type KeybindingConfig,
  keybindingPreset,
  type QolPrefs,
  qolPrefsFromSettings,
} from "../../contract";
import { applyFullscreenPreference, audioManager } from "../../media";
import type { ToastTone } from "../../net";
import {
  clearClientSettings,
  clearCustomStringPack,
  clearKeybindingConfig,
  loadClientSettings,
  loadCustomStringPack,
  loadKeybindingConfig,
  saveClientSettings,
  saveCustomStringPack,
  saveKeybindingConfig,
} from "../../storage";
import type { WorldSessionCommands } from "../world/worldViewProps";

export const hudHiddenText = "已隐藏大世界 HUD，再按 F12 或点击右上角按钮恢复显示。";
export const hudShownText = "已恢复大世界 HUD 显示。";

export interface ShellSettingsDeps {
  readonly session: WorldSessionCommands;
  readonly showToast: (text: string, tone: ToastTone) => void;
}

export interface ShellSettings {
  readonly settings: ClientSettings;
  readonly keybindings: KeybindingConfig;
  readonly customStringPack: CustomStringPack | undefined;
  readonly qolPrefs: QolPrefs;
  readonly settingsRef: RefObject<ClientSettings>;
  readonly stringPackRef: RefObject<CustomStringPack | undefined>;
  onApplySettings(settings: ClientSettings, keybindings: KeybindingConfig): void;
  onPreviewAudioSettings(sound: ClientSettings["sound"]): void;
  onResetAllLocalCaches(): void;
  onUpdateQolPrefs(patch: Partial<QolPrefs>): void;
  onUpdateChatSettings(patch: Partial<ClientSettings["chat"]>): void;
  onApplyCustomStringPack(pack: CustomStringPack | undefined): void;
  /** Flips the hidden interface, stores it and says so. */
  toggleHideGui(): void;
  /** Shows the hidden interface again and stores it. */
  showGui(): void;
}

export function useShellSettings(deps: ShellSettingsDeps): ShellSettings {
  const [settings, setSettings] = useState<ClientSettings>(loadClientSettings);
  const [keybindings, setKeybindings] = useState<KeybindingConfig>(loadKeybindingConfig);
  const [customStringPack, setCustomStringPack] = useState<CustomStringPack | undefined>(loadCustomStringPack);
  const depsRef = useRef(deps);
  depsRef.current = deps;
  const settingsRef = useRef(settings);
  settingsRef.current = settings;
  const stringPackRef = useRef(customStringPack);
  stringPackRef.current = customStringPack;

  const sound = settings.sound;
  useEffect(() => {
    audioManager.updateSettings(sound);
  }, [sound]);

  /**
   * Applies and stores new settings at once, so that callbacks see them before the next render.
   * A record that fails its check is refused whole: the held settings stay storable, so a bad
   * change cannot make every later change go unsaved. Answers whether it was applied.
   */
  const commit = useCallback((next: ClientSettings): boolean => {
    const checked = ClientSettings.check(next);
    if (!checked.ok) return false;
    settingsRef.current = checked.value;
    setSettings(checked.value);
    saveClientSettings(checked.value);
    return true;
  }, []);

  /** The server answers whispers by the do-not-disturb state it was last told. */
  const sendDndWhenChanged = useCallback((previous: ClientSettings, next: ClientSettings) => {
    if (next.chat.dndEnabled !== previous.chat.dndEnabled || next.chat.dndAutoReply !== previous.chat.dndAutoReply) {
      depsRef.current.session.setChatDnd(next.chat.dndEnabled, next.chat.dndAutoReply);
    }
  }, []);

  const onApplySettings = useCallback(
    (next: ClientSettings, nextKeybindings: KeybindingConfig) => {
      const previous = settingsRef.current;
      if (!commit(next)) return;
      setKeybindings(nextKeybindings);
      saveKeybindingConfig(nextKeybindings);
      audioManager.updateSettings(next.sound);
      if (next.video.fullscreen !== previous.video.fullscreen) {
        void applyFullscreenPreference(next.video.fullscreen).then((result) => {
          if (result.note !== undefined) depsRef.current.showToast(result.note, result.ok ? "info" : "warning");
        });
      }
      sendDndWhenChanged(previous, next);
    },
    [commit, sendDndWhenChanged],
  );

  const onResetAllLocalCaches = useCallback(() => {
    clearClientSettings();
    clearKeybindingConfig();
    const previous = settingsRef.current;
    const defaults = defaultClientSettings();
    settingsRef.current = defaults;
    setSettings(defaults);
    setKeybindings(keybindingPreset("quillet_classic"));
    audioManager.updateSettings(defaults.sound);
    void applyFullscreenPreference(false);
    // Defaults turn do-not-disturb off, so the server must stop auto-replying too.
    sendDndWhenChanged(previous, defaults);
  }, [sendDndWhenChanged]);

  const onUpdateQolPrefs = useCallback(
    (patch: Partial<QolPrefs>) => {
      const current = settingsRef.current;
      const gameplay = { ...current.gameplay };
      const mobile = { ...current.mobile };
      if (patch.fastTextSkipJoyDialogue !== undefined) {
        gameplay.fastTextSkipJoyDialogue = patch.fastTextSkipJoyDialogue;
        gameplay.textSpeed = patch.fastTextSkipJoyDialogue ? "fast" : "normal";
      }
      if (patch.showShinyCounterHud !== undefined) gameplay.showShinyCounterHud = patch.showShinyCounterHud;
      if (patch.showEncounterRateCard !== undefined) gameplay.showEncounterRateCard = patch.showEncounterRateCard;
      if (patch.virtualTouchControlsMode !== undefined) mobile.showOnScreenControls = patch.virtualTouchControlsMode;
      commit({ ...current, gameplay, mobile });
    },
    [commit],
  );

  const onUpdateChatSettings = useCallback(
    (patch: Partial<ClientSettings["chat"]>) => {
      const current = settingsRef.current;
      const chat = { ...current.chat, ...patch };
      if (!commit({ ...current, chat })) return;
      if (patch.dndEnabled !== undefined || patch.dndAutoReply !== undefined) {
        depsRef.current.session.setChatDnd(chat.dndEnabled, chat.dndAutoReply);
      }
    },
    [commit],
  );

  const onApplyCustomStringPack = useCallback((pack: CustomStringPack | undefined) => {
    stringPackRef.current = pack;
    setCustomStringPack(pack);
    if (pack === undefined) clearCustomStringPack();
    else saveCustomStringPack(pack);
  }, []);

  const setHideGui = useCallback(
    (hideGui: boolean) => {
      const current = settingsRef.current;
      commit({ ...current, interface: { ...current.interface, hideGui } });
    },
    [commit],
  );

  const toggleHideGui = useCallback(() => {
    const hide = !settingsRef.current.interface.hideGui;
    setHideGui(hide);
    depsRef.current.showToast(hide ? hudHiddenText : hudShownText, "info");
  }, [setHideGui]);

  const qolPrefs = useMemo(() => qolPrefsFromSettings(settings), [settings]);

  return {
    settings,
    keybindings,
    customStringPack,
    qolPrefs,
    settingsRef,
    stringPackRef,
    onApplySettings,
    onPreviewAudioSettings: useCallback((next: ClientSettings["sound"]) => audioManager.updateSettings(next), []),
    onResetAllLocalCaches,
    onUpdateQolPrefs,
    onUpdateChatSettings,
    onApplyCustomStringPack,
    toggleHideGui,
    showGui: useCallback(() => setHideGui(false), [setHideGui]),
  };
}
