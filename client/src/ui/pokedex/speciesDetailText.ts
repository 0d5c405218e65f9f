import type { SpeciesDetail } from "../../contract";

export const statRows = [
  { key: "hp", label: "HP", bar: "bg-emerald-500" },
  { key: "atk", label: "攻击", bar: "bg-orange-500" },
  { key: "def", label: "防御", bar: "bg-amber-500" },
  { key: "spa", label: "特攻", bar: "bg-sky-500" },
  { key: "spd", label: "特防", bar: "bg-indigo-500" },
  { key: "spe", label: "速度", bar: "bg-pink-500" },
] as const;

const growthRateLabels: Readonly<Record<number, string>> = {
  1: "慢速 (125万)",
  2: "中速 (100万)",
  3: "快速 (80万)",
  4: "中慢 (105万)",
  5: "波动 (60万)",
  6: "较慢 (164万)",
};

export function growthRateLabel(id: number): string {
  return growthRateLabels[id] ?? `曲线 #${id}`;
}

/** One decimal, without a trailing ".0". */
function oneDecimal(value: number): string {
  return String(Math.round(value * 10) / 10);
}

export function genderRatioText(genderRate: number): string {
  if (genderRate < 0) return "无性别";
  const female = Math.round((genderRate / 8) * 100 * 10) / 10;
  return `♂ ${oneDecimal(100 - female)}% / ♀ ${oneDecimal(female)}%`;
}

/** Bar length: the value over 200, as a whole percentage, at most 100. */
export function statBarPercent(value: number): number {
  return Math.min(100, Math.round((value / 200) * 100));
}

export function evYieldText(evYield: SpeciesDetail["evYield"]): string {
  const parts = statRows.filter((row) => evYield[row.key] > 0).map((row) => `${row.label}+${evYield[row.key]}`);
  return parts.length > 0 ? parts.join(" ") : "无";
}
