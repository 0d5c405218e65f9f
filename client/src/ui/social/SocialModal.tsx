import { useState } from "react";
import type { BlockEntry, FriendEntry, FriendRequest, SocialOverview } from "../../contract";
import { HudIcon } from "../../media";
import {
  blockCharacter,
  fetchSocialOverview,
  removeFriend,
  respondFriendRequest,
  sendFriendRequest,
  type ToastTone,
  unblockCharacter,
} from "../../net";
import {
  ChangeButton,
  ErrorLine,
  ModalFrame,
  type ServerChange,
  type ServerRecordWindow,
  TextActionForm,
  useServerRecord,
  whereaboutsText,
  windowButtonClass,
  windowFieldClass,
  WindowHeader,
  windowRowClass,
} from "../common";
import { blockDateText, requestTimeText } from "./socialDates";

export type SocialTab = "friends" | "requests" | "blocks";

export interface SocialModalProps {
  readonly accessToken: string;
  readonly characterId: string;
  readonly initialOverview?: SocialOverview;
  readonly initialTab?: SocialTab;
  readonly onOverviewSynced?: (overview: SocialOverview) => void;
  readonly onStartWhisper?: (characterName: string) => void;
  readonly onToast?: (text: string, tone: ToastTone) => void;
  readonly onClose: () => void;
}

const socialLimit = 100;


export function SocialModal({
  accessToken,
  characterId,
  initialOverview,
  initialTab = "friends",
  onOverviewSynced,
  onStartWhisper,
  onToast,
  onClose,
}: SocialModalProps) {
  const [tab, setTab] = useState<SocialTab>(initialTab);
  const social = useServerRecord<SocialOverview>({
    load: () => fetchSocialOverview(accessToken, characterId),
    initial: initialOverview,
    scope: [accessToken, characterId],
    loadFallback: "加载社交列表失败",
    onSynced: onOverviewSynced,
    onToast,
  });
  const overview = social.record;
  const friendCount = overview?.friends.length ?? 0;
  const incomingCount = overview?.incomingRequests.length ?? 0;
  const tabs: readonly { id: SocialTab; label: string }[] = [
    { id: "friends", label: `好友列表 (${friendCount})` },
    { id: "requests", label: "好友申请" },
    { id: "blocks", label: `黑名单 (${overview?.blocks.length ?? 0}/${socialLimit})` },
  ];

  return (
    <ModalFrame label="好友与黑名单" onClose={onClose} captureEscape layerKind="world_window" cardClassName="max-w-3xl">
      <WindowHeader
        icon="friends"
        title="好友与黑名单（V）"
        badge={overview !== undefined ? `好友 ${friendCount}/${socialLimit}` : undefined}
        refreshDisabled={social.loading || social.busy}
        onRefresh={social.refresh}
        closeLabel="关闭好友与黑名单"
        onClose={onClose}
      />
      <div role="tablist" className="mt-3 flex gap-2">
        {tabs.map((entry) => (
          <button
            key={entry.id}
            type="button"
            role="tab"
            aria-selected={tab === entry.id}
            onClick={() => setTab(entry.id)}
            className={`flex items-center gap-1 rounded-md px-3 py-1 text-sm ${
              tab === entry.id ? "bg-sky-600/40 ring-1 ring-sky-400" : "bg-slate-800 hover:bg-slate-700"
            }`}
          >
            {entry.label}
            {entry.id === "requests" && incomingCount > 0 ? (
              <span className="rounded-full bg-rose-600 px-1.5 text-xs">{incomingCount}</span>
            ) : null}
          </button>
        ))}
      </div>
      <ErrorLine error={social.error} />
      <div className="mt-3">
        {overview === undefined ? (
          social.loading ? (
            <p className="text-sm text-slate-400">正在加载社交关系…</p>
          ) : null
        ) : tab === "friends" ? (
          <FriendsTab
            friends={overview.friends}
            social={social}
            accessToken={accessToken}
            characterId={characterId}
            onStartWhisper={
              onStartWhisper &&
              ((name: string) => {
                onStartWhisper(name);
                onClose();
              })
            }
          />
        ) : tab === "requests" ? (
          <RequestsTab overview={overview} social={social} accessToken={accessToken} characterId={characterId} />
        ) : (
          <BlocksTab blocks={overview.blocks} social={social} accessToken={accessToken} characterId={characterId} />
        )}
      </div>
    </ModalFrame>
  );
}

