import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { GameApiError } from "../../../src/net";
import { memberActionsFor } from "../../../src/ui/guild";
import { deferred } from "../../support/deferred";
import { guildInfo, guildOverview, member, otherId, selfId, thirdId } from "./fixtures";

const api = vi.hoisted(() => ({
  fetchGuildOverview: vi.fn(),
  createGuild: vi.fn(),
  updateGuildMotd: vi.fn(),
  setGuildMemberRole: vi.fn(),
  kickGuildMember: vi.fn(),
  disbandGuild: vi.fn(),
  leaveGuild: vi.fn(),
  respondGuildInvite: vi.fn(),
}));
vi.mock("../../../src/net", async (original) => ({ ...(await original<object>()), ...api }));
const { GuildModal } = await import("../../../src/ui/guild");

afterEach(cleanup);
beforeEach(() => {
  for (const mock of Object.values(api)) mock.mockReset();
});

function openGuild(props: { onToast?: (text: string, tone: string) => void; currentGold?: number; onClose?: () => void } = {}) {
  return render(
    <GuildModal accessToken="token" characterId={selfId} onClose={props.onClose ?? (() => {})} onToast={props.onToast} currentGold={props.currentGold} />,
  );
}

describe("member actions by role", () => {
  const rows = { leader: member(otherId, "甲", "leader"), officer: member(otherId, "乙", "officer"), member: member(otherId, "丙", "member") };
  it.each([
    ["leader", "officer", { roleChange: "member", transfer: true, kick: true }],
    ["leader", "member", { roleChange: "officer", transfer: true, kick: true }],
    ["officer", "member", { roleChange: undefined, transfer: false, kick: true }],
    ["officer", "officer", { roleChange: undefined, transfer: false, kick: false }],
    ["officer", "leader", { roleChange: undefined, transfer: false, kick: false }],
    ["member", "member", { roleChange: undefined, transfer: false, kick: false }],
  ] as const)("%s on a %s row", (myRole, rowRole, expected) => {
    expect(memberActionsFor(myRole, rows[rowRole], selfId)).toEqual(expected);
  });
  it("offers nothing on the player's own row", () => {
    expect(memberActionsFor("leader", member(selfId, "我", "leader"), selfId)).toEqual({
      roleChange: undefined,
      transfer: false,
      kick: false,
    });
  });
});

