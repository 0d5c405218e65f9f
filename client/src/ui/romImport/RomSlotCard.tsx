// One ROM slot of the import view: its title and badge, the verification or the
// domains it feeds, its error and its pick button.
import type { RomSlotPick } from "../../bridge";
import type { RomSlotCatalogRow } from "../../contract/romSlotCatalog";

export interface RomSlotCardProps {
  row: RomSlotCatalogRow;
  pick: RomSlotPick | undefined;
  error: string | undefined;
  verifying: boolean;
  disabled: boolean;
  onPick(): void;
}

export function romSlotBadgeText(row: RomSlotCatalogRow): string {
  return ("." + row.format + " (" + row.gameCodePrefixes.join("/") + "*)").toUpperCase();
}

export function verificationTierText(pick: RomSlotPick): string {
  return pick.record.tier === "verified_exact"
    ? "✓ Tier-1 官方标准原版 SHA-1 认证通过"
    : "✓ Tier-2 同源兼容版本图形锚点校验通过";
}

export function verificationDetailText(pick: RomSlotPick): string {
  const { gameCode, revision, sha1Hex } = pick.record;
  return "Code=" + gameCode + " rev=" + revision + " · SHA1=" + sha1Hex.slice(0, 12) + "…";
}

function slotButtonText(verifying: boolean, picked: boolean): string {
  if (verifying) return "正在流式校验 SHA-1 与图形锚点…";
  return picked ? "重新选择 ROM" : "选择本地 ROM";
}

export function RomSlotCard({ row, pick, error, verifying, disabled, onPick }: RomSlotCardProps) {
  return (
    <article
      className="flex flex-col gap-3 rounded-xl border border-slate-700 bg-slate-800/70 p-4"
      data-testid={"rom-slot-" + row.slotId}
    >
      <header className="flex items-start justify-between gap-3">
        <h3 className="text-base font-semibold text-slate-100">{"Slot " + row.slotIndex + ": " + row.titleZhHans}</h3>
        <span className="shrink-0 rounded-md bg-indigo-500/20 px-2 py-0.5 font-mono text-xs text-indigo-200">
          {romSlotBadgeText(row)}
        </span>
      </header>
      {pick !== undefined ? (
        <div className="flex flex-col gap-1 text-sm">
          <p className="font-medium text-emerald-300">{verificationTierText(pick)}</p>
          <p className="font-mono text-xs text-slate-300">{verificationDetailText(pick)}</p>
        </div>
      ) : (
        <p className="text-xs break-all text-slate-400">{"提取内容：" + row.extractedDomains.join(" / ")}</p>
      )}
      {error !== undefined && (
        <p role="alert" className="rounded-md border border-red-500/60 bg-red-950/60 px-3 py-2 text-sm text-red-200">
          {error}
        </p>
      )}
      <button
        type="button"
        disabled={disabled}
        onClick={onPick}
        className="mt-auto self-start rounded-lg bg-sky-600 px-4 py-2 text-sm font-medium text-white hover:bg-sky-500 disabled:cursor-not-allowed disabled:bg-slate-600 disabled:text-slate-300"
      >
        {slotButtonText(verifying, pick !== undefined)}
      </button>
    </article>
  );
}
