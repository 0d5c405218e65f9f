// The frame shown while a world snapshot is held. All state is the shell's; this
// view lays it out and turns the overworld's requests into session calls.
import { OverworldCanvasHost } from "../overworld";
import { DevLeadPanel } from "./DevLeadPanel";
import { StarterDialog } from "./StarterDialog";
import { useMapChannelList } from "./useMapChannelList";
import { WorldFooter } from "./WorldFooter";
import { WorldToolbar } from "./WorldToolbar";
import { WorldWindows } from "./WorldWindows";
import type { WorldViewProps } from "./worldViewProps";

export function WorldView(props: WorldViewProps) {
  const { snapshot, settings, session, windows, onSetWindowOpen, showToast } = props;
  const guiHidden = settings.interface.hideGui;
  useMapChannelList(props);

  const onInteractNpc = (localIndex: number) => {
    const npc = snapshot.mapBundle.npcs.find((entry) => entry.localIndex === localIndex);
    // With fast text the heal is sent at once; its toast follows the server's confirmation.
    if (npc?.roleKind === "nurse_joy" && settings.gameplay.fastTextSkipJoyDialogue) session.nurseJoyHeal();
    else session.interactNpc(localIndex);
  };

  return (
    <section className="flex flex-col gap-2" data-testid="world-view">
      {guiHidden ? null : <WorldToolbar {...props} />}
      {snapshot.devToolsEnabled && windows.devPanelOpen ? <DevLeadPanel {...props} /> : null}
      {windows.starterDialogOpen ? (
        <StarterDialog
          showSprites={props.lockManifest !== null}
          onClaimStarter={(speciesId) => session.claimStarter(speciesId)}
          onClose={() => onSetWindowOpen("starterDialogOpen", false)}
        />
      ) : null}
      <OverworldCanvasHost
        snapshot={snapshot}
        lastRejection={props.lastRejection}
        virtualDirectionHeld={props.virtualDirectionHeld}
        virtualRunHeld={props.virtualRunHeld}
        heldKeyboardMovement={props.heldKeyboardMovement}
        autoSprint={settings.gameplay.autoSprint}
        showSelfName={settings.interface.showSelfName}
        showFpsCounter={settings.video.showFpsCounter}
        virtualActionTriggerSeq={props.contextActionSeq}
        latestNearbyBubble={props.latestChatBubble}
        captureHandleRef={props.captureHandleRef}
        onStepCommand={(direction, running) => session.sendStep(direction, running)}
        onBlockedHint={(text) => showToast(text, "warning")}
        onInteractOakStarter={() => onSetWindowOpen("starterDialogOpen", true)}
        onInteractNpc={onInteractNpc}
        onOpenPcPanel={() => {
          session.openPcStorage();
          props.onChangeHubTab("center_pc");
        }}
      />
      <WorldWindows {...props} />
      {guiHidden ? null : (
        <WorldFooter
          presetId={props.keybindings.presetId}
          allowRunning={snapshot.mapBundle.allowRunning}
          lastEventNote={snapshot.lastEventNote}
          channels={props.channelList}
          virtualRunHeld={props.virtualRunHeld}
          onVirtualDirectionChange={props.onVirtualDirectionChange}
          onToggleVirtualRun={props.onToggleVirtualRun}
        />
      )}
    </section>
  );
}
