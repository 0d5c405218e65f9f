import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { ConnectionStatus } from "../../../src/net";
import { WorldToolbar } from "../../../src/ui/world";
import { sampleLockManifest } from "../../bridge/recordFixtures";
import { parsedRpgState, roomPlayer, worldSnapshot, worldViewProps } from "./worldViewFixture";

afterEach(cleanup);

function toolbar() {
  return screen.getByRole("navigation");
}

function renderToolbar(patch: Parameters<typeof worldViewProps>[0] = {}) {
  const props = worldViewProps(patch);
  render(<WorldToolbar {...props} />);
  return props;
}

function snapshotWithLead(leadSpeciesId: number, leadIsShiny = false, mapId = "MAP_PALLET_TOWN") {
  const localPlayer = roomPlayer({ leadSpeciesId, leadIsShiny });
  return worldSnapshot({ localPlayer, players: [localPlayer], mapId }, { mapId });
}

describe("WorldToolbar", () => {
  it("shows the map chip, the connection and the counts before any RPG state", () => {
    renderToolbar();
    expect(within(toolbar()).getByText("真新镇 · 1线")).toBeInTheDocument();
    expect(within(toolbar()).getByRole("status")).toHaveTextContent("在线");
    expect(within(toolbar()).getByText("暂无宝可梦")).toBeInTheDocument();
    expect(within(toolbar()).queryByRole("img")).not.toBeInTheDocument();
    expect(screen.getByRole("button", { name: "随身队伍 0/6" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "背包 ₽1200" })).toBeInTheDocument();
  });

  it("counts the party and takes the gold from the RPG state once it arrives", () => {
    renderToolbar({ rpgState: parsedRpgState({ gold: 3000 }) });
    expect(screen.getByRole("button", { name: "随身队伍 1/6" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "背包 ₽3000" })).toBeInTheDocument();
  });

  it.each<[ConnectionStatus, string]>([
    ["connected", "在线"],
    ["transferring", "切换地图中…"],
    ["reconnecting", "断线重连中…"],
    ["disconnected", "已断开"],
  ])("labels the %s connection %s", (connectionStatus, label) => {
    renderToolbar({ connectionStatus });
    expect(within(toolbar()).getByRole("status")).toHaveTextContent(label);
  });

  it("badges a lead with a follower sprite, and a Unova lead with the fallback hint", () => {
    renderToolbar({ snapshot: snapshotWithLead(25) });
    expect(within(toolbar()).getByText("皮卡丘")).toBeInTheDocument();
    expect(within(toolbar()).getByText("心金地面跟随")).toBeInTheDocument();
    expect(within(toolbar()).queryByText("合众 HUD 降级")).not.toBeInTheDocument();
    cleanup();
    renderToolbar({ snapshot: snapshotWithLead(495) });
    expect(within(toolbar()).getByText("藤藤蛇")).toBeInTheDocument();
    expect(within(toolbar()).getByText("合众 HUD 降级")).toHaveAttribute(
      "title",
      "当前队首为合众地区宝可梦，仅在状态栏展示队首图标。",
    );
    expect(within(toolbar()).queryByText("心金地面跟随")).not.toBeInTheDocument();
  });

  it("shows the lead's front sprite only in the desktop shell with a lock manifest, shiny when the lead is", () => {
    renderToolbar({ snapshot: snapshotWithLead(6, true), nativeRuntime: true, lockManifest: sampleLockManifest });
    expect(within(toolbar()).getByRole("img", { name: "喷火龙" })).toHaveAttribute(
      "src",
      "local-asset://localhost/sprites/battle/6_front_shiny.webp",
    );
    cleanup();
    renderToolbar({ snapshot: snapshotWithLead(6), nativeRuntime: false, lockManifest: sampleLockManifest });
    expect(within(toolbar()).queryByRole("img")).not.toBeInTheDocument();
    cleanup();
    renderToolbar({ snapshot: snapshotWithLead(6), nativeRuntime: true, lockManifest: null });
    expect(within(toolbar()).queryByRole("img")).not.toBeInTheDocument();
  });

  it.each([
    { mapId: "MAP_VIRIDIAN_CITY_MART", mart: true, center: false },
    { mapId: "MAP_PEWTER_CITY_POKEMON_CENTER_1F", mart: false, center: true },
    { mapId: "MAP_PEWTER_CITY_POKEMON_CENTER_2F", mart: false, center: false },
    { mapId: "MAP_MART_STREET", mart: false, center: false },
    { mapId: "MAP_VIRIDIAN_CITY", mart: false, center: false },
  ])("on $mapId shows the mart button: $mart, the Nurse Joy / PC button: $center", ({ mapId, mart, center }) => {
    renderToolbar({ snapshot: worldSnapshot({ mapId }) });
    expect(screen.queryByRole("button", { name: "友好商店" }) !== null).toBe(mart);
    expect(screen.queryByRole("button", { name: "乔伊 / PC箱" }) !== null).toBe(center);
  });

  it("opens the hub tabs and the windows by setting the shell's flags", () => {
    const props = renderToolbar({ snapshot: worldSnapshot({ mapId: "MAP_VIRIDIAN_CITY_MART" }) });
    const clicks: [string, unknown][] = [
      ["随身队伍 0/6", "party"],
      ["背包 ₽1200", "bag"],
      ["友好商店", "mart"],
      ["同屏切磋 / 观战", "players_pvp"],
    ];
    for (const [name] of clicks) fireEvent.click(screen.getByRole("button", { name }));
    expect(vi.mocked(props.onChangeHubTab).mock.calls.map(([tab]) => tab)).toEqual(clicks.map(([, tab]) => tab));
    for (const name of ["图鉴", "训练家名片", "好友", "公会"]) fireEvent.click(screen.getByRole("button", { name }));
    expect(vi.mocked(props.onSetWindowOpen).mock.calls).toEqual([
      ["pokedexOpen", true],
      ["trainerCardOpen", true],
      ["socialOpen", true],
      ["guildOpen", true],
    ]);
    fireEvent.click(screen.getByRole("button", { name: "隐藏 HUD" }));
    expect(props.onHideGui).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole("button", { name: "存盘返回选角" }));
    expect(props.onLeaveWorld).toHaveBeenCalledTimes(1);
  });

  it("leaves out the community windows without a token or a character", () => {
    renderToolbar({ accessToken: null });
    expect(screen.queryByRole("button", { name: "图鉴" })).not.toBeInTheDocument();
    cleanup();
    const localPlayer = roomPlayer({ characterId: "" });
    renderToolbar({ snapshot: worldSnapshot({ localPlayer, players: [localPlayer] }) });
    expect(screen.queryByRole("button", { name: "公会" })).not.toBeInTheDocument();
    expect(screen.getByRole("button", { name: "同屏切磋 / 观战" })).toBeInTheDocument();
  });

  it("switches channel only to another channel while connected", () => {
    const props = renderToolbar({ channelSwitchField: 1 });
    const switchButton = screen.getByRole("button", { name: "切换分线" });
    expect(switchButton).toBeDisabled();
    fireEvent.change(screen.getByRole("spinbutton", { name: "分线编号" }), { target: { value: "150" } });
    expect(props.onChannelSwitchFieldChange).toHaveBeenLastCalledWith(99);
    cleanup();
    const moved = renderToolbar({ channelSwitchField: 3 });
    fireEvent.click(screen.getByRole("button", { name: "切换分线" }));
    expect(moved.session.switchChannel).toHaveBeenCalledWith(3);
    cleanup();
    renderToolbar({ channelSwitchField: 3, connectionStatus: "reconnecting" });
    expect(screen.getByRole("button", { name: "切换分线" })).toBeDisabled();
  });

  it("offers DEV and the simulated drop only with developer tools", () => {
    renderToolbar();
    expect(screen.queryByRole("button", { name: "DEV" })).not.toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "模拟断线" })).not.toBeInTheDocument();
    cleanup();
    const props = renderToolbar({ snapshot: worldSnapshot({ devToolsEnabled: true }) });
    fireEvent.click(screen.getByRole("button", { name: "DEV" }));
    expect(props.onSetWindowOpen).toHaveBeenCalledWith("devPanelOpen", true);
    fireEvent.click(screen.getByRole("button", { name: "模拟断线" }));
    expect(props.session.simulateNetworkDrop).toHaveBeenCalledTimes(1);
  });

  it("takes the interface opacity", () => {
    const base = worldViewProps();
    const settings = { ...base.settings, interface: { ...base.settings.interface, hudOpacity: 0.55 } };
    render(<WorldToolbar {...base} settings={settings} />);
    expect(toolbar().style.opacity).toBe("0.55");
    expect(toolbar()).toHaveClass("landscape-compact-toolbar");
  });
});
