// The windows over the world, mounted after the overworld in their fixed order.
import { BattleOverlay } from "../battle";
import { GuildModal } from "../guild";
import { WorldHubPanel } from "../hub";
import { WorldHud } from "../hud";
import { PokedexModal } from "../pokedex";
import { SocialModal } from "../social";
import { OverworldHotbarStrip } from "../summary";
import { TrainerCardModal } from "../trainerCard";
import type { WorldViewProps, WorldWindowFlags } from "./worldViewProps";

export function WorldWindows(props: WorldViewProps) {
  const { snapshot, settings, session, windows, onSetWindowOpen } = props;
  const guiHidden = settings.interface.hideGui;
  const characterId = snapshot.localPlayer?.characterId ?? "";
  const accessToken = props.accessToken ?? "";
  const signedIn = accessToken !== "" && characterId !== "";
  const whisper = props.whisperRequest;
  const closer = (flag: keyof WorldWindowFlags) => () => onSetWindowOpen(flag, false);

  return (
    <>
      {/* 1. The hotbar strip, unless the interface is hidden. */}
      {guiHidden ? null : (
        <OverworldHotbarStrip
          slots={props.rpgState?.hotbarSlots ?? []}
          keybindings={props.keybindings}
          mobileSettings={settings.mobile}
          hudOpacity={settings.interface.hudOpacity}
          onTriggerSlot={(slotIndex) => session.triggerHotbarSlot("general", slotIndex)}
          onUnregisterSlot={(slotIndex) => session.unregisterHotbarSlot("general", slotIndex)}
        />
      )}
      {/* 2. The HUD with the chat, unless the interface is hidden. */}
      {guiHidden ? null : (
        <WorldHud
          mapId={snapshot.mapBundle.mapId}
          channelId={snapshot.channelId}
          localCharacterId={characterId}
          accountRole={props.accountRole ?? "player"}
          allowRunningOnMap={snapshot.mapBundle.allowRunning}
          shinyCounter={props.rpgState?.shinyCounter ?? null}
          nativeRuntime={props.nativeRuntime}
          cacheReady={props.cacheReady}
          feedItems={props.feedItems}
          qolPrefs={props.qolPrefs}
          chatSettings={settings.chat}
          mobileSettings={settings.mobile}
          hudOpacity={settings.interface.hudOpacity}
          stringPackModalOpenExternalSeq={props.stringPackEditorOpenSeq}
          whisperTargetRequest={whisper && { seq: whisper.seq, playerName: whisper.name }}
          {...(props.customStringPack ? { customStringPack: props.customStringPack } : {})}
          virtualRunHeld={props.virtualRunHeld}
          onUpdateQolPrefs={props.onUpdateQolPrefs}
          onUpdateChatSettings={props.onUpdateChatSettings}
          onOpenSettings={props.onOpenSettings}
          onApplyCustomStringPack={props.onApplyCustomStringPack}
          onSendChatOrGm={(channel, content, targetName) => session.sendChatOrGmCommand(channel, content, targetName)}
          onVirtualDirectionChange={props.onVirtualDirectionChange}
          onToggleVirtualRun={props.onToggleVirtualRun}
          onTriggerVirtualActionA={props.onTriggerContextAction}
        />
      )}
      {/* 3. The RPG hub panel, always mounted in the world. */}
      <WorldHubPanel {...props} />
      {/* 4. The pokedex, trainer-card, social and guild windows, each while open with a token and a character. */}
      {signedIn && windows.pokedexOpen ? (
        <PokedexModal accessToken={accessToken} characterId={characterId} onClose={closer("pokedexOpen")} />
      ) : null}
      {signedIn && windows.trainerCardOpen ? (
        <TrainerCardModal accessToken={accessToken} characterId={characterId} onClose={closer("trainerCardOpen")} />
      ) : null}
      {signedIn && windows.socialOpen ? (
        <SocialModal
          accessToken={accessToken}
          characterId={characterId}
          onOverviewSynced={props.onSocialOverviewSynced}
          onStartWhisper={props.onStartWhisperPlayer}
          onToast={props.showToast}
          onClose={closer("socialOpen")}
        />
      ) : null}
      {signedIn && windows.guildOpen ? (
        <GuildModal
          accessToken={accessToken}
          characterId={characterId}
          {...(props.rpgState ? { currentGold: props.rpgState.gold } : {})}
          onGuildStateSynced={props.onGuildOverviewSynced}
          onToast={props.showToast}
          onClose={closer("guildOpen")}
        />
      ) : null}
      {/* 5. The battle view while a battle state is held. */}
      {props.battleState ? (
        <BattleOverlay
          battle={props.battleState}
          nativeRuntime={props.nativeRuntime}
          cacheReady={props.cacheReady}
          fastText={settings.gameplay.fastTextSkipJoyDialogue}
          battleBackgroundEnabled={settings.video.battleBackgroundEnabled}
          showDamagePercentageLevel={settings.gameplay.showDamagePercentageLevel}
          fastBattleReplay={settings.gameplay.fastBattleReplay}
          keybindings={props.keybindings}
          customStringPack={props.customStringPack}
          onSendAction={(action) => session.sendBattleAction(action)}
          onCloseOrLeave={() => session.leaveBattleView()}
        />
      ) : null}
    </>
  );
}
