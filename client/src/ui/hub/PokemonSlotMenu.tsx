import type { PokemonInstance } from "../../contract";
import { HubOverlay, hubLayerZ } from "./HubOverlay";
import { pokemonName } from "./names";

export interface PokemonSlotMenuProps {
  readonly mon: PokemonInstance;
  /** Whether the Pokemon is in the party (else in a box). */
  readonly inParty: boolean;
  readonly isFollower: boolean;
  /** The first party member, when it is another Pokemon. */
  readonly otherLeadId: string | null;
  readonly atPokemonCenter: boolean;
  readonly canRelease: boolean;
  /** A send of this menu waits for its answer. */
  readonly sendPending: boolean;
  readonly onOpenSummary: () => void;
  readonly onHideFollower: () => void;
  readonly onSetFollower: () => void;
  readonly onMoveToFront: () => void;
  readonly onDeposit: () => void;
  readonly onWithdraw: () => void;
  readonly onRelease: () => void;
  readonly onClose: () => void;
}

const entryClass =
  "w-full rounded-lg border border-slate-700 bg-slate-800 px-3 py-2 text-left text-sm hover:bg-slate-700 disabled:cursor-not-allowed disabled:opacity-40";

/** The menu of one party or box Pokemon; each entry closes it after its action, except release. */
export function PokemonSlotMenu(props: PokemonSlotMenuProps) {
  const { mon, inParty, onClose } = props;
  const title = `宝可梦格子菜单 · ${pokemonName(mon)} (Lv.${mon.level})`;
  const act = (action: () => void) => () => {
    action();
    onClose();
  };
  return (
    <HubOverlay label={title} onClose={onClose} z={hubLayerZ.menu} sheet cardClassName="max-w-sm">
      <h3 className="mb-3 font-semibold">{title}</h3>
      <div className="flex flex-col gap-2">
        <button type="button" className={entryClass} onClick={act(props.onOpenSummary)}>
          资料（Ctrl+右键）
        </button>
        {inParty && props.isFollower ? (
          <button type="button" className={entryClass} disabled={props.sendPending} onClick={act(props.onHideFollower)}>
            收回跟随
          </button>
        ) : null}
        {inParty && !props.isFollower ? (
          <button type="button" className={entryClass} disabled={props.sendPending} onClick={act(props.onSetFollower)}>
            选为跟随
          </button>
        ) : null}
        {inParty && props.otherLeadId !== null ? (
          <button type="button" className={entryClass} disabled={props.sendPending} onClick={act(props.onMoveToFront)}>
            移前（设为队首）
          </button>
        ) : null}
        {inParty && props.atPokemonCenter ? (
          <button type="button" className={entryClass} onClick={act(props.onDeposit)}>
            移至 PC 首个空格（Ctrl+左键）
          </button>
        ) : null}
        {!inParty && props.atPokemonCenter ? (
          <button type="button" className={entryClass} onClick={act(props.onWithdraw)}>
            取出至队伍首个空格（Ctrl+左键）
          </button>
        ) : null}
        <button type="button" className={entryClass} disabled={!props.canRelease} onClick={props.onRelease}>
          放生（Shift+Ctrl+左键）
        </button>
        <button type="button" className={entryClass} onClick={onClose}>
          取消
        </button>
      </div>
    </HubOverlay>
  );
}