interface TabProps {
  readonly social: ServerRecordWindow<SocialOverview>;
  readonly accessToken: string;
  readonly characterId: string;
}

function FriendsTab({
  friends,
  social,
  accessToken,
  characterId,
  onStartWhisper,
}: TabProps & { friends: readonly FriendEntry[]; onStartWhisper?: (name: string) => void }) {
  const [name, setName] = useState("");
  const trimmed = name.trim();
  const send = () => {
    social.change({
      call: () => sendFriendRequest(accessToken, characterId, { targetCharacterName: trimmed }),
      success: (answer) => ({
        text:
          answer.status === "accepted"
            ? `与「${answer.targetCharacterName}」互加好友成功`
            : `已向「${answer.targetCharacterName}」发送好友申请`,
        tone: "success",
      }),
      fallback: "发送好友申请失败",
      after: () => setName(""),
    });
  };
  return (
    <div className="flex flex-col gap-3">
      <TextActionForm
        label="好友角色名"
        value={name}
        onChange={setName}
        placeholder="输入角色名发送好友申请"
        maxLength={16}
        submitText="添加好友"
        submitDisabled={social.busy || trimmed === ""}
        onSubmit={send}
      />
      {friends.length === 0 ? (
        <p className="text-sm text-slate-400">暂无好友。可输入对方角色名或点击同屏玩家菜单添加好友。</p>
      ) : (
        <ul className="flex flex-col gap-1">
          {friends.map((friend) => (
            <li key={friend.characterId} className={windowRowClass}>
              <div className="flex items-center gap-2">
                <span
                  title={friend.online ? "在线" : "离线"}
                  className={`inline-block h-2.5 w-2.5 rounded-full ${friend.online ? "bg-emerald-400" : "bg-slate-500"}`}
                />
                <div>
                  <p className="text-sm">{friend.characterName}</p>
                  <p className="text-xs text-slate-400">{whereaboutsText(friend.online, friend.mapId, friend.channelId)}</p>
                </div>
              </div>
              <div className="flex gap-1">
                {onStartWhisper !== undefined ? (
                  <button
                    type="button"
                    className={windowButtonClass}
                    disabled={!friend.online}
                    onClick={() => onStartWhisper(friend.characterName)}
                  >
                    私聊
                  </button>
                ) : null}
                <ChangeButton
                  record={social}
                  change={{
                    call: () => removeFriend(accessToken, characterId, friend.characterId),
                    success: () => ({ text: `已将「${friend.characterName}」从好友列表移除`, tone: "info" }),
                    fallback: "移除好友失败",
                  }}
                >
                  移除
                </ChangeButton>
              </div>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

function RequestsTab({ overview, social, accessToken, characterId }: TabProps & { overview: SocialOverview }) {
  const respond = (request: FriendRequest, action: "accept" | "decline" | "cancel"): ServerChange<unknown> => {
    const texts = {
      accept: `已同意「${request.characterName}」的好友申请`,
      decline: `已拒绝「${request.characterName}」的好友申请`,
      cancel: `已撤回发给「${request.characterName}」的好友申请`,
    };
    return {
      call: () => respondFriendRequest(accessToken, characterId, request.requestId, action),
      success: () => ({ text: texts[action], tone: "info" }),
      fallback: "处理好友申请失败",
    };
  };
  return (
    <div className="flex flex-col gap-3">
      <section>
        <h3 className="mb-1 text-sm font-semibold">{`收到的好友申请 (${overview.incomingRequests.length})`}</h3>
        {overview.incomingRequests.length === 0 ? (
          <p className="text-sm text-slate-400">暂无待处理的好友申请</p>
        ) : (
          <ul className="flex flex-col gap-1">
            {overview.incomingRequests.map((request) => (
              <li key={request.requestId} className={windowRowClass}>
                <div>
                  <p className="text-sm">{request.characterName}</p>
                  <p className="text-xs text-slate-400">{`申请时间：${requestTimeText(request.createdAtIso)}`}</p>
                </div>
                <div className="flex gap-1">
                  <ChangeButton record={social} change={respond(request, "accept")}>
                    同意
                  </ChangeButton>
                  <ChangeButton record={social} change={respond(request, "decline")}>
                    拒绝
                  </ChangeButton>
                </div>
              </li>
            ))}
          </ul>
        )}
      </section>
      <section>
        <h3 className="mb-1 text-sm font-semibold">{`发出的好友申请 (${overview.outgoingRequests.length})`}</h3>
        {overview.outgoingRequests.length === 0 ? (
          <p className="text-sm text-slate-400">暂无已发出且待回应的申请</p>
        ) : (
          <ul className="flex flex-col gap-1">
            {overview.outgoingRequests.map((request) => (
              <li key={request.requestId} className={windowRowClass}>
                <div>
                  <p className="text-sm">{request.characterName}</p>
                  <p className="text-xs text-slate-400">等待对方同意</p>
                </div>
                <ChangeButton record={social} change={respond(request, "cancel")}>
                  撤回
                </ChangeButton>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}

function BlocksTab({ blocks, social, accessToken, characterId }: TabProps & { blocks: readonly BlockEntry[] }) {
  const [name, setName] = useState("");
  const [reason, setReason] = useState("");
  const trimmed = name.trim();
  const block = () => {
    social.change({
      call: () => blockCharacter(accessToken, characterId, { targetCharacterName: trimmed, reason: reason.trim() }),
      success: (answer) => ({ text: `已将「${answer.blockedCharacterName}」加入黑名单`, tone: "info" }),
      fallback: "拉黑玩家失败",
      after: () => {
        setName("");
        setReason("");
      },
    });
  };
  return (
    <div className="flex flex-col gap-3">
      <TextActionForm
        label="拉黑角色名"
        value={name}
        onChange={setName}
        placeholder="目标角色名"
        maxLength={16}
        submitText="加入黑名单"
        submitDisabled={social.busy || trimmed === ""}
        onSubmit={block}
      >
        <input
          aria-label="拉黑原因"
          className={windowFieldClass}
          maxLength={120}
          value={reason}
          onChange={(event) => setReason(event.target.value)}
          placeholder="拉黑原因（可选）"
        />
      </TextActionForm>
      <p className="text-xs text-slate-400">
        加入黑名单后将自动解除好友关系，并由服务端硬拦截双方之间的私聊、好友申请、公会邀请与切磋请求。
      </p>
      {blocks.length === 0 ? (
        <p className="text-sm text-slate-400">黑名单为空</p>
      ) : (
        <ul className="flex flex-col gap-1">
          {blocks.map((entry) => (
            <li key={entry.blockedCharacterId} className={windowRowClass}>
              <div>
                <p className="text-sm">{entry.blockedCharacterName}</p>
                <p className="text-xs text-slate-400">
                  {`原因：${entry.reason === "" ? "未填写" : entry.reason} · 日期：${blockDateText(entry.createdAtIso)}`}
                </p>
              </div>
              <ChangeButton
                record={social}
                change={{
                  call: () => unblockCharacter(accessToken, characterId, entry.blockedCharacterId),
                  success: () => ({ text: `已将「${entry.blockedCharacterName}」移出黑名单`, tone: "success" }),
                  fallback: "解除拉黑失败",
                }}
              >
                解除拉黑
              </ChangeButton>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
