// Placeholder until the summary window lands; the battle view builds against these props.
import type { BagItem, BattlePartyMember, PokemonInstance } from "../../contract";
import { ModalFrame } from "../common";

export type SummaryTarget =
  | { readonly kind: "instance"; readonly mon: PokemonInstance }
  | { readonly kind: "battle_own"; readonly mon: BattlePartyMember };

export interface PokemonSummaryModalProps {
  readonly target: SummaryTarget;
  readonly accessToken?: string;
  readonly bagItems?: readonly BagItem[];
  readonly onGiveHeldItem?: (pokemonId: string, itemId: number) => void;
  readonly onTakeHeldItem?: (pokemonId: string) => void;
  readonly onClose: () => void;
}

export function PokemonSummaryModal({ target, onClose }: PokemonSummaryModalProps) {
  return (
    <ModalFrame label="宝可梦资料" onClose={onClose} captureEscape cardClassName="max-w-xl">
      <p>{"#" + String(target.mon.speciesId).padStart(3, "0")}</p>
      <button type="button" onClick={onClose}>
        关闭 (Esc)
      </button>
    </ModalFrame>
  );
}
