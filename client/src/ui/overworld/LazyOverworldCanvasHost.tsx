// The overworld host, loaded on first use so the engine stays out of the first screen's code.
import { lazy, Suspense } from "react";
import type { OverworldCanvasHostProps } from "./overworldTypes";

const LoadedHost = lazy(() => import("./OverworldCanvasHost").then((module) => ({ default: module.OverworldCanvasHost })));

/** The host's empty frame while the engine's code arrives. */
function LoadingFrame() {
  return <div className="landscape-compact-canvas h-[480px] w-full rounded-xl border border-slate-700 bg-[#090d16] md:h-[540px]" aria-busy="true" />;
}

export function LazyOverworldCanvasHost(props: OverworldCanvasHostProps) {
  return (
    <Suspense fallback={<LoadingFrame />}>
      <LoadedHost {...props} />
    </Suspense>
  );
}
