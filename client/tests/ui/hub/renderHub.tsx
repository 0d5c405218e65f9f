// Renders the hub as the world view does: the open tab is kept outside, every callback is a spy.
import { render } from "@testing-library/react";
import { useEffect, useState } from "react";
import { onTestFinished, vi } from "vitest";
import { createModalLayerStack, ModalLayerProvider, type ModalLayerStack } from "../../../src/ui/common";
import { type HubTab, RpgHubPanel, type RpgHubPanelProps } from "../../../src/ui/hub";
import { localCharacterId } from "./hubFixtures";

const callbackNames = [
  "onReorderParty", "onReleasePokemon", "onSetFollowerPokemon", "onHideFollowerPokemon", "onUseBagItem",
  "onDestroyBagItem", "onRegisterHotbarSlot", "onUnregisterHotbarSlot", "onMartBuy", "onMartSell",
  "onNurseJoyHeal", "onOpenPcStorage", "onPcTransfer", "onResolveMoveLearn", "onSendPvpChallenge",
  "onRespondPvpChallenge", "onSpectateBattle", "onGiveHeldItem", "onTakeHeldItem", "onBatchMovePcPokemon",
  "onSortPcBoxes", "onRenamePcBox", "onStartWhisperPlayer", "onCopyPlayerName", "onAddFriendPlayer",
  "onRemoveFriendPlayer", "onBlockPlayer", "onUnblockPlayer", "onInviteGuildPlayer", "onDismissInvite",
] as const;

type Spies = { [Name in (typeof callbackNames)[number]]: ReturnType<typeof vi.fn<(...args: unknown[]) => void>> };
export type HubInputs = Partial<Omit<RpgHubPanelProps, "onChangeTab">>;

function Harness({ inputs, spies, onTab }: { inputs: HubInputs; spies: Spies; onTab: (tab: HubTab | null) => void }) {
  const [openTab, setOpenTab] = useState<HubTab | null>(inputs.openTab ?? null);
  useEffect(() => setOpenTab(inputs.openTab ?? null), [inputs.openTab]);
  return (
    <RpgHubPanel
      mapId="MAP_PALLET_TOWN"
      localCharacterId={localCharacterId}
      onlinePlayers={[]}
      rpgState={null}
      pcState={null}
      incomingInvite={null}
      friendCharacterIds={new Set()}
      blockedCharacterIds={new Set()}
      canInviteToGuild={false}
      {...spies}
      {...inputs}
      openTab={openTab}
      onChangeTab={(tab) => {
        onTab(tab);
        setOpenTab(tab);
      }}
    />
  );
}

/**
 * Renders the hub inside a layer stack; Escape on the window closes its top
 * layer, as the shell does. Everything is undone when the test finishes.
 */
export function renderHub(initial: HubInputs) {
  const spies = Object.fromEntries(callbackNames.map((name) => [name, vi.fn()])) as Spies;
  const onChangeTab = vi.fn();
  const stack: ModalLayerStack = createModalLayerStack();
  // Like the keyboard manager, this leaves keys typed into fields alone.
  const escape = (event: KeyboardEvent) => {
    if (event.key === "Escape" && !(event.target instanceof HTMLInputElement)) stack.closeTop();
  };
  window.addEventListener("keydown", escape);
  onTestFinished(() => window.removeEventListener("keydown", escape));
  const tree = (inputs: HubInputs) => (
    <ModalLayerProvider stack={stack}>
      <Harness inputs={inputs} spies={spies} onTab={onChangeTab} />
    </ModalLayerProvider>
  );
  let current = initial;
  const view = render(tree(initial));
  onTestFinished(() => view.unmount());
  return {
    ...view,
    spies,
    onChangeTab,
    stack,
    /** Pushes new inputs, as a new state from the server would. */
    update(change: HubInputs) {
      current = { ...current, ...change };
      view.rerender(tree(current));
    },
  };
}
