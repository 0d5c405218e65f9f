export type HpBarTone = "bg-emerald-400" | "bg-amber-400" | "bg-rose-500";

/** The colour class of an HP bar at a percentage: green above 50, amber above 20, red otherwise. */
export function hpBarTone(percent: number): HpBarTone {
  if (percent > 50) return "bg-emerald-400";
  if (percent > 20) return "bg-amber-400";
  return "bg-rose-500";
}
