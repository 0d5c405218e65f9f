import type { RoomPlayer } from "../../net";
import { HubOverlay, hubLayerZ } from "./HubOverlay";

export interface PlayerMenuProps {
  readonly player: RoomPlayer;
  readonly isFriend: boolean;
  readonly isBlocked: boolean;
  readonly canInviteToGuild: boolean;
  readonly onChallenge: () => void;
  readonly onSpectate: () => void;
  readonly onWhisper: () => void;
  readonly onCopyName: () => void;
  readonly onToggleFriend: () => void;
  readonly onToggleBlock: () => void;
  readonly onInviteGuild: () => void;
  readonly onClose: () => void;
}

const entryClass =
  "flex w-full items-center justify-between rounded-lg border border-slate-700 bg-slate-800 px-3 py-2 text-left text-sm hover:bg-slate-700 disabled:cursor-not-allowed disabled:opacity-40";

function Entry(props: { readonly label: string; readonly note?: string; readonly disabled?: boolean; readonly onClick: () => void }) {
  return (
    <button type="button" className={entryClass} disabled={props.disabled} onClick={props.onClick}>
      <span>{props.label}</span>
      {props.note === undefined ? null : <span className="text-xs text-slate-400">{props.note}</span>}
    </button>
  );
}

/** The actions on another player of the room; each entry closes the menu after its action. */
export function PlayerMenu(props: PlayerMenuProps) {
  const { player, onClose } = props;
  const title = `玩家菜单 · ${player.name}`;
  const inBattle = player.battleMode !== "none";
  const act = (action: () => void) => () => {
    action();
    onClose();
  };
  return (
    <HubOverlay label={title} onClose={onClose} z={hubLayerZ.menu} sheet cardClassName="max-w-sm">
      <h3 className="mb-3 font-semibold">{title}</h3>
      <div className="flex flex-col gap-2">
        <Entry label="挑战（1v1 PvP）" disabled={inBattle} onClick={act(props.onChallenge)} />
        <Entry label="观战" disabled={!inBattle || player.battleRoomId === ""} onClick={act(props.onSpectate)} />
        <Entry label="私聊 / 私聊窗口" onClick={act(props.onWhisper)} />
        <Entry label="复制名字" onClick={act(props.onCopyName)} />
        <Entry label={props.isFriend ? "移除好友" : "添加好友"} onClick={act(props.onToggleFriend)} />
        <Entry label={props.isBlocked ? "解除拉黑" : "拉黑"} onClick={act(props.onToggleBlock)} />
        <Entry
          label="邀请加入公会"
          note={props.canInviteToGuild ? undefined : "需会长/副会长"}
          disabled={!props.canInviteToGuild}
          onClick={act(props.onInviteGuild)}
        />
        <Entry label="交易" note="二期 2B-2 开放" disabled onClick={() => undefined} />
        <Entry label="邀请组队" note="三期开放" disabled onClick={() => undefined} />
        <Entry label="取消" onClick={onClose} />
      </div>
    </HubOverlay>
  );
}