describe("guild window", () => {
  it("founds a guild with the upper-cased trimmed tag, then reads again", async () => {
    api.fetchGuildOverview.mockResolvedValueOnce(guildOverview(null, { createCostGold: 20000 }));
    api.fetchGuildOverview.mockResolvedValueOnce(guildOverview(guildInfo("leader")));
    api.createGuild.mockResolvedValue({ guildId: otherId, name: "真新镇冒险团", tag: "KNT", remainingGold: 1000 });
    const onToast = vi.fn();
    openGuild({ onToast, currentGold: 21000 });
    expect(await screen.findByText("费用：20,000 金币（持有 21,000）")).toBeInTheDocument();
    const create = screen.getByRole("button", { name: "支付 20,000 金币并创建公会" });
    fireEvent.change(screen.getByPlaceholderText("KNT"), { target: { value: " k " } });
    fireEvent.change(screen.getByPlaceholderText("例如：真新镇冒险团"), { target: { value: " 真新镇冒险团 " } });
    expect(create).toBeDisabled();
    fireEvent.change(screen.getByPlaceholderText("KNT"), { target: { value: "knt" } });
    expect(screen.getByPlaceholderText("KNT")).toHaveValue("KNT");
    fireEvent.click(create);
    expect(await screen.findByRole("heading", { name: "[KNT] 真新镇冒险团" })).toBeInTheDocument();
    expect(api.createGuild).toHaveBeenCalledWith("token", selfId, { name: "真新镇冒险团", tag: "KNT", motto: "" });
    expect(onToast).toHaveBeenCalledWith("已创建公会 [KNT] 真新镇冒险团（剩余金币 1000）", "success");
    expect(screen.getByText("成员 3/50 · 你的职位：会长")).toBeInTheDocument();
  });

  it("shows the default fee and no invitations when the first read fails", async () => {
    api.fetchGuildOverview.mockRejectedValue(new Error(""));
    openGuild();
    expect(await screen.findByText("加载公会信息失败")).toBeInTheDocument();
    expect(screen.getByText("费用：15,000 金币")).toBeInTheDocument();
    expect(screen.getByText("暂无待处理的公会邀请")).toBeInTheDocument();
  });

  it("gates member actions by the player's role", async () => {
    api.fetchGuildOverview.mockResolvedValue(guildOverview(guildInfo("officer")));
    openGuild();
    const rows = await screen.findAllByRole("listitem");
    const [own, officerRow, memberRow] = rows;
    expect(within(own!).queryAllByRole("button")).toHaveLength(0);
    expect(within(officerRow!).queryAllByRole("button")).toHaveLength(0);
    expect(within(memberRow!).getAllByRole("button").map((button) => button.textContent)).toEqual(["踢出"]);
    expect(within(memberRow!).getByText("离线")).toBeInTheDocument();
    expect(within(officerRow!).getByText(/ · 2线$/)).toBeInTheDocument();
  });

  it("a plain member sees the message read-only and no invite form", async () => {
    api.fetchGuildOverview.mockResolvedValue(guildOverview(guildInfo("member")));
    openGuild();
    expect(await screen.findByText("会长暂未设置公会公告。")).toBeInTheDocument();
    expect(screen.queryByPlaceholderText("输入目标角色名邀请入会")).toBeNull();
    expect(screen.getByRole("button", { name: "退出公会" })).toBeInTheDocument();
  });

  it("sends one change for a double click, and a refusal shows the server's message without a new read", async () => {
    api.fetchGuildOverview.mockResolvedValue(guildOverview(guildInfo("leader")));
    const answer = deferred<never>();
    api.kickGuildMember.mockReturnValue(answer.promise);
    const onToast = vi.fn();
    openGuild({ onToast });
    const kick = (await screen.findAllByRole("button", { name: "踢出" }))[0]!;
    act(() => {
      kick.click();
      kick.click();
    });
    expect(api.kickGuildMember).toHaveBeenCalledTimes(1);
    await act(async () => answer.reject(new GameApiError("GUILD_CONFLICT", 409, "对方已不在公会")));
    expect(screen.getByRole("alert")).toHaveTextContent("对方已不在公会");
    expect(onToast).toHaveBeenCalledWith("对方已不在公会", "warning");
    expect(api.fetchGuildOverview).toHaveBeenCalledTimes(1);
  });

  it("asks twice before disbanding; cancelling sends nothing", async () => {
    api.fetchGuildOverview.mockResolvedValue(guildOverview(guildInfo("leader")));
    api.disbandGuild.mockResolvedValue({ disbandedGuildId: otherId });
    openGuild();
    fireEvent.click(await screen.findByRole("button", { name: "解散公会" }));
    expect(screen.getByText("确认解散公会？此操作不可撤销。")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "取消" }));
    expect(api.disbandGuild).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "解散公会" }));
    fireEvent.click(screen.getByRole("button", { name: "确认解散" }));
    await screen.findByRole("button", { name: "解散公会" });
    expect(api.disbandGuild).toHaveBeenCalledTimes(1);
  });

  it("keeps a message-of-the-day draft through a refresh after another change", async () => {
    api.fetchGuildOverview.mockResolvedValue(guildOverview(guildInfo("leader", { motto: "旧公告" })));
    api.setGuildMemberRole.mockResolvedValue({ guildId: otherId, targetCharacterId: thirdId, role: "officer" });
    openGuild();
    const field = await screen.findByPlaceholderText("编辑公会每日公告…");
    expect(field).toHaveValue("旧公告");
    fireEvent.change(field, { target: { value: "新公告草稿" } });
    fireEvent.click(screen.getByRole("button", { name: "升为副会长" }));
    await act(async () => {});
    expect(api.fetchGuildOverview).toHaveBeenCalledTimes(2);
    expect(field).toHaveValue("新公告草稿");
  });

  it("drops an answer that arrives after the window closed", async () => {
    const late = deferred<ReturnType<typeof guildOverview>>();
    api.fetchGuildOverview.mockReturnValue(late.promise);
    const onSynced = vi.fn();
    const view = render(<GuildModal accessToken="token" characterId={selfId} onClose={() => {}} onGuildStateSynced={onSynced} />);
    view.unmount();
    await act(async () => late.resolve(guildOverview(null)));
    expect(onSynced).not.toHaveBeenCalled();
  });
});
