import { ClampedNumberField } from "./ClampedNumberField";
import type { WorldViewProps } from "./worldViewProps";

export type DevLeadPanelProps = Pick<WorldViewProps, "session" | "devSpeciesField" | "onDevSpeciesFieldChange">;

const presetLeads: readonly { readonly label: string; readonly speciesId: number; readonly shiny: boolean }[] = [
  { label: "#025 皮卡丘 (32×32)", speciesId: 25, shiny: false },
  { label: "#006 ★闪光喷火龙", speciesId: 6, shiny: true },
  { label: "#095 大岩蛇 (64×64 大体型)", speciesId: 95, shiny: false },
  { label: "#495 藤藤蛇 (Gen 5 优雅降级)", speciesId: 495, shiny: false },
  { label: "#643 ★莱希拉姆 (Gen 5 降级)", speciesId: 643, shiny: true },
];

export const devSpeciesMin = 1;
export const devSpeciesMax = 649;
export const devSpeciesFallback = 25;

const buttonClass = "rounded-md border border-fuchsia-500/50 bg-fuchsia-500/10 px-2 py-1 text-xs text-fuchsia-100 hover:bg-fuchsia-500/25";

/** Developer tools: switch the lead to check the follower and its fallback. */
export function DevLeadPanel({ session, devSpeciesField, onDevSpeciesFieldChange }: DevLeadPanelProps) {
  return (
    <section
      aria-label="DEV"
      className="flex flex-wrap items-center gap-2 rounded-xl border border-dashed border-fuchsia-500/50 bg-fuchsia-950/30 px-3 py-2 text-sm"
    >
      <span className="text-fuchsia-200">[DEV 仅开发环境] 一键切换队首验收跟随/降级：</span>
      {presetLeads.map((lead) => (
        <button
          key={lead.speciesId}
          type="button"
          className={buttonClass}
          onClick={() => session.devSetLead(lead.speciesId, lead.shiny)}
        >
          {lead.label}
        </button>
      ))}
      <label className="flex items-center gap-1 text-fuchsia-200">
        自定义 #
        <ClampedNumberField
          label="自定义 #"
          value={devSpeciesField}
          min={devSpeciesMin}
          max={devSpeciesMax}
          fallback={devSpeciesFallback}
          onChange={onDevSpeciesFieldChange}
          className="w-20"
        />
      </label>
      <button type="button" className={buttonClass} onClick={() => session.devSetLead(devSpeciesField, false)}>
        应用
      </button>
    </section>
  );
}
