import type { LevelMode } from "../../contract";
import { HudIcon } from "../../media";
import type { RoomPlayer } from "../../net";
import { speciesName } from "./names";
import type { RowProps } from "./rowProps";

export interface PlayersTabProps {
  readonly players: readonly RoomPlayer[];
  readonly levelMode: LevelMode;
  readonly onChooseLevelMode: (mode: LevelMode) => void;
  readonly rowProps: (player: RoomPlayer) => RowProps;
  readonly onOpenMenu: (player: RoomPlayer) => void;
  readonly onSpectate: (player: RoomPlayer) => void;
  readonly onChallenge: (player: RoomPlayer) => void;
}

const buttonClass = "flex items-center gap-1 rounded-lg border border-slate-600 px-2 py-1 text-xs hover:bg-slate-700";
const levelModes: readonly { readonly mode: LevelMode; readonly label: string }[] = [
  { mode: "flat_50", label: "平级 Lv.50 锦标赛（推荐）" },
  { mode: "unscaled", label: "当前真实等级" },
];

export function PlayersTab(props: PlayersTabProps) {
  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2 text-sm">
        <span>发起 1v1 切磋等级规则（右键或长按玩家打开玩家菜单）：</span>
        {levelModes.map(({ mode, label }) => (
          <button
            key={mode}
            type="button"
            aria-pressed={props.levelMode === mode}
            className={`rounded-lg px-2.5 py-1 ${props.levelMode === mode ? "bg-sky-700" : "bg-slate-800 hover:bg-slate-700"}`}
            onClick={() => props.onChooseLevelMode(mode)}
          >
            {label}
          </button>
        ))}
      </div>
      {props.players.length === 0 ? (
        <p className="rounded-xl bg-slate-800 p-4 text-sm">当前地图分线暂无其他同屏在线玩家。</p>
      ) : (
        <ul className="flex flex-col gap-2" aria-label="同屏玩家">
          {props.players.map((player) => {
            const inBattle = player.battleMode !== "none";
            return (
              <li
                key={player.sessionId}
                aria-label={player.name}
                className="flex items-center gap-2 rounded-xl border border-slate-700 bg-slate-800 p-3 select-none outline-none focus-visible:ring-2 focus-visible:ring-sky-400"
                {...props.rowProps(player)}
              >
                <div className="min-w-0 flex-1">
                  <div className="flex flex-wrap items-center gap-2">
                    <span className="font-semibold">{player.name}</span>
                    {inBattle ? (
                      <span className="flex items-center gap-1 rounded bg-rose-800 px-1.5 text-xs">
                        <HudIcon kind="battle" size={12} />
                        {player.battleMode === "pvp" ? "PvP 切磋中" : "PvE 对战中"}
                      </span>
                    ) : null}
                  </div>
                  <p className="text-xs text-slate-400">
                    {`坐标 (${player.x}, ${player.y})`}
                    {player.leadSpeciesId > 0 ? ` · 跟随 #${player.leadSpeciesId} ${speciesName(player.leadSpeciesId)}` : ""}
                  </p>
                </div>
                <button type="button" className={buttonClass} onClick={() => props.onOpenMenu(player)}>
                  玩家菜单
                </button>
                {inBattle && player.battleRoomId !== "" ? (
                  <button type="button" className={buttonClass} onClick={() => props.onSpectate(player)}>
                    <HudIcon kind="info" size={12} />
                    观战
                  </button>
                ) : (
                  <button type="button" className={buttonClass} onClick={() => props.onChallenge(player)}>
                    <HudIcon kind="pvp" size={12} />
                    切磋
                  </button>
                )}
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
