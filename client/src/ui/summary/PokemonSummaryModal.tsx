import type { BagItem, BattlePartyMember, PokemonInstance } from "../../contract";
import { useModalLayer } from "../common";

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

/** Placeholder until the summary window lands: a closable layer naming the Pokemon. */
export function PokemonSummaryModal({ target, onClose }: PokemonSummaryModalProps) {
  useModalLayer(true, onClose);
  return (
    <div className="fixed inset-0 z-[80] flex items-center justify-center bg-slate-950/70 p-4">
      <div role="dialog" aria-modal="true" aria-label="宝可梦资料" className="rounded-2xl bg-slate-900 p-4 text-slate-100">
        <p>#{String(target.mon.speciesId).padStart(3, "0")}</p>
        <button type="button" onClick={onClose}>
          关闭 (Esc)
        </button>
      </div>
    </div>
  );
}
