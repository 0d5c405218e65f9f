import { describe, expect, it, vi } from "vitest";
import { GameApiError } from "../../../src/net";
import { type PlayerSocialAction, type PlayerSocialApi, runPlayerSocialAction } from "../../../src/ui/hub/playerSocialActions";

const self = "22222222-2222-4222-8222-000000000001";
const target = "33333333-3333-4333-8333-000000000002";

function fakeApi(friendStatus: "pending" | "accepted" = "pending", failure?: unknown) {
  const answer = <T,>(value: T) => vi.fn(() => (failure === undefined ? Promise.resolve(value) : Promise.reject(failure)));
  return {
    sendFriendRequest: answer({ requestId: target, status: friendStatus, targetCharacterId: target, targetCharacterName: "小茂" }),
    removeFriend: answer({ removedCharacterId: target }),
    blockCharacter: answer({ blockedCharacterId: target, blockedCharacterName: "小茂", reason: "" }),
    unblockCharacter: answer({ unblockedCharacterId: target }),
    inviteToGuild: answer({ inviteId: target }),
  };
}

async function run(action: PlayerSocialAction, api: ReturnType<typeof fakeApi>, accessToken: string | null = "token") {
  const showToast = vi.fn();
  const onDone = vi.fn();
  await runPlayerSocialAction(action, target, "小茂", {
    accessToken,
    characterId: self,
    showToast,
    onDone,
    api: api as unknown as PlayerSocialApi,
  });
  return { showToast, onDone };
}

describe("player social actions", () => {
  it.each([
    ["add_friend", "pending", "sendFriendRequest", [{ targetCharacterId: target }], "已向「小茂」发送好友申请", "success"],
    ["add_friend", "accepted", "sendFriendRequest", [{ targetCharacterId: target }], "与「小茂」互加好友成功", "success"],
    ["remove_friend", "pending", "removeFriend", [target], "已将「小茂」从好友列表移除", "info"],
    ["block", "pending", "blockCharacter", [{ targetCharacterId: target, reason: "来自同屏玩家菜单拉黑" }], "已将「小茂」加入黑名单", "info"],
    ["unblock", "pending", "unblockCharacter", [target], "已将「小茂」移出黑名单", "success"],
    ["guild_invite", "pending", "inviteToGuild", [{ targetCharacterId: target }], "已向「小茂」发送公会邀请", "success"],
  ] as const)("%s (%s) calls %s and toasts", async (action, status, call, args, text, tone) => {
    const api = fakeApi(status);
    const { showToast, onDone } = await run(action, api);
    expect(api[call]).toHaveBeenCalledExactlyOnceWith("token", self, ...args);
    expect(showToast).toHaveBeenCalledExactlyOnceWith(text, tone);
    expect(onDone).toHaveBeenCalledOnce();
  });

  it.each([
    ["the server's message", new GameApiError("BLOCKED", 409, "对方已将你拉黑"), "对方已将你拉黑"],
    ["the fixed text", new Error(""), "拉黑玩家失败"],
  ])("a failure shows %s and reloads nothing", async (_case, failure, text) => {
    const { showToast, onDone } = await run("block", fakeApi("pending", failure));
    expect(showToast).toHaveBeenCalledExactlyOnceWith(text, "warning");
    expect(onDone).not.toHaveBeenCalled();
  });

  it("sends nothing without a token", async () => {
    const api = fakeApi();
    const { showToast } = await run("add_friend", api, null);
    expect(api.sendFriendRequest).not.toHaveBeenCalled();
    expect(showToast).not.toHaveBeenCalled();
  });
});
