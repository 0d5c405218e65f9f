// The overworld host, loaded on first use so the engine stays out of the first screen's code.
import { lazy, Suspense } from "react";
import type { OverworldCanvasHostProps } from "./overworldTypes";

const LoadedHost = lazy(() => import("./OverworldCanvasHost").then((module) => ({ default: module.OverworldCanvasHost })));

function LoadingFrame() {
  return (
    <div
      className="landscape-compact-canvas flex h-[480px] w-full items-center justify-center rounded-xl border border-slate-700 bg-[#090d16] text-sm text-slate-400 md:h-[540px]"
      role="status"
    >
      正在载入大世界…
    </div>
  );
}

export function LazyOverworldCanvasHost(props: OverworldCanvasHostProps) {
  return (
    <Suspense fallback={<LoadingFrame />}>
      <LoadedHost {...props} />
    </Suspense>
  );
}
