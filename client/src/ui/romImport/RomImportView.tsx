// The wizard's view while no lock manifest is held: the five slot cards, the map
// list, the bake progress and the bake button.
import { romSlotCatalog } from "../../contract/romSlotCatalog";
import { BakeProgressPanel } from "./BakeProgressPanel";
import { GoldenMapCard } from "./GoldenMapCard";
import { everyCatalogSlotPicked } from "./romImportState";
import { RomSlotCard } from "./RomSlotCard";
import type { RomImportWizardController } from "./useRomImportWizard";

export type RomImportViewProps = Pick<RomImportWizardController, "state" | "nativeRuntime" | "onPickSlot" | "onBake">;

export function RomImportView({ state, nativeRuntime, onPickSlot, onBake }: RomImportViewProps) {
  const { slotPicks, slotErrors, verifyingSlots, baking, progress } = state;
  const bakeDisabled = !nativeRuntime || baking || verifyingSlots.size > 0 || !everyCatalogSlotPicked(slotPicks);
  return (
    <section className="flex flex-col gap-4" data-testid="rom-import-view">
      <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
        {romSlotCatalog.map((row) => {
          const verifying = verifyingSlots.has(row.slotId);
          return (
            <RomSlotCard
              key={row.slotId}
              row={row}
              pick={slotPicks[row.slotId]}
              error={slotErrors[row.slotId]}
              verifying={verifying}
              disabled={!nativeRuntime || verifying || baking}
              onPick={() => onPickSlot(row.slotId)}
            />
          );
        })}
        <GoldenMapCard />
      </div>
      {progress !== null && <BakeProgressPanel progress={progress} />}
      <div className="flex justify-end">
        <button
          type="button"
          disabled={bakeDisabled}
          onClick={onBake}
          className="rounded-lg bg-emerald-600 px-5 py-2.5 text-sm font-semibold text-white hover:bg-emerald-500 disabled:cursor-not-allowed disabled:bg-slate-600 disabled:text-slate-300"
        >
          {baking ? "正在流式烘焙 5 卡带 2D 图集与叫声…" : "开始一次性流式烘焙 (Extract-on-Import)"}
        </button>
      </div>
    </section>
  );
}
