// The social actions of the players tab: one REST call each, a toast, and a reload of the overviews.
import { blockCharacter, inviteToGuild, removeFriend, sendFriendRequest, type ToastTone, unblockCharacter } from "../../net";
import { errorMessageOr } from "../common";

export type PlayerSocialAction = "add_friend" | "remove_friend" | "block" | "unblock" | "guild_invite";

export const blockReasonFromPlayerMenu = "来自同屏玩家菜单拉黑";

export interface PlayerSocialApi {
  readonly sendFriendRequest: typeof sendFriendRequest;
  readonly removeFriend: typeof removeFriend;
  readonly blockCharacter: typeof blockCharacter;
  readonly unblockCharacter: typeof unblockCharacter;
  readonly inviteToGuild: typeof inviteToGuild;
}

export const defaultPlayerSocialApi: PlayerSocialApi = {
  sendFriendRequest,
  removeFriend,
  blockCharacter,
  unblockCharacter,
  inviteToGuild,
};

export interface PlayerSocialContext {
  readonly accessToken: string | null;
  /** The local character; empty without one. */
  readonly characterId: string;
  readonly showToast: (text: string, tone: ToastTone) => void;
  /** Loads the social and guild overviews again. */
  readonly onDone: () => void;
  readonly api?: PlayerSocialApi;
}

interface ActionPlan {
  readonly call: (api: PlayerSocialApi, token: string, self: string, target: string) => Promise<{ tone: ToastTone; text: string }>;
  readonly failure: string;
}

const plans: Readonly<Record<PlayerSocialAction, (name: string) => ActionPlan>> = {
  add_friend: (name) => ({
    call: async (api, token, self, target) => {
      const sent = await api.sendFriendRequest(token, self, { targetCharacterId: target });
      return sent.status === "accepted"
        ? { tone: "success", text: `与「${name}」互加好友成功` }
        : { tone: "success", text: `已向「${name}」发送好友申请` };
    },
    failure: "发送好友申请失败",
  }),
  remove_friend: (name) => ({
    call: async (api, token, self, target) => {
      await api.removeFriend(token, self, target);
      return { tone: "info", text: `已将「${name}」从好友列表移除` };
    },
    failure: "移除好友失败",
  }),
  block: (name) => ({
    call: async (api, token, self, target) => {
      await api.blockCharacter(token, self, { targetCharacterId: target, reason: blockReasonFromPlayerMenu });
      return { tone: "info", text: `已将「${name}」加入黑名单` };
    },
    failure: "拉黑玩家失败",
  }),
  unblock: (name) => ({
    call: async (api, token, self, target) => {
      await api.unblockCharacter(token, self, target);
      return { tone: "success", text: `已将「${name}」移出黑名单` };
    },
    failure: "解除拉黑失败",
  }),
  guild_invite: (name) => ({
    call: async (api, token, self, target) => {
      await api.inviteToGuild(token, self, { targetCharacterId: target });
      return { tone: "success", text: `已向「${name}」发送公会邀请` };
    },
    failure: "发送公会邀请失败",
  }),
};

/** Runs one action; without a token or a local character nothing is sent. */
export async function runPlayerSocialAction(
  action: PlayerSocialAction,
  targetCharacterId: string,
  name: string,
  context: PlayerSocialContext,
): Promise<void> {
  const { accessToken, characterId, showToast } = context;
  if (accessToken === null || accessToken === "" || characterId === "") return;
  const plan = plans[action](name);
  try {
    const outcome = await plan.call(context.api ?? defaultPlayerSocialApi, accessToken, characterId, targetCharacterId);
    showToast(outcome.text, outcome.tone);
    context.onDone();
  } catch (failure) {
    showToast(errorMessageOr(failure, plan.failure), "warning");
  }
}
