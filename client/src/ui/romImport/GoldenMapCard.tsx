// The import view's list of the catalogue maps the client is built around.
import { goldenMapCatalog } from "../../contract/gameData";

export function GoldenMapCard() {
  return (
    <article
      className="flex flex-col gap-3 rounded-xl border border-slate-700 bg-slate-800/70 p-4"
      data-testid="golden-map-card"
    >
      <h3 className="text-base font-semibold text-slate-100">
        {"关都黄金动线（" + goldenMapCatalog.length + " 张闭环地图）已就绪"}
      </h3>
      <ul className="max-h-48 overflow-y-auto text-sm text-slate-300">
        {goldenMapCatalog.map((map) => (
          <li key={map.mapId} className="flex justify-between gap-3 border-b border-slate-700/60 py-1 last:border-b-0">
            <span>{map.name["zh-Hans"]}</span>
            <span className="font-mono text-xs text-slate-400">{map.width + "x" + map.height}</span>
          </li>
        ))}
      </ul>
    </article>
  );
}
