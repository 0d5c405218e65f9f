// The frame shown while a world snapshot is held: the map and the way back to the lobby.
import { lookupMapDisplayName } from "../../contract/gameData";
import type { WorldViewProps } from "./worldViewProps";

export function WorldView(props: WorldViewProps) {
  const { snapshot } = props;
  return (
    <section className="flex flex-col gap-3" data-testid="world-view">
      <div className="flex flex-wrap items-center justify-between gap-3 rounded-xl border border-slate-800 bg-slate-900/80 px-4 py-2">
        <p className="text-sm">
          <span className="font-semibold">{lookupMapDisplayName(snapshot.mapId)}</span>
          <span className="text-slate-400">{" · " + snapshot.channelId + "线"}</span>
        </p>
        <button
          type="button"
          className="rounded-lg bg-slate-700 px-3 py-1.5 text-sm font-medium hover:bg-slate-600"
          onClick={props.onLeaveWorld}
        >
          存盘返回选角
        </button>
      </div>
      <p className="text-xs text-slate-400">{"状态：" + snapshot.lastEventNote}</p>
    </section>
  );
}
