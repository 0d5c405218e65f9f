import type { KeyboardEvent, MouseEvent } from "react";
import type { BagItem, PokemonInstance } from "../../contract";
import type { RoomPlayer } from "../../net";
import { useLongPress } from "../common";
import { clickGesture, fromInnerControl, isRowActivation } from "./rowInput";
import type { RowProps } from "./rowProps";

/** What the rows' clicks, keys and touches do in the panel. */
export interface HubRowActions {
  readonly atPokemonCenter: boolean;
  openSlotMenu(mon: PokemonInstance): void;
  openSummary(mon: PokemonInstance): void;
  openRelease(mon: PokemonInstance): void;
  toggleSelected(mon: PokemonInstance): void;
  deposit(mon: PokemonInstance): void;
  withdraw(mon: PokemonInstance): void;
  showNextBox(): void;
  openBagMenu(item: BagItem): void;
  openPlayerMenu(player: RoomPlayer): void;
}

export interface HubRows {
  party(mon: PokemonInstance): RowProps;
  centerParty(mon: PokemonInstance): RowProps;
  box(mon: PokemonInstance): RowProps;
  bag(item: BagItem): RowProps;
  player(player: RoomPlayer): RowProps;
}

function handled(event: MouseEvent | KeyboardEvent, action: () => void): void {
  event.preventDefault();
  action();
}

/**
 * The input of every hub row: the click matrix of each list, the context menu
 * (Ctrl for the summary), Enter and Space on the focused row and the 420 ms long
 * press. Each handled input suppresses the browser's default action.
 */
export function useHubRows(actions: HubRowActions): HubRows {
  const longPress = useLongPress();

  /** The contextmenu and click that a long press leaves behind are swallowed. */
  const rowBase = (openMenu: () => void, onContextMenu: (event: MouseEvent) => void = openMenu): RowProps => ({
    tabIndex: 0,
    onContextMenu: (event) => handled(event, () => (longPress.consumeFollowUp("contextmenu") ? undefined : onContextMenu(event))),
    onKeyDown: (event) => {
      if (isRowActivation(event)) handled(event, openMenu);
    },
    onTouchStart: () => longPress.start(openMenu),
    onTouchEnd: longPress.cancel,
    onTouchCancel: longPress.cancel,
  });
  /** Whether a row's click is left to the control it started on, or belongs to a long press. */
  const clickIgnored = (event: MouseEvent) => {
    if (fromInnerControl(event)) return true;
    if (!longPress.consumeFollowUp("click")) return false;
    event.preventDefault();
    return true;
  };
  const monRow = (mon: PokemonInstance, onClick: (event: MouseEvent) => void): RowProps => ({
    ...rowBase(
      () => actions.openSlotMenu(mon),
      (event) => (event.ctrlKey ? actions.openSummary(mon) : actions.openSlotMenu(mon)),
    ),
    onClick: (event) => {
      if (!clickIgnored(event)) onClick(event);
    },
  });

  return {
    party: (mon) =>
      monRow(mon, (event) => {
        const gesture = clickGesture(event);
        if (gesture === "shift_ctrl") handled(event, () => actions.openRelease(mon));
        else if (gesture === "shift") handled(event, () => actions.toggleSelected(mon));
        else if (gesture === "ctrl") handled(event, () => (actions.atPokemonCenter ? actions.deposit(mon) : undefined));
      }),
    centerParty: (mon) =>
      monRow(mon, (event) => {
        const gesture = clickGesture(event);
        if (gesture === "shift_ctrl") handled(event, () => actions.openRelease(mon));
        else if (gesture === "ctrl") handled(event, () => actions.deposit(mon));
      }),
    box: (mon) =>
      monRow(mon, (event) => {
        if (event.altKey) return handled(event, actions.showNextBox);
        const gesture = clickGesture(event);
        if (gesture === "shift_ctrl") handled(event, () => actions.openRelease(mon));
        else if (gesture === "shift") handled(event, () => actions.toggleSelected(mon));
        else if (gesture === "ctrl") handled(event, () => actions.withdraw(mon));
      }),
    bag: (item) => rowBase(() => actions.openBagMenu(item)),
    player: (player) => rowBase(() => actions.openPlayerMenu(player)),
  };
}
