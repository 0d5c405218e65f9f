// The client's root: the one owner of its state. It shows the ROM tab or the online tab
// (the lobby, or the world while a snapshot is held) under the header and the notices,
// wires the world session, the keyboard, settings and screenshots.
import { lazy, Suspense, useCallback, useEffect, useMemo, useRef, useState } from "react";
import { isNativeRuntime } from "../../bridge";
import type { DuplicateLoginKick } from "../../contract";
import { type HeldMovement, KeyboardInputManager, type MovementDirection } from "../../input";
import { mapBundleCache } from "../../map";
import { audioManager, buildAppInfo } from "../../media";
import type { ToastTone, WorldSession } from "../../net";
import { createModalLayerStack, ModalLayerProvider } from "../common";
import { AccountLobby, type AccountLobbyController, useAccountLobby } from "../lobby";
import { forgetFailedAssetImages } from "../overworld";
import { RomImportWizard, type RomImportShellTab, useRomImportWizard } from "../romImport";
import { type CapturedKeyEvent, SettingsModal } from "../settings";
import type { OverworldCaptureHandle, WorldViewProps } from "../world";
import { battleHotbarKeyAction } from "./battleHotbarKey";
import { HiddenGuiButton } from "./HiddenGuiButton";
import { createKeyboardCallbacks, keyboardModalStack, type WindowKeyAction, windowFlagOf } from "./keyboardRouting";
import { downloadBlob, screenshotFileName } from "./screenshot";
import { createSessionRelay } from "./sessionRelay";
import { ShellHeader } from "./ShellHeader";
import { ShellNotices } from "./ShellNotices";
import { defaultShellServices, type ShellServices } from "./shellServices";
import type { ShellToast } from "./toast";
import { useShellSettings } from "./useShellSettings";
import { useSocialOverviews } from "./useSocialOverviews";
import { type WorldHost, useWorldHost } from "./useWorldHost";

export const noCanvasScreenshotText = "当前界面暂无大世界画布可截图，请先进入关都地图后再按 F11。";
export const failedScreenshotText = "画布截图失败：当前渲染上下文未返回图像数据。";
export const stringPackEditorOutsideWorldText = "请先登录并进入关都大世界地图后再打开字串包编辑器。";

export function screenshotSavedText(fileName: string): string {
  return "已保存大世界画布截图 PNG（" + fileName + "）。";
}

export interface ClientAppProps {
  /** The game-server calls; each defaults to the real one. */
  readonly services?: Partial<ShellServices>;
}

// The world view and its windows load apart from the first screen; opening the online tab fetches them.
const loadWorldView = () => import("../world/WorldView").then(({ WorldView }) => ({ default: WorldView }));
const WorldView = lazy(loadWorldView);

const noHeldMovement: HeldMovement = { up: false, down: false, left: false, right: false };
const appInfo = buildAppInfo();

function themeClass(themeTone: string): string {
  if (themeTone === "kanto_classic") return "client-theme-kanto";
  if (themeTone === "high_contrast") return "client-theme-high-contrast";
  return "";
}

