// The settings window: ten pages edited as drafts and applied on save, key
// capture for rebinding, and the keep-or-revert countdown after a change of
// interface scale or full screen.
import { type ReactNode, useEffect, useRef, useState } from "react";
import {
  ClientSettings,
  type ContractIssue,
  type CustomStringPack,
  defaultClientSettings,
  KeybindingConfig,
  type KeybindingPresetId,
  keybindingPreset,
  keybindingPresets,
  needsRevertConfirmation,
  SettingsPage,
  type SettingsPageId,
  type SocialPreferences,
  type SoundSettings,
  validateKeybindingConfig,
} from "../../contract";
import { audioManager, HudIcon } from "../../media";
import { useEscapeKeyCapture, useModalLayer } from "../common";
import { type CaptureTarget, clearLastKey } from "./bindingEdits";
import { ChatPage } from "./ChatPage";
import { ConfirmRevertDialog, confirmRevertSummary } from "./ConfirmRevertDialog";
import { ControlPage } from "./ControlPage";
import type { UpdateSettingsGroup } from "./draftPage";
import { GameplayPage } from "./GameplayPage";
import type { RevertedRecords } from "./guardedRevert";
import { IntegrationsPage } from "./IntegrationsPage";
import { InterfacePage } from "./InterfacePage";
import { keywordTextOf, parseKeywordText } from "./keywordText";
import { LanguagePage } from "./LanguagePage";
import { OtherPage } from "./OtherPage";
import { SoundPage } from "./SoundPage";
import { settingsPageIcons } from "./settingsPages";
import { useGuardedRevert } from "./useGuardedRevert";
import { type CapturedKeyEvent, useKeyCapture } from "./useKeyCapture";
import { UtilitiesPage } from "./UtilitiesPage";
import { VideoPage } from "./VideoPage";
import "./settingsModal.css";

export interface SettingsModalProps {
  readonly open: boolean;
  /** The applied records. */
  readonly settings: ClientSettings;
  readonly keybindings: KeybindingConfig;
  readonly nativeRuntime: boolean;
  readonly cacheReady: boolean;
  readonly serverHttpUrl: string;
  readonly customStringPack?: CustomStringPack | null;
  readonly initialTab?: SettingsPageId;
  readonly forceCompactMobileLayout?: boolean;
  readonly revertCountdownSeconds?: number;
  /** Applies and stores both records at once. */
  readonly onApplySettings: (settings: ClientSettings, keybindings: KeybindingConfig) => void | Promise<unknown>;
  /** Hands sound settings to the audio manager without storing them. */
  readonly onPreviewAudioSettings: (sound: SoundSettings) => void;
  readonly onOpenStringPackEditor: () => void;
  readonly onResetAllLocalCaches: () => void;
  readonly onCapturingKeybindChange: (capturing: boolean) => void;
  readonly capturedKeyEvent?: CapturedKeyEvent | null;
  readonly captureCancelSeq: number;
  readonly socialPreferences?: SocialPreferences | null;
  readonly onUpdateSocialPreferences?: (patch: Partial<SocialPreferences>) => void | Promise<unknown>;
  readonly onClose: () => void;
}

export const settingsTitle = "设置（quillet 同构 10 页签）";
export const resetDraftsNotice = "已恢复全部默认草稿，点击「保存并应用」写入生效。";
export const clearedLocalCachesNotice = "已清空本机设置与键位 localStorage 缓存并重置默认值。";
export const revertedNotice = "影像模式已还原至上次可用配置。";

interface Drafts {
  /** The applied records the drafts were copied from. */
  readonly source: RevertedRecords;
  readonly settings: ClientSettings;
  readonly keybindings: KeybindingConfig;
  readonly keywordText: string;
}

function draftsFrom(source: RevertedRecords): Drafts {
  return {
    source,
    settings: source.settings,
    keybindings: source.keybindings,
    keywordText: keywordTextOf(source.settings.chat.wordPingKeywords),
  };
}

function recordIssueText(issues: readonly ContractIssue[]): string {
  const issue = issues[0];
  if (issue === undefined) return "设置未通过校验，未保存。";
  const where = issue.path.length > 0 ? issue.path.join(".") : "(root)";
  return "设置未通过校验，未保存（" + where + "）：" + issue.message;
}

type CheckedRecords = { readonly ok: true; readonly records: RevertedRecords } | { readonly ok: false; readonly error: string };

