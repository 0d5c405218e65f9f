// The settings window's frame with the inputs the shell gives it; the pages come later.
import type {
  ClientSettings,
  CustomStringPack,
  KeybindingConfig,
  SettingsPageId,
  SocialPreferences,
} from "../../contract";
import { ModalFrame } from "../common";

export interface CapturedKeyEvent {
  readonly seq: number;
  readonly code: string;
}

export interface SettingsModalProps {
  readonly open: boolean;
  readonly settings: ClientSettings;
  readonly keybindings: KeybindingConfig;
  readonly nativeRuntime: boolean;
  readonly cacheReady: boolean;
  readonly serverHttpUrl: string;
  readonly customStringPack?: CustomStringPack;
  readonly initialTab?: SettingsPageId;
  readonly forceCompactMobileLayout?: boolean;
  readonly revertCountdownSeconds?: number;
  readonly onApplySettings: (settings: ClientSettings, keybindings: KeybindingConfig) => void | Promise<void>;
  readonly onPreviewAudioSettings: (sound: ClientSettings["sound"]) => void;
  readonly onOpenStringPackEditor: () => void;
  readonly onResetAllLocalCaches: () => void;
  readonly onCapturingKeybindChange: (on: boolean) => void;
  readonly capturedKeyEvent: CapturedKeyEvent | null;
  readonly captureCancelSeq: number;
  readonly socialPreferences: SocialPreferences | null;
  readonly onUpdateSocialPreferences?: (patch: Partial<SocialPreferences>) => void;
  readonly onClose: () => void;
}

export function SettingsModal(props: SettingsModalProps) {
  if (!props.open) return null;
  return (
    <ModalFrame label="设置" onClose={props.onClose} backdropClassName="settings-modal-backdrop" cardClassName="settings-modal-card">
      <div className="flex items-center justify-between gap-3">
        <h2 className="text-lg font-semibold">设置</h2>
        <button type="button" className="rounded-lg bg-slate-700 px-3 py-1 text-sm" onClick={props.onClose}>
          关闭
        </button>
      </div>
    </ModalFrame>
  );
}
