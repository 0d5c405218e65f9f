import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { MapChannelList } from "../../../src/contract";
import type { OverworldCanvasHostProps } from "../../../src/ui/overworld";
import { WorldView } from "../../../src/ui/world";
import { deferred } from "../../support/deferred";
import { worldSnapshot, worldViewProps } from "./worldViewFixture";

const hostProps = vi.hoisted(() => ({ latest: null as OverworldCanvasHostProps | null }));
vi.mock("../../../src/ui/overworld", () => ({
  OverworldCanvasHost: (props: OverworldCanvasHostProps) => {
    hostProps.latest = props;
    return <div data-testid="overworld" />;
  },
}));

const fetchMapChannels = vi.hoisted(() => vi.fn<(token: string, mapId: string) => Promise<unknown>>());
vi.mock("../../../src/net", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../../src/net")>()),
  fetchMapChannels,
}));

function host(): OverworldCanvasHostProps {
  if (!hostProps.latest) throw new Error("overworld not rendered");
  return hostProps.latest;
}

function channels(mapId: string, ...entries: [number, number][]) {
  return MapChannelList.parse({
    mapId,
    channels: entries.map(([channelId, onlineCount]) => ({ channelId, onlineCount, maxClients: 60 })),
  });
}

beforeEach(() => {
  hostProps.latest = null;
  fetchMapChannels.mockReset();
  fetchMapChannels.mockReturnValue(new Promise(() => {}));
});

afterEach(cleanup);

describe("WorldView overworld wiring", () => {
  it("feeds the overworld from the shell's settings and state", () => {
    const props = worldViewProps({ contextActionSeq: 4, virtualRunHeld: true, virtualDirectionHeld: "left" });
    render(<WorldView {...props} />);
    expect(host()).toMatchObject({
      snapshot: props.snapshot,
      autoSprint: true,
      showSelfName: true,
      showFpsCounter: false,
      virtualActionTriggerSeq: 4,
      virtualRunHeld: true,
      virtualDirectionHeld: "left",
      captureHandleRef: props.captureHandleRef,
    });
    host().onStepCommand?.("up", true);
    expect(props.session.sendStep).toHaveBeenCalledWith("up", true);
    host().onBlockedHint?.("前方道路正在整修中");
    expect(props.showToast).toHaveBeenCalledWith("前方道路正在整修中", "warning");
    host().onInteractOakStarter?.();
    expect(props.onSetWindowOpen).toHaveBeenCalledWith("starterDialogOpen", true);
    host().onOpenPcPanel?.();
    expect(props.session.openPcStorage).toHaveBeenCalledTimes(1);
    expect(props.onChangeHubTab).toHaveBeenCalledWith("center_pc");
  });

  const nurseBundle = {
    npcs: [
      { localIndex: 0, graphicsSlug: "nurse", x: 1, y: 1, facing: "down", isInteractableStarterOak: false, roleKind: "nurse_joy" },
      { localIndex: 1, graphicsSlug: "boy", x: 2, y: 1, facing: "down", isInteractableStarterOak: false, roleKind: "villager" },
    ],
  };

  it("heals at Nurse Joy with fast text without claiming success before the server confirms", () => {
    const base = worldViewProps({ snapshot: worldSnapshot({}, nurseBundle) });
    const settings = { ...base.settings, gameplay: { ...base.settings.gameplay, fastTextSkipJoyDialogue: true } };
    render(<WorldView {...base} settings={settings} />);
    host().onInteractNpc?.(0);
    expect(base.session.nurseJoyHeal).toHaveBeenCalledTimes(1);
    expect(base.session.interactNpc).not.toHaveBeenCalled();
    expect(base.showToast).not.toHaveBeenCalled();
    host().onInteractNpc?.(1);
    expect(base.session.interactNpc).toHaveBeenCalledWith(1);
  });

  it("asks the server for Nurse Joy's dialogue without fast text", () => {
    const props = worldViewProps({ snapshot: worldSnapshot({}, nurseBundle) });
    render(<WorldView {...props} />);
    host().onInteractNpc?.(0);
    expect(props.session.interactNpc).toHaveBeenCalledWith(0);
    expect(props.session.nurseJoyHeal).not.toHaveBeenCalled();
  });
});

describe("WorldView frame", () => {
  it("hides toolbar and footer with the interface but keeps the overworld and the dev panel flag", () => {
    const base = worldViewProps({
      snapshot: worldSnapshot({ devToolsEnabled: true }),
      windows: { ...worldViewProps().windows, devPanelOpen: true },
    });
    const settings = { ...base.settings, interface: { ...base.settings.interface, hideGui: true } };
    render(<WorldView {...base} settings={settings} />);
    expect(screen.queryByRole("navigation")).not.toBeInTheDocument();
    expect(screen.queryByTestId("world-footer")).not.toBeInTheDocument();
    expect(screen.queryByText("快捷键栏")).not.toBeInTheDocument();
    expect(screen.getByTestId("overworld")).toBeInTheDocument();
    expect(screen.getByText("[DEV 仅开发环境] 一键切换队首验收跟随/降级：")).toBeInTheDocument();
  });

  it("shows the developer panel only with developer tools and its flag", () => {
    const open = { ...worldViewProps().windows, devPanelOpen: true };
    render(<WorldView {...worldViewProps({ windows: open })} />);
    expect(screen.queryByText(/DEV 仅开发环境/)).not.toBeInTheDocument();
    cleanup();
    render(<WorldView {...worldViewProps({ snapshot: worldSnapshot({ devToolsEnabled: true }) })} />);
    expect(screen.queryByText(/DEV 仅开发环境/)).not.toBeInTheDocument();
  });
});

