import type { OverworldCanvasHostProps } from "./overworldTypes";

export function OverworldCanvasHost(_props: OverworldCanvasHostProps) {
  return <div className="landscape-compact-canvas h-[480px] w-full rounded-xl border border-slate-700 bg-[#090d16] md:h-[540px]" />;
}