/** Both records as their checks normalise them, or the text of the first issue. */
function checkRecords(settings: ClientSettings, keybindings: KeybindingConfig): CheckedRecords {
  const settingsCheck = ClientSettings.check(settings);
  if (!settingsCheck.ok) return { ok: false, error: recordIssueText(settingsCheck.issues) };
  const bindingsCheck = KeybindingConfig.check(keybindings);
  if (!bindingsCheck.ok) return { ok: false, error: recordIssueText(bindingsCheck.issues) };
  return { ok: true, records: { settings: settingsCheck.value, keybindings: bindingsCheck.value } };
}

export function SettingsModal(props: SettingsModalProps) {
  const {
    open,
    settings,
    keybindings,
    nativeRuntime,
    cacheReady,
    serverHttpUrl,
    customStringPack,
    initialTab = "video",
    forceCompactMobileLayout = false,
    revertCountdownSeconds = 15,
    onApplySettings,
    onPreviewAudioSettings,
    onOpenStringPackEditor,
    onResetAllLocalCaches,
    onCapturingKeybindChange,
    capturedKeyEvent,
    captureCancelSeq,
    socialPreferences = null,
    onUpdateSocialPreferences,
    onClose,
  } = props;
  const latest = useRef(props);
  latest.current = props;

  const [page, setPage] = useState<SettingsPageId>(initialTab);
  const [drafts, setDrafts] = useState<Drafts | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);

  const capture = useKeyCapture({
    bindings: drafts?.keybindings ?? null,
    setBindings: (next) => setDrafts((current) => (current === null ? current : { ...current, keybindings: next })),
    setError,
    setNotice,
    capturedKeyEvent,
    captureCancelSeq,
    onCapturingKeybindChange,
  });

  const revert = useGuardedRevert({
    countdownSeconds: revertCountdownSeconds,
    applied: () => ({ settings: latest.current.settings, keybindings: latest.current.keybindings }),
    apply: (nextSettings, nextKeybindings) => latest.current.onApplySettings(nextSettings, nextKeybindings),
    onReverted: (records) => {
      setDrafts((current) => (current === null ? current : { ...draftsFrom(records), source: current.source }));
      setNotice(revertedNotice);
    },
  });

  // Opening copies the applied records into the drafts; so does every change of
  // them while open (a save, a revert, a reset), which keeps the notice.
  if (open && (drafts === null || drafts.source.settings !== settings || drafts.source.keybindings !== keybindings)) {
    if (drafts === null) setNotice(null);
    setDrafts(draftsFrom({ settings, keybindings }));
    setError(null);
  }
  // Closing drops the drafts, the capture, the error and the notice.
  if (!open && drafts !== null) {
    setDrafts(null);
    capture.setTarget(null);
    setError(null);
    setNotice(null);
  }

  // Whatever closed the window, a previewed volume does not outlive the draft.
  const wasOpen = useRef(open);
  useEffect(() => {
    if (wasOpen.current && !open) latest.current.onPreviewAudioSettings(latest.current.settings.sound);
    wasOpen.current = open;
  }, [open]);

  const close = () => onClose();
  const isTop = useModalLayer(open, close);
  // The keyboard manager leaves text fields alone, so Escape typed in one is taken here;
  // while a key cap waits, Escape cancels the capture instead.
  useEscapeKeyCapture(open && capture.target === null, isTop, close);

  const backdropRef = useRef<HTMLDivElement>(null);
  const cardRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    // The keep-or-revert dialog, shown again on reopening, keeps the focus it took.
    if (open && !backdropRef.current?.contains(document.activeElement)) cardRef.current?.focus({ preventScroll: true });
  }, [open]);

  if (!open || drafts === null) return null;

  const update: UpdateSettingsGroup = (group, patch) => {
    const nextGroup = { ...drafts.settings[group], ...patch };
    setDrafts({ ...drafts, settings: { ...drafts.settings, [group]: nextGroup } });
    if (group === "sound") onPreviewAudioSettings(nextGroup as SoundSettings);
  };

  const pickPreset = (presetId: KeybindingPresetId) => {
    const preset = keybindingPresets.find((entry) => entry.id === presetId);
    setDrafts({ ...drafts, keybindings: keybindingPreset(presetId) });
    setError(null);
    setNotice("已切换为「" + (preset?.labelZh ?? presetId) + "」（点击保存生效）");
  };

  const startCapture = (target: CaptureTarget) => capture.setTarget(target);

  // A key cap waits only while its page is shown, so keys typed on another page stay there.
  const showPage = (next: SettingsPageId) => {
    if (next !== page) capture.setTarget(null);
    setPage(next);
  };

  const clearLast = (actionId: CaptureTarget["actionId"]) => {
    setDrafts({ ...drafts, keybindings: clearLastKey(drafts.keybindings, actionId) });
    setError(null);
  };

  const resetDrafts = () => {
    const defaults = defaultClientSettings();
    setDrafts({ ...drafts, settings: defaults, keybindings: keybindingPreset("quillet_classic"), keywordText: "" });
    onPreviewAudioSettings(defaults.sound);
    setError(null);
    setNotice(resetDraftsNotice);
  };

  const save = () => {
    capture.setTarget(null);
    const wordPingKeywords = parseKeywordText(drafts.keywordText);
    const nextSettings: ClientSettings = { ...drafts.settings, chat: { ...drafts.settings.chat, wordPingKeywords } };
    const bindingCheck = validateKeybindingConfig(drafts.keybindings);
    if (!bindingCheck.ok) {
      setError(bindingCheck.message);
      showPage("control");
      audioManager.playUiCue("error");
      return;
    }
    const checked = checkRecords(nextSettings, drafts.keybindings);
    if (!checked.ok) {
      setError(checked.error);
      audioManager.playUiCue("error");
      return;
    }
    setError(null);
    const next = checked.records;
    if (needsRevertConfirmation(settings, next.settings)) {
      revert.start({ settings, keybindings }, next);
      return;
    }
    void Promise.resolve(onApplySettings(next.settings, next.keybindings)).catch(() => undefined);
    audioManager.playUiCue("confirm");
    onClose();
  };

  const manageStringPack = () => {
    onClose();
    onOpenStringPackEditor();
  };

  const clearLocalCaches = () => {
    onResetAllLocalCaches();
    setNotice(clearedLocalCachesNotice);
  };

  const revertNow = () => {
    if (revert.revertNow()) audioManager.playUiCue("cancel");
  };

  const keep = () => {
    if (!revert.keep()) return;
    audioManager.playUiCue("confirm");
    onClose();
  };

  const currentPage = SettingsPage.find((entry) => entry.id === page) ?? SettingsPage[0];
  const draftProps = { draft: drafts.settings, update };
  const pages: Record<SettingsPageId, () => ReactNode> = {
    video: () => <VideoPage {...draftProps} nativeRuntime={nativeRuntime} />,
    sound: () => <SoundPage {...draftProps} />,
    control: () => (
      <ControlPage
        {...draftProps}
        bindings={drafts.keybindings}
        captureTarget={capture.target}
        onPickPreset={pickPreset}
        onStartCapture={startCapture}
        onClearLastKey={clearLast}
      />
    ),
    gameplay: () => (
      <GameplayPage
        {...draftProps}
        socialPreferences={socialPreferences}
        onUpdateSocialPreferences={
          onUpdateSocialPreferences === undefined ? undefined : (patch) => void onUpdateSocialPreferences(patch)
        }
      />
    ),
    other: () => (
      <OtherPage
        nativeRuntime={nativeRuntime}
        cacheReady={cacheReady}
        serverHttpUrl={serverHttpUrl}
        customStringPack={customStringPack}
        onManageStringPack={manageStringPack}
        onClearLocalCaches={clearLocalCaches}
      />
    ),
    language: () => <LanguagePage />,
    chat: () => (
      <ChatPage
        {...draftProps}
        keywordText={drafts.keywordText}
        onKeywordTextChange={(keywordText) => setDrafts({ ...drafts, keywordText })}
      />
    ),
    utilities: () => <UtilitiesPage />,
    interface: () => <InterfacePage {...draftProps} />,
    integrations: () => <IntegrationsPage />,
  };

  const compact = forceCompactMobileLayout;
  return (
    <div
      ref={backdropRef}
      className="settings-modal-backdrop fixed inset-0 z-40 flex items-center justify-center bg-slate-950/75 p-4 backdrop-blur-sm"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) close();
      }}
    >
      <div
        ref={cardRef}
        role="dialog"
        aria-modal="true"
        aria-labelledby="settings-modal-title"
        tabIndex={-1}
        className={`settings-modal-card flex w-full max-w-[56rem] flex-col overflow-hidden rounded-2xl border border-slate-700 bg-slate-900 text-slate-100 shadow-2xl outline-none ${
          compact ? "settings-modal-compact h-[94dvh] max-h-[380px]" : "h-[86vh] max-h-[680px]"
        }`}
      >
        <header className="flex items-center justify-between gap-3 border-b border-slate-800 px-4 py-2.5">
          <h2 id="settings-modal-title" className="flex items-center gap-2 text-base font-semibold">
            <HudIcon kind="settings" size={18} className="text-indigo-300" />
            {settingsTitle}
          </h2>
          <span className="hidden text-xs text-slate-400 md:inline">草稿切换页签不丢失 · Esc / 取消关闭</span>
          <button
            type="button"
            aria-label="关闭设置面板"
            className="flex shrink-0 items-center gap-1 whitespace-nowrap rounded-md px-2 py-1 text-sm text-slate-300 hover:bg-slate-800 hover:text-white"
            onClick={close}
          >
            <HudIcon kind="close" size={14} />
            关闭
          </button>
        </header>
        <div className="flex min-h-0 flex-1">
          <nav
            aria-label="设置分类页签"
            className={`settings-tab-nav flex shrink-0 flex-col gap-1 overflow-y-auto border-r border-slate-800 bg-slate-950/40 p-2 ${
              compact ? "w-28" : "w-32 md:w-52"
            }`}
          >
            {SettingsPage.map((entry) => {
              const current = entry.id === page;
              return (
                <button
                  key={entry.id}
                  type="button"
                  aria-current={current ? "page" : undefined}
                  className={`flex items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm ${
                    current ? "bg-indigo-600/30 text-white" : "text-slate-300 hover:bg-slate-800"
                  }`}
                  onClick={() => showPage(entry.id)}
                >
                  <HudIcon kind={settingsPageIcons[entry.id]} size={15} />
                  <span className="flex-1 truncate">{entry.labelZh}</span>
                  {entry.availability === "deferred" && (
                    <span aria-hidden="true" className="settings-tab-badge hidden rounded bg-slate-700/70 px-1 text-[10px] text-slate-300 md:inline">
                      二期
                    </span>
                  )}
                </button>
              );
            })}
          </nav>
          <section className="settings-scroll-pane flex min-w-0 flex-1 flex-col gap-2 overflow-y-auto px-4 py-3">
            <h3 className="text-lg font-semibold text-slate-50">{currentPage?.labelZh}</h3>
            <p className="text-xs text-slate-400">
              {"词条 #" + currentPage?.stringId + " · 实时项即刻预览，影像模式改动触发 15 秒安全回滚确认"}
            </p>
            {/* The message stays in view while the page scrolls, e.g. beside a key cap far down. */}
            {error !== null ? (
              <p role="alert" className="sticky top-0 z-10 rounded-md border border-red-500/60 bg-red-950 px-3 py-2 text-sm text-red-200 shadow-[0_-0.75rem_0_0_var(--color-slate-900)]">
                {error}
              </p>
            ) : notice !== null ? (
              <p role="status" className="sticky top-0 z-10 rounded-md border border-sky-600/50 bg-sky-950 px-3 py-2 text-sm text-sky-200 shadow-[0_-0.75rem_0_0_var(--color-slate-900)]">
                {notice}
              </p>
            ) : null}
            {pages[page]()}
          </section>
        </div>
        <footer className="settings-modal-footer flex flex-wrap items-center justify-between gap-2 whitespace-nowrap border-t border-slate-800 px-4 py-2.5">
          <button
            type="button"
            className="rounded-lg border border-slate-700 px-3 py-1.5 text-sm text-slate-200 hover:bg-slate-800"
            onClick={resetDrafts}
          >
            恢复默认
          </button>
          <span className="flex gap-2">
            <button
              type="button"
              className="rounded-lg border border-slate-700 px-3 py-1.5 text-sm text-slate-200 hover:bg-slate-800"
              onClick={close}
            >
              取消 (Cancel)
            </button>
            <button
              type="button"
              className="rounded-lg bg-indigo-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-indigo-500"
              onClick={save}
            >
              保存并应用 (Save)
            </button>
          </span>
        </footer>
      </div>
      <ConfirmRevertDialog
        open={revert.pending !== null}
        remainingSeconds={revert.pending?.remainingSeconds ?? 0}
        summaryText={confirmRevertSummary}
        onKeep={keep}
        onRevert={revertNow}
      />
    </div>
  );
}