describe("WorldView windows", () => {
  it("mounts the hotbar strip with the RPG state's slots and sends its slot actions as general", async () => {
    const { parsedRpgState } = await import("./worldViewFixture");
    const props = worldViewProps({ rpgState: parsedRpgState() });
    render(<WorldView {...props} />);
    fireEvent.click(screen.getByTitle(/^快捷键#1 \[1\]：伤药 ×3/));
    expect(props.session.triggerHotbarSlot).toHaveBeenCalledWith("general", 1);
  });

  it("opens a community window only with its flag, a token and a character", () => {
    const windows = { ...worldViewProps().windows, socialOpen: true };
    render(<WorldView {...worldViewProps({ windows, accessToken: null })} />);
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
    cleanup();
    const props = worldViewProps({ windows });
    render(<WorldView {...props} />);
    expect(screen.getByRole("dialog")).toBeInTheDocument();
  });
});

describe("WorldView developer panel", () => {
  function renderPanel(devSpeciesField = 25) {
    const props = worldViewProps({
      snapshot: worldSnapshot({ devToolsEnabled: true }),
      windows: { ...worldViewProps().windows, devPanelOpen: true },
      devSpeciesField,
    });
    const view = render(<WorldView {...props} />);
    return { props, ...view };
  }

  it("sets the preset leads with their shininess", () => {
    const { props } = renderPanel();
    const presets: [string, number, boolean][] = [
      ["#025 皮卡丘 (32×32)", 25, false],
      ["#006 ★闪光喷火龙", 6, true],
      ["#095 大岩蛇 (64×64 大体型)", 95, false],
      ["#495 藤藤蛇 (Gen 5 优雅降级)", 495, false],
      ["#643 ★莱希拉姆 (Gen 5 降级)", 643, true],
    ];
    for (const [name] of presets) fireEvent.click(screen.getByRole("button", { name }));
    expect(props.session.devSetLead.mock.calls).toEqual(presets.map(([, species, shiny]) => [species, shiny]));
  });

  it.each([
    ["abc", 25],
    ["", 25],
    ["0", 1],
    ["-7", 1],
    ["700", 649],
    ["150", 150],
    ["12.8", 12],
  ])("reads the custom field %j as %i", (text, expected) => {
    const { props } = renderPanel();
    fireEvent.change(screen.getByRole("spinbutton", { name: "自定义 #" }), { target: { value: text } });
    expect(props.onDevSpeciesFieldChange).toHaveBeenLastCalledWith(expected);
  });

  it("applies the shell's field value, not shiny", () => {
    const { props } = renderPanel(150);
    expect(screen.getByRole("spinbutton", { name: "自定义 #" })).toHaveValue(150);
    fireEvent.click(screen.getByRole("button", { name: "应用" }));
    expect(props.session.devSetLead).toHaveBeenCalledWith(150, false);
  });
});

describe("WorldView starter dialog", () => {
  const open = { ...worldViewProps().windows, starterDialogOpen: true };

  it("claims the chosen starter and closes", () => {
    const props = worldViewProps({ windows: open });
    render(<WorldView {...props} />);
    expect(screen.getByRole("dialog", { name: "大木博士：选择你的第一只关都搭档宝可梦（唯一幂等事务保护）" })).toBeInTheDocument();
    expect(screen.getAllByRole("button").filter((button) => button.textContent?.startsWith("#00")).map((b) => b.textContent)).toEqual([
      "#001 妙蛙种子（草/毒）",
      "#004 小火龙（火）",
      "#007 杰尼龟（水）",
    ]);
    expect(screen.queryByRole("img")).not.toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "#004 小火龙（火）" }));
    expect(props.session.claimStarter).toHaveBeenCalledWith(4);
    expect(props.onSetWindowOpen).toHaveBeenCalledWith("starterDialogOpen", false);
  });

  it("closes without a claim and shows sprites with a lock manifest", async () => {
    const { sampleLockManifest } = await import("../../bridge/recordFixtures");
    const props = worldViewProps({ windows: open, lockManifest: sampleLockManifest });
    render(<WorldView {...props} />);
    expect(document.querySelectorAll("img[src$='_front.webp']")).toHaveLength(3);
    fireEvent.click(screen.getByRole("button", { name: "关闭" }));
    expect(props.onSetWindowOpen).toHaveBeenCalledWith("starterDialogOpen", false);
    expect(props.session.claimStarter).not.toHaveBeenCalled();
  });
});

