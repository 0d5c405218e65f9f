import { useEffect, useState } from "react";
import type { BagItem, BagPocket, LevelMode, PokemonInstance } from "../../contract";
import { HudIcon, type HudIconKind } from "../../media";
import type { RoomPlayer } from "../../net";
import { PokemonSummaryModal } from "../summary";
import { BagDestroyDialog, type DestroyDraft } from "./BagDestroyDialog";
import { BagItemMenu } from "./BagItemMenu";
import { BagTab } from "./BagTab";
import { CenterPcTab } from "./CenterPcTab";
import { CopyNameWarning } from "./CopyNameWarning";
import { HubOverlay, hubLayerZ } from "./HubOverlay";
import {
  boxCount,
  boxPokemon,
  type BoxViewOrder,
  canReleasePokemon,
  clampBoxIndex,
  clampDestroyQuantity,
  destroyLimit,
  followerPokemonId,
  type HubTab,
  isAtMart,
  isAtPokemonCenter,
  isImmediateUseItem,
  otherPlayers,
  pendingMoveLearn,
  persistentSortCriterion,
  tm39ItemId,
  toggleSelection,
} from "./hubRules";
import { MartTab } from "./MartTab";
import { MoveLearnDialog } from "./MoveLearnDialog";
import { PartyTab } from "./PartyTab";
import { usePendingSend } from "./pendingSend";
import { PlayerMenu } from "./PlayerMenu";
import { PlayersTab } from "./PlayersTab";
import { PokemonSlotMenu } from "./PokemonSlotMenu";
import { PvpInviteCard } from "./PvpInviteCard";
import { ReleaseConfirmDialog } from "./ReleaseConfirmDialog";
import type { RpgHubPanelProps } from "./RpgHubPanelProps";
import { useHubRows } from "./useHubRows";

const tabs: readonly { readonly id: HubTab; readonly icon: HudIconKind; readonly label: string }[] = [
  { id: "party", icon: "party", label: "随身队伍" },
  { id: "bag", icon: "bag", label: "背包" },
  { id: "mart", icon: "coin", label: "友好商店" },
  { id: "center_pc", icon: "pc", label: "乔伊 / PC箱" },
  { id: "players_pvp", icon: "pvp", label: "同屏切磋 / 观战" },
];

const firstBadgeFlag = "FLAG_BADGE01_GET";

