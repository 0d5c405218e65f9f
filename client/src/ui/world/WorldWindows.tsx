// The windows over the world, mounted after the overworld in their fixed order.
import { BattleOverlay } from "../battle";
import { PokedexModal } from "../pokedex";
import { OverworldHotbarStrip } from "../summary";
import { TrainerCardModal } from "../trainerCard";
import type { WorldViewProps, WorldWindowFlags } from "./worldViewProps";

export function WorldWindows(props: WorldViewProps) {
  const { snapshot, settings, session, windows, onSetWindowOpen } = props;
  const guiHidden = settings.interface.hideGui;
  const characterId = snapshot.localPlayer?.characterId ?? "";
  const accessToken = props.accessToken ?? "";
  const signedIn = accessToken !== "" && characterId !== "";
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
      {/* 2. The HUD with the chat, unless the interface is hidden: WorldHud. */}
      {/* 3. The RPG hub panel, always mounted in the world: RpgHubPanel. */}
      {/* 4. The pokedex, trainer-card, social and guild windows, each while open with a token and a character. */}
      {signedIn && windows.pokedexOpen ? (
        <PokedexModal accessToken={accessToken} characterId={characterId} onClose={closer("pokedexOpen")} />
      ) : null}
      {signedIn && windows.trainerCardOpen ? (
        <TrainerCardModal accessToken={accessToken} characterId={characterId} onClose={closer("trainerCardOpen")} />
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