describe("WorldView footer", () => {
  it("writes the classic key hints and the running note", () => {
    render(<WorldView {...worldViewProps()} />);
    const footer = screen.getByTestId("world-footer");
    expect(footer).toHaveClass("landscape-hide-in-world");
    expect(footer.querySelector("p")?.textContent).toBe(
      "当前预设：quillet 经典（默认） · ↑↓←→ 移动 · Z 交互 · B 背包 · D 设置 · F11 截图 · F12 隐藏GUI （室外自动奔跑已就绪）",
    );
  });

  it("writes the modern key hints and the indoor note", async () => {
    const { keybindingPreset } = await import("../../../src/contract");
    render(
      <WorldView
        {...worldViewProps({ keybindings: keybindingPreset("wasd_modern"), snapshot: worldSnapshot({}, { allowRunning: false }) })}
      />,
    );
    expect(screen.getByTestId("world-footer").querySelector("p")?.textContent).toBe(
      "当前预设：WASD 现代预设 · WASD / ↑↓←→ 移动 · Z / Space 交互 · B 背包 · Esc 设置 · F11 截图 · F12 隐藏GUI （室内禁止跑步）",
    );
  });

  it("writes the status line with the channel list", () => {
    const list = channels("MAP_PALLET_TOWN", [1, 3], [2, 0]).channels;
    render(<WorldView {...worldViewProps({ channelList: list })} />);
    expect(screen.getByText("状态：已进入真新镇 · 活跃分线： 1线(3/60) · 2线(0/60)")).toBeInTheDocument();
  });

  it("holds a pad direction from pointer down until up, leave or cancel", () => {
    const props = worldViewProps();
    render(<WorldView {...props} />);
    const labels = ["↑", "←", "↓", "→"];
    const pad = screen.getAllByRole("button").filter((button) => labels.includes(button.textContent ?? ""));
    expect(pad.map((button) => button.textContent)).toEqual(labels);
    const right = screen.getByRole("button", { name: "→" });
    fireEvent.pointerLeave(right);
    expect(props.onVirtualDirectionChange).not.toHaveBeenCalled();
    for (const release of [fireEvent.pointerUp, fireEvent.pointerLeave, fireEvent.pointerCancel]) {
      fireEvent.pointerDown(right);
      expect(props.onVirtualDirectionChange).toHaveBeenLastCalledWith("right");
      release(right);
      expect(props.onVirtualDirectionChange).toHaveBeenLastCalledWith(null);
    }
    expect(props.onVirtualDirectionChange).toHaveBeenCalledTimes(6);
  });

  it("flips virtual run", () => {
    const props = worldViewProps({ virtualRunHeld: true });
    render(<WorldView {...props} />);
    fireEvent.click(screen.getByRole("button", { name: "B 跑步 ON" }));
    expect(props.onToggleVirtualRun).toHaveBeenCalledTimes(1);
  });
});

describe("WorldView channel list", () => {
  it("loads on entry, puts the field on the current channel and drops a superseded answer", async () => {
    const first = deferred<unknown>();
    const second = deferred<unknown>();
    fetchMapChannels.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    const props = worldViewProps({ snapshot: worldSnapshot({ channelId: 2 }) });
    const view = render(<WorldView {...props} />);
    expect(fetchMapChannels).toHaveBeenCalledWith("token-1", "MAP_PALLET_TOWN");
    expect(props.onChannelSwitchFieldChange).toHaveBeenLastCalledWith(2);
    view.rerender(<WorldView {...props} snapshot={worldSnapshot({ channelId: 3 })} />);
    expect(fetchMapChannels).toHaveBeenCalledTimes(2);
    expect(props.onChannelSwitchFieldChange).toHaveBeenLastCalledWith(3);
    await act(async () => second.resolve(channels("MAP_PALLET_TOWN", [3, 1])));
    await act(async () => first.resolve(channels("MAP_PALLET_TOWN", [2, 9])));
    expect(props.onChannelListChange).toHaveBeenCalledTimes(1);
    expect(props.onChannelListChange).toHaveBeenCalledWith([{ channelId: 3, onlineCount: 1, maxClients: 60 }]);
  });

  it("does not reload for a snapshot of the same map and channel, nor without a token, and ignores failures", async () => {
    fetchMapChannels.mockRejectedValue(new Error("offline"));
    const props = worldViewProps();
    const view = render(<WorldView {...props} />);
    view.rerender(<WorldView {...props} snapshot={worldSnapshot({ lastEventNote: "走了一步" })} />);
    await act(async () => {});
    expect(fetchMapChannels).toHaveBeenCalledTimes(1);
    expect(props.onChannelListChange).not.toHaveBeenCalled();
    cleanup();
    fetchMapChannels.mockClear();
    render(<WorldView {...worldViewProps({ accessToken: null })} />);
    expect(fetchMapChannels).not.toHaveBeenCalled();
  });
});