export function ClientApp({ services: serviceOverrides }: ClientAppProps = {}) {
  const services = useMemo<ShellServices>(() => ({ ...defaultShellServices, ...serviceOverrides }), [serviceOverrides]);
  const [tab, setTab] = useState<RomImportShellTab>("rom_cache");
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [stringPackEditorSeq, setStringPackEditorSeq] = useState(0);
  const [toast, setToast] = useState<ShellToast | null>(null);
  const [errorBanner, setErrorBanner] = useState<string | null>(null);
  const [duplicateLogin, setDuplicateLogin] = useState<DuplicateLoginKick | null>(null);
  const [heldMovement, setHeldMovement] = useState<HeldMovement>(noHeldMovement);
  const [virtualDirection, setVirtualDirection] = useState<MovementDirection | null>(null);
  const [virtualRun, setVirtualRun] = useState(false);
  const [contextActionSeq, setContextActionSeq] = useState(0);
  const [capturedKeyEvent, setCapturedKeyEvent] = useState<CapturedKeyEvent | null>(null);
  const [captureCancelSeq, setCaptureCancelSeq] = useState(0);
  const [cachedMapCount, setCachedMapCount] = useState(() => mapBundleCache.size);
  const [layerStack] = useState(createModalLayerStack);
  const captureHandleRef = useRef<OverworldCaptureHandle | null>(null);
  const nativeRuntime = isNativeRuntime();

  const showToast = useCallback((text: string, tone: ToastTone) => setToast({ text, tone }), []);

  // The session lives in the world host; the relay reaches whichever is held at call time.
  const worldRef = useRef<WorldHost | null>(null);
  const sessionRelay = useMemo(() => createSessionRelay((): WorldSession | null => worldRef.current?.sessionRef.current ?? null), []);
  const shellSettings = useShellSettings({ session: sessionRelay, showToast });
  const { settings, keybindings } = shellSettings;

  const lobbyRef = useRef<AccountLobbyController | null>(null);
  const world = useWorldHost({
    settingsRef: shellSettings.settingsRef,
    stringPackRef: shellSettings.stringPackRef,
    showToast,
    onDuplicateLogin: setDuplicateLogin,
    refreshCharacters: () => lobbyRef.current?.refreshCharactersQuietly(),
    enterWorldSession: services.enterWorldSession,
  });
  worldRef.current = world;

  const wizard = useRomImportWizard({ setErrorBanner, onSelectTab: setTab });
  // A new lock manifest (a bake during this page's life): images that failed before may exist now.
  const lockManifest = wizard.state.lockManifest;
  useEffect(() => {
    if (lockManifest !== null) forgetFailedAssetImages();
  }, [lockManifest]);

  const lobby = useAccountLobby(
    {
      setErrorBanner,
      clearDuplicateLoginNotice: () => setDuplicateLogin(null),
      clearToast: () => setToast(null),
      showToast,
      enterWorld: world.enterWorld,
      leaveWorld: world.leaveWorld,
    },
    services,
  );
  lobbyRef.current = lobby;

  const snapshot = world.state.snapshot;
  const inWorld = snapshot !== null;
  const accessToken = lobby.state.accessToken;
  const localCharacterId = snapshot?.localPlayer?.characterId ?? null;

  const social = useSocialOverviews({
    accessToken,
    characterId: localCharacterId,
    services,
    showToast,
    onSignedOutOfWorld: () => {
      world.setWindowOpen("socialOpen", false);
      world.setWindowOpen("guildOpen", false);
    },
  });

  // ---- start ----
  useEffect(() => mapBundleCache.subscribe(() => setCachedMapCount(mapBundleCache.size)), []);
  useEffect(
    () => () => {
      const held = worldRef.current?.sessionRef.current;
      if (held) {
        try {
          held.logout();
        } catch {
          // Gone already.
        }
      }
    },
    [],
  );

  useEffect(() => {
    if (tab === "online_lobby") void loadWorldView();
  }, [tab]);

  // ---- server status whenever the lobby shows ----
  const refreshServerStatus = lobby.onRefreshServerStatus;
  useEffect(() => {
    if (tab === "online_lobby" && !inWorld) refreshServerStatus();
  }, [tab, inWorld, refreshServerStatus]);

  // ---- interface scale ----
  const uiScale = settings.video.uiScale;
  useEffect(() => {
    const root = document.documentElement;
    root.style.fontSize = Math.round(uiScale * 100) + "%";
    return () => {
      root.style.fontSize = "100%";
    };
  }, [uiScale]);

  // ---- screenshots ----
  const takeScreenshot = useCallback(() => {
    const handle = captureHandleRef.current;
    if (handle === null) {
      showToast(noCanvasScreenshotText, "info");
      return;
    }
    void handle.capturePngBlob().then(
      (blob) => {
        if (!blob) {
          showToast(failedScreenshotText, "warning");
          audioManager.playUiCue("error");
          return;
        }
        const fileName = screenshotFileName(new Date());
        downloadBlob(blob, fileName);
        audioManager.playUiCue("screenshot");
        showToast(screenshotSavedText(fileName), "success");
      },
      () => {
        showToast(failedScreenshotText, "warning");
        audioManager.playUiCue("error");
      },
    );
  }, [showToast]);

  // ---- keyboard ----
  const managerRef = useRef<KeyboardInputManager | null>(null);
  managerRef.current ??= new KeyboardInputManager(keybindings);
  const manager = managerRef.current;
  useEffect(() => manager.attach(window), [manager]);
  useEffect(() => manager.updateConfig(keybindings), [manager, keybindings]);

  const { hubTab, windows, battleState } = world.state;
  const anyHubWindowOpen = windows.pokedexOpen || windows.trainerCardOpen || windows.socialOpen || windows.guildOpen;
  useEffect(() => {
    manager.setModalStack(
      keyboardModalStack({
        battle: battleState !== null,
        hubOpen: hubTab !== null,
        anyHubWindowOpen,
        starterDialogOpen: windows.starterDialogOpen,
        settingsOpen,
      }),
    );
  }, [manager, battleState, hubTab, anyHubWindowOpen, windows.starterDialogOpen, settingsOpen]);

  const toggleWindow = (action: WindowKeyAction) => {
    if (action === "open_bag") {
      world.setHubTab(hubTab === "bag" ? null : "bag");
      return;
    }
    const flag = windowFlagOf(action);
    world.setWindowOpen(flag, !windows[flag]);
  };

  useEffect(() => {
    manager.updateCallbacks(
      createKeyboardCallbacks({
        inWorld,
        // The hub and the four community windows close together once nothing is open over them.
        closeTopLayer: () => {
          if (layerStack.topKind() !== "world_window") return layerStack.closeTop();
          world.closeHubWindows();
          return true;
        },
        takeScreenshot,
        toggleHideGui: shellSettings.toggleHideGui,
        openSettings: () => setSettingsOpen(true),
        closeSettings: () => setSettingsOpen(false),
        closeHubWindows: world.closeHubWindows,
        closeStarterDialog: () => world.setWindowOpen("starterDialogOpen", false),
        toggleWindow,
        triggerContextAction: () => setContextActionSeq((seq) => seq + 1),
        triggerHotbarSlot: (digit) => world.session.triggerHotbarSlot("general", digit),
        sendBattleHotbarKey: (digit) => {
          const battle = world.state.battleState;
          const action = battle === null ? null : battleHotbarKeyAction(battle, digit);
          if (action !== null) world.session.sendBattleAction(action);
        },
        showInfoToast: (text) => showToast(text, "info"),
        setHeldMovement,
        onCaptureKeyCode: (code) => setCapturedKeyEvent((last) => ({ seq: (last?.seq ?? 0) + 1, code })),
        onCaptureCancel: () => setCaptureCancelSeq((seq) => seq + 1),
      }),
    );
  });

  // ---- the world view ----
  const worldViewProps: WorldViewProps | null =
    snapshot === null
      ? null
      : {
          snapshot,
          connectionStatus: world.state.connectionStatus,
          rpgState: world.state.rpgState,
          pcState: world.state.pcState,
          battleState,
          pvpInvite: world.state.pvpInvite,
          rpgErrorCount: world.state.rpgErrorCount,
          onDismissInvite: () => world.setPvpInvite(null),
          lastRejection: world.state.lastRejection,
          latestChatBubble: world.state.latestChatBubble,
          feedItems: world.state.feedItems,
          session: world.session,
          onLeaveWorld: world.leaveWorld,
          accessToken,
          accountRole: lobby.state.account?.role ?? null,
          nativeRuntime,
          cacheReady: wizard.state.lockManifest?.ready === true,
          lockManifest: wizard.state.lockManifest,
          settings,
          keybindings,
          qolPrefs: shellSettings.qolPrefs,
          customStringPack: shellSettings.customStringPack,
          onUpdateQolPrefs: shellSettings.onUpdateQolPrefs,
          onUpdateChatSettings: shellSettings.onUpdateChatSettings,
          onApplyCustomStringPack: shellSettings.onApplyCustomStringPack,
          onOpenSettings: () => setSettingsOpen(true),
          onShowGui: shellSettings.showGui,
          onHideGui: shellSettings.toggleHideGui,
          stringPackEditorOpenSeq: stringPackEditorSeq,
          heldKeyboardMovement: heldMovement,
          virtualDirectionHeld: virtualDirection,
          onVirtualDirectionChange: setVirtualDirection,
          virtualRunHeld: virtualRun,
          onToggleVirtualRun: () => setVirtualRun((on) => !on),
          contextActionSeq,
          onTriggerContextAction: () => setContextActionSeq((seq) => seq + 1),
          captureHandleRef,
          hubTab,
          onChangeHubTab: world.setHubTab,
          windows,
          onSetWindowOpen: world.setWindowOpen,
          whisperRequest: world.state.whisperRequest,
          onStartWhisperPlayer: world.startWhisper,
          socialOverview: social.socialOverview,
          guildOverview: social.guildOverview,
          onSocialOverviewSynced: social.setSocialOverview,
          onGuildOverviewSynced: social.setGuildOverview,
          onRefreshSocialOverviews: social.refresh,
          channelList: world.state.channelList,
          onChannelListChange: world.setChannelList,
          channelSwitchField: world.state.channelSwitchField,
          onChannelSwitchFieldChange: world.setChannelSwitchField,
          devSpeciesField: world.state.devSpeciesField,
          onDevSpeciesFieldChange: world.setDevSpeciesField,
          showToast,
        };

  const hideGui = settings.interface.hideGui;
  const mainClasses = [
    "min-h-screen bg-slate-900 text-slate-100",
    themeClass(settings.interface.themeTone),
    inWorld ? "landscape-compact-main" : "",
  ]
    .filter((name) => name !== "")
    .join(" ");

  return (
    <ModalLayerProvider stack={layerStack}>
      <main className={mainClasses} data-testid="client-app">
        {!(inWorld && hideGui) && (
          <ShellHeader
            cacheProtocolVersion={appInfo.cacheProtocolVersion}
            httpBaseUrl={lobby.state.endpoint.httpBaseUrl}
            overrideInUse={lobby.state.overrideSaved}
            cachedMapCount={cachedMapCount}
            catalogMapCount={appInfo.goldenMapCount}
            tab={tab}
            hasLockManifest={wizard.state.lockManifest !== null}
            inWorld={inWorld}
            onSelectTab={setTab}
            onOpenSettings={() => setSettingsOpen(true)}
          />
        )}
        {inWorld && hideGui && <HiddenGuiButton onShow={shellSettings.showGui} />}
        <div className="mx-auto flex max-w-6xl flex-col gap-3 px-4 py-4">
          <ShellNotices
            showBrowserHint={!nativeRuntime && !inWorld}
            duplicateLogin={duplicateLogin}
            onDismissDuplicateLogin={() => setDuplicateLogin(null)}
            toast={toast}
            onCloseToast={() => setToast(null)}
            errorBanner={errorBanner}
          />
          {tab === "rom_cache" && <RomImportWizard {...wizard} />}
          {tab === "online_lobby" &&
            (worldViewProps !== null ? (
              <Suspense fallback={null}>
                <WorldView {...worldViewProps} />
              </Suspense>
            ) : (
              <AccountLobby {...lobby} />
            ))}
        </div>
        <SettingsModal
          open={settingsOpen}
          settings={settings}
          keybindings={keybindings}
          nativeRuntime={nativeRuntime}
          cacheReady={wizard.state.lockManifest?.ready === true}
          serverHttpUrl={lobby.state.endpoint.httpBaseUrl}
          {...(shellSettings.customStringPack === undefined ? {} : { customStringPack: shellSettings.customStringPack })}
          capturedKeyEvent={capturedKeyEvent}
          captureCancelSeq={captureCancelSeq}
          socialPreferences={social.socialOverview?.preferences ?? null}
          onApplySettings={shellSettings.onApplySettings}
          onPreviewAudioSettings={shellSettings.onPreviewAudioSettings}
          onOpenStringPackEditor={() => {
            if (worldRef.current?.snapshotRef.current) setStringPackEditorSeq((seq) => seq + 1);
            else showToast(stringPackEditorOutsideWorldText, "info");
          }}
          onResetAllLocalCaches={shellSettings.onResetAllLocalCaches}
          onCapturingKeybindChange={(on) => manager.setCapturingKeybind(on)}
          onUpdateSocialPreferences={social.updatePreferences}
          onClose={() => setSettingsOpen(false)}
        />
      </main>
    </ModalLayerProvider>
  );
}