/** Writes the text to the system clipboard; false when the page may not or the write fails. */
async function writeClipboard(text: string): Promise<boolean> {
  try {
    if (typeof navigator === "undefined" || navigator.clipboard === undefined) return false;
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}

/**
 * The party, bag, mart, Pokemon Center / PC and players window. It draws the
 * shell's RPG and PC state and sends every change through a callback; only
 * interface state is kept here.
 */
export function RpgHubPanel(props: RpgHubPanelProps) {
  const { openTab, onChangeTab, mapId, rpgState, pcState } = props;
  const party = rpgState?.party ?? [];
  const atPokemonCenter = isAtPokemonCenter(mapId);
  const followerId = followerPokemonId(rpgState);

  const [pocket, setPocket] = useState<BagPocket>("items");
  const [useTarget, setUseTarget] = useState<number | null>(null);
  const [giveTarget, setGiveTarget] = useState<number | null>(null);
  const [tmMoveChoice, setTmMoveChoice] = useState<PokemonInstance | null>(null);
  const [summaryMon, setSummaryMon] = useState<PokemonInstance | null>(null);
  const [slotMenuMon, setSlotMenuMon] = useState<PokemonInstance | null>(null);
  const [releaseMon, setReleaseMon] = useState<PokemonInstance | null>(null);
  const [bagMenuItem, setBagMenuItem] = useState<BagItem | null>(null);
  const [menuPlayer, setMenuPlayer] = useState<RoomPlayer | null>(null);
  const [destroy, setDestroy] = useState<DestroyDraft | null>(null);
  const [selection, setSelection] = useState<string[]>([]);
  const [selectedBox, setSelectedBox] = useState(0);
  const [batchTarget, setBatchTarget] = useState(1);
  const [boxNameDraft, setBoxNameDraft] = useState("");
  const [viewOrder, setViewOrder] = useState<BoxViewOrder>("slot");
  const [levelMode, setLevelMode] = useState<LevelMode>("flat_50");
  const [copyWarning, setCopyWarning] = useState<string | null>(null);

  const pending = usePendingSend([rpgState, pcState, props.rpgErrorCount]);

  const boxes = boxCount(pcState);
  const shownBox = clampBoxIndex(selectedBox, boxes);
  const shownBatchTarget = clampBoxIndex(batchTarget, boxes);
  useEffect(() => {
    const count = boxCount(pcState);
    setSelectedBox((index) => clampBoxIndex(index, count));
    setBatchTarget((index) => clampBoxIndex(index, count));
  }, [pcState]);

  // A new state may change what is held: the destroy quantity follows it.
  useEffect(() => {
    setDestroy((draft) => {
      if (draft === null) return null;
      const item = rpgState?.bag.find((entry) => entry.itemId === draft.item.itemId) ?? draft.item;
      return { ...draft, item, quantity: String(clampDestroyQuantity(draft.quantity, destroyLimit(item))) };
    });
  }, [rpgState]);

  /** The current copy of a Pokemon: party first, then the boxes, else the one clicked. */
  const currentMon = (mon: PokemonInstance): PokemonInstance =>
    party.find((entry) => entry.id === mon.id) ?? pcState?.pokemon.find((entry) => entry.id === mon.id) ?? mon;
  const isInParty = (mon: PokemonInstance) => party.some((entry) => entry.id === mon.id);
  const releaseAllowed = (mon: PokemonInstance) => canReleasePokemon(currentMon(mon), party, pcState);

  // ---- sends ----

  const reorder = (first: PokemonInstance, second: PokemonInstance) => {
    const send = props.onReorderParty;
    if (send !== undefined) pending.send(() => send(first.id, second.id));
  };
  const deposit = (mon: PokemonInstance) => props.onPcTransfer?.({ operation: "deposit_to_box", pokemonId: mon.id });
  const withdraw = (mon: PokemonInstance) => props.onPcTransfer?.({ operation: "withdraw_to_party", pokemonId: mon.id });
  const changeTab = (tab: HubTab) => {
    if (tab === "center_pc" && atPokemonCenter) props.onOpenPcStorage?.();
    onChangeTab(tab);
  };
  const startItemUse = (item: BagItem) => {
    if (isImmediateUseItem(item.itemId)) props.onUseBagItem?.(item.itemId);
    else setUseTarget(item.itemId);
  };
  const copyName = async (name: string) => {
    if (await writeClipboard(name)) {
      setCopyWarning(null);
      props.onCopyPlayerName?.(name);
    } else {
      setCopyWarning(name);
    }
  };

  const rows = useHubRows({
    atPokemonCenter,
    openSlotMenu: setSlotMenuMon,
    openSummary: setSummaryMon,
    openRelease: setReleaseMon,
    toggleSelected: (mon) => setSelection((ids) => toggleSelection(ids, mon.id)),
    deposit,
    withdraw,
    showNextBox: () => setSelectedBox((shownBox + 1) % boxes),
    openBagMenu: setBagMenuItem,
    openPlayerMenu: setMenuPlayer,
  });

  // ---- derived for the layers ----

  const moveLearn = pendingMoveLearn(party);
  const menuMon = slotMenuMon === null ? null : currentMon(slotMenuMon);
  const lead = party[0];
  const menuItem =
    bagMenuItem === null ? null : (rpgState?.bag.find((entry) => entry.itemId === bagMenuItem.itemId) ?? bagMenuItem);
  const playerOf = (player: RoomPlayer) =>
    props.onlinePlayers.find((entry) => entry.sessionId === player.sessionId) ?? player;
  const shownPlayer = menuPlayer === null ? null : playerOf(menuPlayer);

  const tabBody = () => {
    switch (openTab) {
      case "party":
        return (
          <PartyTab
            party={party}
            followerId={followerId}
            selection={selection}
            sendPending={pending.pending}
            rowProps={rows.party}
            onOpenMenu={setSlotMenuMon}
            onSwap={reorder}
          />
        );
      case "bag":
        return (
          <BagTab
            rpgState={rpgState}
            pocket={pocket}
            onChoosePocket={(next) => {
              setPocket(next);
              setUseTarget(null);
              setTmMoveChoice(null);
            }}
            useTarget={useTarget}
            giveTarget={giveTarget}
            tmMoveChoice={tmMoveChoice}
            onUse={startItemUse}
            onOpenMenu={setBagMenuItem}
            rowProps={rows.bag}
            onPickUseTarget={(mon) => {
              if (useTarget === tm39ItemId && mon.moves.length >= 4) {
                setTmMoveChoice(mon);
                return;
              }
              if (useTarget !== null) props.onUseBagItem?.(useTarget, mon.id);
              setUseTarget(null);
            }}
            onPickTmSlot={(mon, slotIndex) => {
              props.onUseBagItem?.(tm39ItemId, mon.id, slotIndex);
              setTmMoveChoice(null);
              setUseTarget(null);
            }}
            onPickGiveTarget={(mon) => {
              if (giveTarget !== null) props.onGiveHeldItem?.(mon.id, giveTarget);
              setGiveTarget(null);
            }}
            onCancelUse={() => setUseTarget(null)}
            onCancelGive={() => setGiveTarget(null)}
            onCancelTm={() => setTmMoveChoice(null)}
          />
        );
      case "mart":
        return (
          <MartTab
            atMart={isAtMart(mapId)}
            rpgState={rpgState}
            onBuy={(itemId, quantity) => props.onMartBuy?.(itemId, quantity)}
            onSell={(itemId, quantity) => props.onMartSell?.(itemId, quantity)}
          />
        );
      case "center_pc":
        return (
          <CenterPcTab
            atPokemonCenter={atPokemonCenter}
            party={party}
            pcState={pcState}
            boxCount={boxes}
            selectedBox={shownBox}
            onSelectBox={setSelectedBox}
            viewOrder={viewOrder}
            onViewOrder={setViewOrder}
            boxList={boxPokemon(pcState, shownBox, viewOrder)}
            boxNameDraft={boxNameDraft}
            onBoxNameDraft={setBoxNameDraft}
            batchTarget={shownBatchTarget}
            onBatchTarget={setBatchTarget}
            selection={selection}
            partyRowProps={rows.centerParty}
            boxRowProps={rows.box}
            onToggleSelected={(mon) => setSelection((ids) => toggleSelection(ids, mon.id))}
            onClearSelection={() => setSelection([])}
            onHeal={() => props.onNurseJoyHeal?.()}
            onSortBox={() => props.onSortPcBoxes?.("single_box", persistentSortCriterion(viewOrder), shownBox)}
            onSortAll={() => props.onSortPcBoxes?.("all_boxes", persistentSortCriterion(viewOrder))}
            onRefresh={() => props.onOpenPcStorage?.()}
            onRename={() => {
              const name = boxNameDraft.trim();
              if (name === "") return;
              props.onRenamePcBox?.(shownBox, name);
              setBoxNameDraft("");
            }}
            onBatchMove={() => {
              if (selection.length === 0) return;
              props.onBatchMovePcPokemon?.(selection, shownBatchTarget);
              setSelection([]);
            }}
            onDeposit={deposit}
            onWithdraw={withdraw}
            onSwapLead={(mon) => {
              if (lead !== undefined)
                props.onPcTransfer?.({ operation: "swap", firstPokemonId: lead.id, secondPokemonId: mon.id });
            }}
          />
        );
      case "players_pvp":
        return (
          <PlayersTab
            players={otherPlayers(props.onlinePlayers, props.localCharacterId)}
            levelMode={levelMode}
            onChooseLevelMode={setLevelMode}
            rowProps={rows.player}
            onOpenMenu={setMenuPlayer}
            onSpectate={(player) => {
              props.onSpectateBattle?.(player.characterId);
              onChangeTab(null);
            }}
            onChallenge={(player) => props.onSendPvpChallenge?.(player.characterId, levelMode)}
          />
        );
      default:
        return null;
    }
  };

  const invite = props.incomingInvite;
  const summaryTarget = summaryMon === null ? null : currentMon(summaryMon);

  return (
    <>
      {openTab === null ? null : (
        <HubOverlay
          label="RPG 中心"
          onClose={() => onChangeTab(null)}
          z={hubLayerZ.window}
          layerKind="world_window"
          closeOnBackdrop={false}
          cardClassName="flex max-h-[88vh] max-w-[896px] flex-col gap-3"
        >
          <header className="flex flex-wrap items-center gap-2">
            <nav className="flex flex-wrap gap-1" role="tablist" aria-label="RPG 中心">
              {tabs.map((tab) => (
                <button
                  key={tab.id}
                  type="button"
                  role="tab"
                  aria-selected={openTab === tab.id}
                  className={`flex items-center gap-1 rounded-lg px-3 py-1.5 text-sm ${
                    openTab === tab.id ? "bg-sky-700 text-white" : "bg-slate-800 hover:bg-slate-700"
                  }`}
                  onClick={() => changeTab(tab.id)}
                >
                  <HudIcon kind={tab.icon} size={16} />
                  {tab.label}
                </button>
              ))}
            </nav>
            <div className="ml-auto flex items-center gap-2 text-sm">
              <span className="font-semibold text-amber-300">{`₽ ${rpgState?.gold ?? 0}`}</span>
              {rpgState?.badges.includes(firstBadgeFlag) === true ? (
                <span className="flex items-center gap-1 rounded bg-slate-700 px-2 py-0.5 text-xs">
                  <HudIcon kind="trophy" size={12} />
                  灰色徽章
                </span>
              ) : null}
              <button
                type="button"
                className="rounded-lg border border-slate-600 px-3 py-1.5 hover:bg-slate-700"
                onClick={() => onChangeTab(null)}
              >
                关闭
              </button>
            </div>
          </header>
          <div className="min-h-0 flex-1 overflow-y-auto">{tabBody()}</div>
        </HubOverlay>
      )}

      {moveLearn === null ? null : (
        <MoveLearnDialog
          pending={moveLearn}
          sendPending={pending.pending}
          onReplace={(slotIndex) => {
            const send = props.onResolveMoveLearn;
            if (send !== undefined) pending.send(() => send(moveLearn.mon.id, moveLearn.moveId, "replace", slotIndex));
          }}
          onSkip={() => {
            const send = props.onResolveMoveLearn;
            if (send !== undefined) pending.send(() => send(moveLearn.mon.id, moveLearn.moveId, "skip"));
          }}
        />
      )}

      {invite === null ? null : (
        <PvpInviteCard
          invite={invite}
          onAnswer={(accept) => {
            props.onRespondPvpChallenge?.(invite.challengeId, accept);
            props.onDismissInvite?.();
          }}
        />
      )}

      {copyWarning === null ? null : <CopyNameWarning name={copyWarning} onDismiss={() => setCopyWarning(null)} />}

      {menuMon === null ? null : (
        <PokemonSlotMenu
          mon={menuMon}
          inParty={isInParty(menuMon)}
          isFollower={menuMon.id === followerId}
          otherLeadId={lead !== undefined && lead.id !== menuMon.id ? lead.id : null}
          atPokemonCenter={atPokemonCenter}
          canRelease={releaseAllowed(menuMon)}
          sendPending={pending.pending}
          onOpenSummary={() => setSummaryMon(menuMon)}
          onHideFollower={() => {
            const send = props.onHideFollowerPokemon;
            if (send !== undefined) pending.send(send);
          }}
          onSetFollower={() => {
            const send = props.onSetFollowerPokemon;
            if (send !== undefined) pending.send(() => send(menuMon.id));
          }}
          onMoveToFront={() => {
            if (lead !== undefined) reorder(menuMon, lead);
          }}
          onDeposit={() => deposit(menuMon)}
          onWithdraw={() => withdraw(menuMon)}
          onRelease={() => setReleaseMon(menuMon)}
          onClose={() => setSlotMenuMon(null)}
        />
      )}

      {menuItem === null ? null : (
        <BagItemMenu
          item={menuItem}
          hotbarSlots={rpgState?.hotbarSlots ?? []}
          onUse={() => startItemUse(menuItem)}
          onRegister={(kind, slotIndex) => props.onRegisterHotbarSlot?.(kind, slotIndex, menuItem.itemId)}
          onUnregister={(kind, slotIndex) => props.onUnregisterHotbarSlot?.(kind, slotIndex)}
          onDestroy={() => setDestroy({ item: menuItem, quantity: "1", confirmed: false })}
          onGive={() => {
            setGiveTarget(menuItem.itemId);
            setUseTarget(null);
          }}
          onClose={() => setBagMenuItem(null)}
        />
      )}

      {shownPlayer === null ? null : (
        <PlayerMenu
          player={shownPlayer}
          isFriend={props.friendCharacterIds.has(shownPlayer.characterId)}
          isBlocked={props.blockedCharacterIds.has(shownPlayer.characterId)}
          canInviteToGuild={props.canInviteToGuild}
          onChallenge={() => props.onSendPvpChallenge?.(shownPlayer.characterId, levelMode)}
          onSpectate={() => {
            props.onSpectateBattle?.(shownPlayer.characterId);
            onChangeTab(null);
          }}
          onWhisper={() => {
            props.onStartWhisperPlayer?.(shownPlayer.name);
            onChangeTab(null);
          }}
          onCopyName={() => void copyName(shownPlayer.name)}
          onToggleFriend={() =>
            props.friendCharacterIds.has(shownPlayer.characterId)
              ? props.onRemoveFriendPlayer?.(shownPlayer.characterId, shownPlayer.name)
              : props.onAddFriendPlayer?.(shownPlayer.characterId, shownPlayer.name)
          }
          onToggleBlock={() =>
            props.blockedCharacterIds.has(shownPlayer.characterId)
              ? props.onUnblockPlayer?.(shownPlayer.characterId, shownPlayer.name)
              : props.onBlockPlayer?.(shownPlayer.characterId, shownPlayer.name)
          }
          onInviteGuild={() => props.onInviteGuildPlayer?.(shownPlayer.characterId, shownPlayer.name)}
          onClose={() => setMenuPlayer(null)}
        />
      )}

      {releaseMon === null ? null : (
        <ReleaseConfirmDialog
          mon={currentMon(releaseMon)}
          canRelease={releaseAllowed(releaseMon)}
          sendPending={pending.pending}
          onConfirm={() => {
            const send = props.onReleasePokemon;
            if (send !== undefined) pending.send(() => send(releaseMon.id));
            setReleaseMon(null);
            setSlotMenuMon(null);
          }}
          onCancel={() => setReleaseMon(null)}
        />
      )}

      {destroy === null ? null : (
        <BagDestroyDialog
          draft={destroy}
          sendPending={pending.pending}
          onChange={setDestroy}
          onDestroy={(quantity) => {
            const send = props.onDestroyBagItem;
            if (send !== undefined) pending.send(() => send(destroy.item.itemId, quantity));
            setDestroy(null);
            setBagMenuItem(null);
          }}
          onCancel={() => setDestroy(null)}
        />
      )}

      {summaryTarget === null ? null : (
        // The summary's frame sits at the window's level; this context lifts it above the hub's dialogs.
        <div className={`relative ${hubLayerZ.summary}`}>
        <PokemonSummaryModal
          target={{ kind: "instance", mon: summaryTarget }}
          accessToken={props.accessToken}
          bagItems={rpgState?.bag ?? []}
          onGiveHeldItem={props.onGiveHeldItem}
          onTakeHeldItem={props.onTakeHeldItem}
          onClose={() => setSummaryMon(null)}
        />
        </div>
      )}
    </>
  );
}
