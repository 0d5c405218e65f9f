import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { GuildOverview, SocialOverview } from "../../../src/contract";
import { WorldHubPanel } from "../../../src/ui/hub";
import { guildOverview, ids, socialOverview } from "../../contract/fixtures";
import { roomPlayer, worldSnapshot, worldViewProps } from "../world/worldViewFixture";
import { mon, monId, rpg } from "./hubFixtures";

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const other = roomPlayer({ sessionId: "session-2", characterId: ids.otherCharacter, name: "小茂" });

function renderInWorld(patch: Parameters<typeof worldViewProps>[0] = {}) {
  const base = worldSnapshot();
  const props = worldViewProps({
    snapshot: { ...base, players: [...base.players, other] },
    rpgState: rpg(),
    socialOverview: SocialOverview.parse(socialOverview()),
    guildOverview: GuildOverview.parse(guildOverview()),
    ...patch,
  });
  render(<WorldHubPanel {...props} />);
  return props;
}

describe("the hub in the world", () => {
  it("sends each change through the world session", () => {
    const props = renderInWorld({ hubTab: "party" });
    fireEvent.click(within(screen.getByRole("listitem", { name: "小火龙" })).getByRole("button", { name: "↓ 下移" }));
    expect(props.session.reorderParty).toHaveBeenCalledExactlyOnceWith(monId(1), monId(2));
    fireEvent.click(screen.getByRole("button", { name: "关闭" }));
    expect(props.onChangeHubTab).toHaveBeenCalledExactlyOnceWith(null);
  });

  it("lists the other players with the friend, block and guild entries of the overviews", async () => {
    vi.stubGlobal("navigator", { ...navigator, clipboard: { writeText: vi.fn(() => Promise.resolve()) } });
    const props = renderInWorld({ hubTab: "players_pvp" });
    expect(screen.getAllByRole("listitem").map((item) => item.getAttribute("aria-label"))).toEqual(["小茂"]);
    fireEvent.contextMenu(screen.getByRole("listitem", { name: "小茂" }));
    const menu = within(screen.getByRole("dialog", { name: "玩家菜单 · 小茂" }));
    expect(menu.getByRole("button", { name: "移除好友" })).toBeInTheDocument();
    expect(menu.getByRole("button", { name: "解除拉黑" })).toBeInTheDocument();
    expect(menu.getByRole("button", { name: "邀请加入公会" })).toBeEnabled();
    await act(async () => void fireEvent.click(menu.getByRole("button", { name: "复制名字" })));
    expect(props.showToast).toHaveBeenCalledExactlyOnceWith("已复制玩家名称「小茂」", "success");
  });

  it("a refused clipboard shows no copied toast, only the name to copy by hand", async () => {
    vi.stubGlobal("navigator", { ...navigator, clipboard: { writeText: vi.fn(() => Promise.reject(new Error("denied"))) } });
    const props = renderInWorld({ hubTab: "players_pvp" });
    fireEvent.contextMenu(screen.getByRole("listitem", { name: "小茂" }));
    await act(async () => void fireEvent.click(screen.getByRole("button", { name: "复制名字" })));
    expect(props.showToast).not.toHaveBeenCalled();
    expect(screen.getByRole("alert")).toHaveTextContent("小茂");
  });

  it("a member's move learn goes to the session with the window closed", () => {
    const learner = mon(1, { pendingLearnMoves: [52], moves: [10, 33, 45, 22].map((moveId) => ({ moveId, currentPp: 1, maxPp: 5 })) });
    const props = renderInWorld({ rpgState: rpg({ party: [learner, mon(2)] }) });
    fireEvent.click(screen.getByRole("button", { name: "放弃学习「火花」" }));
    expect(props.session.resolvePendingMoveLearn).toHaveBeenCalledExactlyOnceWith(monId(1), 52, "skip", undefined);
  });
});
