import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { deferred } from "../../support/deferred";
import { otherId, selfId, socialOverview, thirdId } from "./fixtures";

const api = vi.hoisted(() => ({
  fetchSocialOverview: vi.fn(),
  sendFriendRequest: vi.fn(),
  respondFriendRequest: vi.fn(),
  blockCharacter: vi.fn(),
}));
vi.mock("../../../src/net", async (original) => ({ ...(await original<object>()), ...api }));
const { SocialModal } = await import("../../../src/ui/social");

afterEach(cleanup);
beforeEach(() => {
  for (const mock of Object.values(api)) mock.mockReset();
});

const when = "2026-01-02T03:04:05Z";

describe("social window", () => {
  it("sends a trimmed friend request and reads a mutual answer as friendship", async () => {
    api.fetchSocialOverview.mockResolvedValue(socialOverview());
    api.sendFriendRequest.mockResolvedValue({ status: "accepted", targetCharacterName: "B", requestId: otherId });
    const onToast = vi.fn();
    render(<SocialModal accessToken="token" characterId={selfId} onClose={() => {}} onToast={onToast} />);
    const field = await screen.findByPlaceholderText("输入角色名发送好友申请");
    const add = screen.getByRole("button", { name: "添加好友" });
    fireEvent.change(field, { target: { value: "   " } });
    expect(add).toBeDisabled();
    fireEvent.change(field, { target: { value: " B " } });
    fireEvent.click(add);
    await act(async () => {});
    expect(api.sendFriendRequest).toHaveBeenCalledWith("token", selfId, { targetCharacterName: "B" });
    expect(onToast).toHaveBeenCalledWith("与「B」互加好友成功", "success");
    expect(field).toHaveValue("");
    expect(api.fetchSocialOverview).toHaveBeenCalledTimes(2);
  });

  it("whispers only online friends and closes; unknown maps show their id", async () => {
    api.fetchSocialOverview.mockResolvedValue(
      socialOverview({
        friends: [
          { characterId: otherId, characterName: "在线君", online: true, mapId: "SOME_NEW_MAP", channelId: null, sinceIso: when },
          { characterId: thirdId, characterName: "离线君", online: false, mapId: null, channelId: null, sinceIso: when },
        ],
      }),
    );
    const onStartWhisper = vi.fn();
    const onClose = vi.fn();
    render(<SocialModal accessToken="token" characterId={selfId} onClose={onClose} onStartWhisper={onStartWhisper} />);
    const [online, offline] = await screen.findAllByRole("listitem");
    expect(within(online!).getByText("SOME_NEW_MAP · 1线")).toBeInTheDocument();
    expect(within(offline!).getByRole("button", { name: "私聊" })).toBeDisabled();
    fireEvent.click(within(online!).getByRole("button", { name: "私聊" }));
    expect(onStartWhisper).toHaveBeenCalledWith("在线君");
    expect(onClose).toHaveBeenCalled();
    expect(screen.getByRole("tab", { name: "好友列表 (2)" })).toBeInTheDocument();
  });

  it("offers no whisper without the shell's callback", async () => {
    api.fetchSocialOverview.mockResolvedValue(
      socialOverview({
        friends: [{ characterId: otherId, characterName: "甲", online: true, mapId: null, channelId: null, sinceIso: when }],
      }),
    );
    render(<SocialModal accessToken="token" characterId={selfId} onClose={() => {}} />);
    await screen.findByText("甲");
    expect(screen.queryByRole("button", { name: "私聊" })).toBeNull();
  });

  it("answers a request once for a double click and shows its time", async () => {
    api.fetchSocialOverview.mockResolvedValue(
      socialOverview({
        incomingRequests: [{ requestId: thirdId, characterId: otherId, direction: "incoming", characterName: "乙", createdAtIso: when }],
      }),
    );
    const answer = deferred<unknown>();
    api.respondFriendRequest.mockReturnValue(answer.promise);
    const onToast = vi.fn();
    render(<SocialModal accessToken="token" characterId={selfId} onClose={() => {}} onToast={onToast} />);
    fireEvent.click(await screen.findByRole("tab", { name: /好友申请/ }));
    expect(screen.getByText("申请时间：2026-01-02 03:04")).toBeInTheDocument();
    const accept = screen.getByRole("button", { name: "同意" });
    act(() => {
      accept.click();
      accept.click();
    });
    expect(api.respondFriendRequest).toHaveBeenCalledTimes(1);
    expect(api.respondFriendRequest).toHaveBeenCalledWith("token", selfId, thirdId, "accept");
    await act(async () => answer.resolve({ requestId: thirdId, action: "accept" }));
    expect(onToast).toHaveBeenCalledWith("已同意「乙」的好友申请", "info");
  });

  it("blocks with an empty reason and shows 未填写", async () => {
    api.fetchSocialOverview.mockResolvedValueOnce(socialOverview());
    api.fetchSocialOverview.mockResolvedValueOnce(
      socialOverview({ blocks: [{ blockedCharacterId: otherId, blockedCharacterName: "丙", reason: "", createdAtIso: when }] }),
    );
    api.blockCharacter.mockResolvedValue({ blockedCharacterId: otherId, blockedCharacterName: "丙" });
    render(<SocialModal accessToken="token" characterId={selfId} onClose={() => {}} initialTab="blocks" />);
    fireEvent.change(await screen.findByPlaceholderText("目标角色名"), { target: { value: "丙" } });
    fireEvent.click(screen.getByRole("button", { name: "加入黑名单" }));
    expect(await screen.findByText("原因：未填写 · 日期：2026-01-02")).toBeInTheDocument();
    expect(api.blockCharacter).toHaveBeenCalledWith("token", selfId, { targetCharacterName: "丙", reason: "" });
    expect(screen.getByRole("tab", { name: "黑名单 (1/100)" })).toBeInTheDocument();
  });
});
