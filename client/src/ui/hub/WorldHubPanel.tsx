// The hub as the world view mounts it: the shell's state in, each callback to the world session.
import { useMemo } from "react";
import type { WorldViewProps } from "../world/worldViewProps";
import { type PlayerSocialAction, runPlayerSocialAction } from "./playerSocialActions";
import { RpgHubPanel } from "./RpgHubPanel";

const guildInviterRoles: ReadonlySet<string> = new Set(["leader", "officer"]);

export function copiedPlayerNameText(name: string): string {
  return `已复制玩家名称「${name}」`;
}

export function WorldHubPanel(props: WorldViewProps) {
  const { snapshot, session, socialOverview, guildOverview, showToast } = props;
  const localCharacterId = snapshot.localPlayer?.characterId ?? "";
  const friendCharacterIds = useMemo(
    () => new Set((socialOverview?.friends ?? []).map((friend) => friend.characterId)),
    [socialOverview],
  );
  const blockedCharacterIds = useMemo(
    () => new Set((socialOverview?.blocks ?? []).map((block) => block.blockedCharacterId)),
    [socialOverview],
  );
  const myRole = guildOverview?.guild?.myRole;
  const social = (action: PlayerSocialAction) => (characterId: string, name: string) =>
    void runPlayerSocialAction(action, characterId, name, {
      accessToken: props.accessToken,
      characterId: localCharacterId,
      showToast,
      onDone: props.onRefreshSocialOverviews,
    });

  return (
    <RpgHubPanel
      openTab={props.hubTab}
      onChangeTab={props.onChangeHubTab}
      mapId={snapshot.mapId}
      localCharacterId={localCharacterId}
      onlinePlayers={snapshot.players}
      rpgState={props.rpgState}
      pcState={props.pcState}
      incomingInvite={props.pvpInvite}
      onDismissInvite={props.onDismissInvite}
      friendCharacterIds={friendCharacterIds}
      blockedCharacterIds={blockedCharacterIds}
      canInviteToGuild={myRole !== undefined && guildInviterRoles.has(myRole)}
      accessToken={props.accessToken ?? undefined}
      rpgErrorCount={props.rpgErrorCount}
      onReorderParty={(first, second) => session.reorderParty(first, second)}
      onReleasePokemon={(pokemonId) => session.releasePokemon(pokemonId)}
      onSetFollowerPokemon={(pokemonId) => session.setFollowerPokemon(pokemonId)}
      onHideFollowerPokemon={() => session.hideFollowerPokemon()}
      onUseBagItem={(itemId, target, slot) => session.applyBagItemOutOfBattle(itemId, target, slot)}
      onDestroyBagItem={(itemId, quantity) => session.destroyBagItem(itemId, quantity)}
      onRegisterHotbarSlot={(kind, index, itemId) => session.registerHotbarSlot(kind, index, itemId)}
      onUnregisterHotbarSlot={(kind, index) => session.unregisterHotbarSlot(kind, index)}
      onMartBuy={(itemId, quantity) => session.martBuy(itemId, quantity)}
      onMartSell={(itemId, quantity) => session.martSell(itemId, quantity)}
      onNurseJoyHeal={() => session.nurseJoyHeal()}
      onOpenPcStorage={() => session.openPcStorage()}
      onPcTransfer={(transfer) => session.pcTransfer(transfer)}
      onResolveMoveLearn={(pokemonId, moveId, decision, slot) => session.resolvePendingMoveLearn(pokemonId, moveId, decision, slot)}
      onSendPvpChallenge={(target, levelMode) => session.sendPvpChallenge(target, levelMode)}
      onRespondPvpChallenge={(challengeId, accept) => session.respondPvpChallenge(challengeId, accept)}
      onSpectateBattle={(target) => session.spectateBattle(target)}
      onGiveHeldItem={(pokemonId, itemId) => session.giveHeldItem(pokemonId, itemId)}
      onTakeHeldItem={(pokemonId) => session.takeHeldItem(pokemonId)}
      onBatchMovePcPokemon={(ids, box) => session.batchMovePcPokemon(ids, box)}
      onSortPcBoxes={(scope, criterion, box) => session.sortPcBoxes(scope, criterion, box)}
      onRenamePcBox={(box, name) => session.renamePcBox(box, name)}
      onStartWhisperPlayer={props.onStartWhisperPlayer}
      onCopyPlayerName={(name) => showToast(copiedPlayerNameText(name), "success")}
      onAddFriendPlayer={social("add_friend")}
      onRemoveFriendPlayer={social("remove_friend")}
      onBlockPlayer={social("block")}
      onUnblockPlayer={social("unblock")}
      onInviteGuildPlayer={social("guild_invite")}
    />
  );
}
