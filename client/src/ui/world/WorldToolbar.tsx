import type { ReactNode } from "react";
import { lookupMapDisplayName } from "../../contract/gameData";
import { HudIcon, type HudIconKind } from "../../media";
import { battleFrontSpritePath, PixelImage } from "../common";
import { ClampedNumberField } from "./ClampedNumberField";
import type { RpgHubTab, WorldViewProps, WorldWindowFlags } from "./worldViewProps";
import {
  bagGold,
  connectionStatusLabels,
  isMartMap,
  isPokemonCenterMap,
  leadOf,
  partyCountLabel,
  systemMessage,
} from "./worldViewModel";

export type WorldToolbarProps = Pick<
  WorldViewProps,
  | "snapshot"
  | "connectionStatus"
  | "rpgState"
  | "accessToken"
  | "nativeRuntime"
  | "lockManifest"
  | "settings"
  | "customStringPack"
  | "windows"
  | "onSetWindowOpen"
  | "onChangeHubTab"
  | "channelSwitchField"
  | "onChannelSwitchFieldChange"
  | "session"
  | "onHideGui"
  | "onLeaveWorld"
>;

const connectionTone: Readonly<Record<WorldViewProps["connectionStatus"], string>> = {
  connected: "border-emerald-500/60 bg-emerald-500/15 text-emerald-200",
  transferring: "border-sky-500/60 bg-sky-500/15 text-sky-200",
  reconnecting: "border-amber-500/60 bg-amber-500/15 text-amber-200",
  disconnected: "border-rose-500/60 bg-rose-500/15 text-rose-200",
};

function ToolbarButton({
  icon,
  onClick,
  disabled = false,
  children,
}: {
  icon: HudIconKind;
  onClick: () => void;
  disabled?: boolean;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      disabled={disabled}
      onClick={onClick}
      className="flex items-center gap-1 rounded-lg border border-slate-700 bg-slate-800 px-2.5 py-1 text-sm text-slate-100 hover:bg-slate-700 disabled:cursor-not-allowed disabled:opacity-40"
    >
      <HudIcon kind={icon} size={14} />
      {children}
    </button>
  );
}

/** The world's toolbar: the map, the connection, the lead, and the buttons that open every window. */
export function WorldToolbar(props: WorldToolbarProps) {
  const { snapshot, connectionStatus, rpgState, windows, onSetWindowOpen, onChangeHubTab, session } = props;
  const localPlayer = snapshot.localPlayer;
  const lead = leadOf(localPlayer);
  const mapName = snapshot.mapBundle.name["zh-Hans"] || lookupMapDisplayName(snapshot.mapId);
  const showLeadSprite = lead.speciesId > 0 && props.nativeRuntime && props.lockManifest !== null;
  const signedInCharacter = Boolean(props.accessToken) && Boolean(localPlayer?.characterId);
  const devTools = snapshot.devToolsEnabled;
  const canSwitchChannel = connectionStatus === "connected" && props.channelSwitchField !== snapshot.channelId;
  const openHub = (tab: RpgHubTab) => onChangeHubTab(tab);
  const openWindow = (flag: keyof WorldWindowFlags) => onSetWindowOpen(flag, true);

  return (
    <nav
      aria-label="大世界工具栏"
      className="landscape-compact-toolbar flex flex-wrap items-center gap-2 rounded-xl border border-slate-800 bg-slate-900/85 px-3 py-2"
      style={{ opacity: props.settings.interface.hudOpacity }}
    >
      <span className="flex items-center gap-1 rounded-lg bg-slate-800 px-2.5 py-1 text-sm font-semibold">
        <HudIcon kind="map" size={14} />
        {mapName + " · " + snapshot.channelId + "线"}
      </span>
      <span
        role="status"
        className={`rounded-full border px-2 py-0.5 text-xs font-medium ${connectionTone[connectionStatus]}`}
      >
        {connectionStatusLabels[connectionStatus]}
      </span>
      <span className="flex items-center gap-1.5 rounded-lg bg-slate-800 px-2 py-0.5 text-sm" title={lead.name}>
        {lead.speciesId > 0 ? (
          <>
            {showLeadSprite ? (
              <PixelImage
                path={battleFrontSpritePath(lead.speciesId, lead.shiny)}
                alt={lead.name}
                className="h-8 w-8 object-contain"
              />
            ) : null}
            <span>{lead.name}</span>
            {lead.hasFollowerSprite ? (
              <span className="rounded bg-emerald-600/30 px-1.5 text-xs text-emerald-200">心金地面跟随</span>
            ) : (
              <span
                className="rounded bg-amber-600/30 px-1.5 text-xs text-amber-200"
                title={systemMessage("FOLLOWER_GEN5_FALLBACK_HINT", props.customStringPack)}
              >
                合众 HUD 降级
              </span>
            )}
          </>
        ) : (
          <span className="text-slate-400">暂无宝可梦</span>
        )}
      </span>

      <ToolbarButton icon="party" onClick={() => openHub("party")}>
        {partyCountLabel(rpgState)}
      </ToolbarButton>
      <ToolbarButton icon="bag" onClick={() => openHub("bag")}>
        {"背包 ₽" + bagGold(rpgState, localPlayer)}
      </ToolbarButton>
      {isMartMap(snapshot.mapId) ? (
        <ToolbarButton icon="coin" onClick={() => openHub("mart")}>
          友好商店
        </ToolbarButton>
      ) : null}
      {isPokemonCenterMap(snapshot.mapId) ? (
        <ToolbarButton icon="pc" onClick={() => openHub("center_pc")}>
          乔伊 / PC箱
        </ToolbarButton>
      ) : null}
      <ToolbarButton icon="pvp" onClick={() => openHub("players_pvp")}>
        同屏切磋 / 观战
      </ToolbarButton>
      {signedInCharacter ? (
        <>
          <ToolbarButton icon="dex" onClick={() => openWindow("pokedexOpen")}>
            图鉴
          </ToolbarButton>
          <ToolbarButton icon="trainer" onClick={() => openWindow("trainerCardOpen")}>
            训练家名片
          </ToolbarButton>
          <ToolbarButton icon="friends" onClick={() => openWindow("socialOpen")}>
            好友
          </ToolbarButton>
          <ToolbarButton icon="team" onClick={() => openWindow("guildOpen")}>
            公会
          </ToolbarButton>
        </>
      ) : null}

      <span className="flex items-center gap-1">
        <ClampedNumberField
          label="分线编号"
          value={props.channelSwitchField}
          min={1}
          max={99}
          fallback={1}
          onChange={props.onChannelSwitchFieldChange}
        />
        <ToolbarButton
          icon="channel"
          disabled={!canSwitchChannel}
          onClick={() => session.switchChannel(props.channelSwitchField)}
        >
          切换分线
        </ToolbarButton>
      </span>
      <ToolbarButton icon="eye-off" onClick={props.onHideGui}>
        隐藏 HUD
      </ToolbarButton>
      {devTools ? (
        <>
          <ToolbarButton icon="tools" onClick={() => onSetWindowOpen("devPanelOpen", !windows.devPanelOpen)}>
            DEV
          </ToolbarButton>
          <ToolbarButton icon="reset" onClick={() => session.simulateNetworkDrop()}>
            模拟断线
          </ToolbarButton>
        </>
      ) : null}
      <ToolbarButton icon="logout" onClick={props.onLeaveWorld}>
        存盘返回选角
      </ToolbarButton>
    </nav>
  );
}
