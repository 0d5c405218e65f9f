import { useRef, useState } from "react";
import { guildRoleLabels, type GuildInfo, type GuildMember, type GuildOverview, type GuildRole } from "../../contract";
import { HudIcon } from "../../media";
import {
  createGuild,
  disbandGuild,
  fetchGuildOverview,
  inviteToGuild,
  kickGuildMember,
  leaveGuild,
  respondGuildInvite,
  setGuildMemberRole,
  type ToastTone,
  transferGuildLeader,
  updateGuildMotd,
} from "../../net";
import {
  ChangeButton,
  ErrorLine,
  ModalFrame,
  type ServerRecordWindow,
  TextActionForm,
  useServerRecord,
  whereaboutsText,
  windowButtonClass,
  windowDangerButtonClass,
  windowFieldClass,
  WindowHeader,
  windowPrimaryButtonClass,
  windowRowClass,
} from "../common";
import { canManageGuild, defaultGuildFoundingFee, formatGold, memberActionsFor } from "./guildRoles";

export interface GuildModalProps {
  readonly accessToken: string;
  readonly characterId: string;
  readonly currentGold?: number;
  readonly initialState?: GuildOverview;
  readonly onGuildStateSynced?: (overview: GuildOverview) => void;
  readonly onToast?: (text: string, tone: ToastTone) => void;
  readonly onClose: () => void;
}


const roleBadgeClass: Readonly<Record<GuildRole, string>> = {
  leader: "bg-amber-500/30 text-amber-100",
  officer: "bg-sky-500/30 text-sky-100",
  member: "bg-slate-600/60 text-slate-200",
};

interface GuildAccess {
  readonly accessToken: string;
  readonly characterId: string;
  readonly window: ServerRecordWindow<GuildOverview>;
}

export function GuildModal({
  accessToken,
  characterId,
  currentGold,
  initialState,
  onGuildStateSynced,
  onToast,
  onClose,
}: GuildModalProps) {
  // The message of the day follows each read, except while the user is editing it.
  const [motd, setMotd] = useState(initialState?.guild?.motto ?? "");
  const editingMotd = useRef(false);
  const guildWindow = useServerRecord<GuildOverview>({
    load: () => fetchGuildOverview(accessToken, characterId),
    initial: initialState,
    scope: [accessToken, characterId],
    loadFallback: "加载公会信息失败",
    onSynced: (overview) => {
      if (!editingMotd.current) setMotd(overview.guild?.motto ?? "");
      onGuildStateSynced?.(overview);
    },
    onToast,
  });
  const overview = guildWindow.record;
  const guild = overview?.guild ?? null;
  const access: GuildAccess = { accessToken, characterId, window: guildWindow };

  return (
    <ModalFrame label="公会（Team）" onClose={onClose} captureEscape layerKind="world_window" cardClassName="max-w-4xl">
      <WindowHeader
        icon="community"
        title={guild ? `[${guild.tag}] ${guild.name}` : "公会（Team · G）"}
        badge={guild ? `成员 ${guild.memberCount}/${guild.maxMembers} · 你的职位：${guildRoleLabels[guild.myRole]}` : undefined}
        refreshDisabled={guildWindow.loading || guildWindow.busy}
        onRefresh={guildWindow.refresh}
        closeLabel="关闭公会窗口"
        onClose={onClose}
      />
      <ErrorLine error={guildWindow.error} />
      <div className="mt-3">
        {guildWindow.loading && overview === undefined ? (
          <p className="text-sm text-slate-400">正在加载公会数据…</p>
        ) : guild ? (
          <GuildView
            guild={guild}
            access={access}
            motd={motd}
            onMotdChange={(text) => {
              editingMotd.current = true;
              setMotd(text);
            }}
            onMotdSaved={() => {
              editingMotd.current = false;
            }}
          />
        ) : (
          <FoundingView overview={overview} currentGold={currentGold} access={access} />
        )}
      </div>
    </ModalFrame>
  );
}

function GuildView({
  guild,
  access,
  motd,
  onMotdChange,
  onMotdSaved,
}: {
  guild: GuildInfo;
  access: GuildAccess;
  motd: string;
  onMotdChange: (text: string) => void;
  onMotdSaved: () => void;
}) {
  const { accessToken, characterId, window: guildWindow } = access;
  const busy = guildWindow.busy;
  const manager = canManageGuild(guild.myRole);
  const [inviteName, setInviteName] = useState("");
  const [confirmingDisband, setConfirmingDisband] = useState(false);
  const trimmedInvite = inviteName.trim();

  const saveMotd = () =>
    guildWindow.change({
      call: () => updateGuildMotd(accessToken, characterId, motd.trim()),
      success: () => ({ text: "公会公告（MOTD）已更新", tone: "success" }),
      fallback: "更新公会公告失败",
      after: onMotdSaved,
    });
  const invite = () => {
    if (trimmedInvite === "") return;
    guildWindow.change({
      call: () => inviteToGuild(accessToken, characterId, { targetCharacterName: trimmedInvite }),
      success: (answer) => ({ text: `已向「${answer.targetCharacterName}」发出公会邀请`, tone: "success" }),
      fallback: "发送公会邀请失败",
      after: () => setInviteName(""),
    });
  };

  return (
    <div className="flex flex-col gap-3">
      <section className="rounded-xl border border-slate-700 bg-slate-800/50 p-3">
        <h3 className="text-sm font-semibold">公会公告（MOTD）</h3>
        <p className="mb-2 text-xs text-slate-400">聊天框选择「公会」频道即可跨地图分线与全会成员对话</p>
        {manager ? (
          <TextActionForm
            label="公会公告"
            value={motd}
            onChange={onMotdChange}
            placeholder="编辑公会每日公告…"
            maxLength={200}
            submitText="保存公告"
            submitDisabled={busy}
            onSubmit={saveMotd}
          />
        ) : (
          <p className="whitespace-pre-wrap text-sm">{guild.motto === "" ? "会长暂未设置公会公告。" : guild.motto}</p>
        )}
      </section>
      {manager ? (
        <TextActionForm
          label="邀请角色名"
          value={inviteName}
          onChange={setInviteName}
          placeholder="输入目标角色名邀请入会"
          maxLength={16}
          submitText="邀请入会"
          submitDisabled={busy || trimmedInvite === ""}
          onSubmit={invite}
        />
      ) : null}
      <section>
        <h3 className="mb-1 text-sm font-semibold">{`公会成员（${guild.memberCount}/${guild.maxMembers}）`}</h3>
        <ul className="flex flex-col gap-1">
          {guild.members.map((member) => (
            <MemberRow key={member.characterId} member={member} myRole={guild.myRole} access={access} />
          ))}
        </ul>
      </section>
      <footer className="flex flex-wrap items-center gap-2 border-t border-slate-700 pt-3">
        {guild.myRole === "leader" ? (
          confirmingDisband ? (
            <>
              <span className="text-sm text-rose-300">确认解散公会？此操作不可撤销。</span>
              <ChangeButton
                record={guildWindow} className={windowDangerButtonClass}
                change={{
                  call: () => disbandGuild(accessToken, characterId),
                  success: () => ({ text: "公会已解散", tone: "info" }),
                  fallback: "解散公会失败",
                  after: () => setConfirmingDisband(false),
                }}
              >
                确认解散
              </ChangeButton>
              <button type="button" className={windowButtonClass} onClick={() => setConfirmingDisband(false)}>
                取消
              </button>
            </>
          ) : (
            <button type="button" className={windowDangerButtonClass} onClick={() => setConfirmingDisband(true)}>
              解散公会
            </button>
          )
        ) : (
          <ChangeButton
            record={guildWindow} className={windowDangerButtonClass}
            change={{
              call: () => leaveGuild(accessToken, characterId),
              success: () => ({ text: "你已退出当前公会", tone: "info" }),
              fallback: "退出公会失败",
            }}
          >
            退出公会
          </ChangeButton>
        )}
      </footer>
    </div>
  );
}

function MemberRow({ member, myRole, access }: { member: GuildMember; myRole: GuildRole; access: GuildAccess }) {
  const { accessToken, characterId, window: guildWindow } = access;
  const actions = memberActionsFor(myRole, member, characterId);
  const busy = guildWindow.busy;
  const name = member.characterName;
  const roleChange = actions.roleChange;
  return (
    <li className={windowRowClass}>
      <div className="flex items-center gap-2">
        <span className={`inline-block h-2.5 w-2.5 rounded-full ${member.online ? "bg-emerald-400" : "bg-slate-500"}`} />
        <div>
          <p className="flex items-center gap-1 text-sm">
            {name}
            <span className={`rounded px-1.5 text-xs ${roleBadgeClass[member.role]}`}>{guildRoleLabels[member.role]}</span>
          </p>
          <p className="text-xs text-slate-400">{whereaboutsText(member.online, member.mapId, member.channelId)}</p>
        </div>
      </div>
      <div className="flex gap-1">
        {roleChange !== undefined ? (
          <ChangeButton
            record={guildWindow}
            change={{
              call: () => setGuildMemberRole(accessToken, characterId, member.characterId, roleChange),
              success: () => ({ text: `已将「${name}」设为${guildRoleLabels[roleChange]}`, tone: "success" }),
              fallback: "调整职位失败",
            }}
          >
            {roleChange === "member" ? "降为成员" : "升为副会长"}
          </ChangeButton>
        ) : null}
        {actions.transfer ? (
          <ChangeButton
            record={guildWindow}
            change={{
              call: () => transferGuildLeader(accessToken, characterId, member.characterId),
              success: () => ({ text: `已将会长职务转让给「${name}」`, tone: "success" }),
              fallback: "转让会长失败",
            }}
          >
            转让会长
          </ChangeButton>
        ) : null}
        {actions.kick ? (
          <ChangeButton
            record={guildWindow}
            change={{
              call: () => kickGuildMember(accessToken, characterId, member.characterId),
              success: () => ({ text: `已将「${name}」移出公会`, tone: "info" }),
              fallback: "移除成员失败",
            }}
          >
            踢出
          </ChangeButton>
        ) : null}
      </div>
    </li>
  );
}

function FoundingView({
  overview,
  currentGold,
  access,
}: {
  overview: GuildOverview | undefined;
  currentGold: number | undefined;
  access: GuildAccess;
}) {
  const { accessToken, characterId, window: guildWindow } = access;
  const busy = guildWindow.busy;
  const [name, setName] = useState("");
  const [tag, setTag] = useState("");
  const [motto, setMotto] = useState("");
  const fee = overview?.createCostGold ?? defaultGuildFoundingFee;
  const invites = overview?.incomingInvites ?? [];
  const ready = name.trim().length >= 2 && tag.trim().length >= 2;

  const found = () => {
    if (!ready) return;
    guildWindow.change({
      call: () =>
        createGuild(accessToken, characterId, { name: name.trim(), tag: tag.trim().toUpperCase(), motto: motto.trim() }),
      success: (answer) => ({
        text: `已创建公会 [${answer.tag}] ${answer.name}（剩余金币 ${answer.remainingGold}）`,
        tone: "success",
      }),
      fallback: "创建公会失败",
      after: () => {
        setName("");
        setTag("");
        setMotto("");
      },
    });
  };

  return (
    <div className="grid gap-4 md:grid-cols-2">
      <form
        className="flex flex-col gap-2 rounded-xl border border-slate-700 bg-slate-800/50 p-3"
        onSubmit={(event) => {
          event.preventDefault();
          found();
        }}
      >
        <h3 className="flex flex-wrap items-center gap-2 text-sm font-semibold">
          创建新公会
          <span className="rounded bg-amber-500/30 px-2 text-xs text-amber-100">
            {`费用：${formatGold(fee)} 金币`}
            {currentGold !== undefined ? `（持有 ${formatGold(currentGold)}）` : ""}
          </span>
        </h3>
        <label className="flex flex-col gap-1 text-xs text-slate-300">
          公会名称（2～24 字符）
          <input
            className={windowFieldClass}
            maxLength={24}
            value={name}
            onChange={(event) => setName(event.target.value)}
            placeholder="例如：真新镇冒险团"
          />
        </label>
        <label className="flex flex-col gap-1 text-xs text-slate-300">
          公会短标（2～4 位英文字母/数字，如 KNT）
          <input
            className={`${windowFieldClass} font-mono`}
            maxLength={4}
            value={tag}
            onChange={(event) => setTag(event.target.value.toUpperCase())}
            placeholder="KNT"
          />
        </label>
        <label className="flex flex-col gap-1 text-xs text-slate-300">
          初始公会公告（MOTD，可选）
          <textarea
            className={windowFieldClass}
            rows={2}
            maxLength={200}
            value={motto}
            onChange={(event) => setMotto(event.target.value)}
            placeholder="欢迎加入，友好交流！"
          />
        </label>
        <button type="submit" className={windowPrimaryButtonClass} disabled={busy || !ready}>
          {`支付 ${formatGold(fee)} 金币并创建公会`}
        </button>
      </form>
      <section className="flex flex-col gap-2">
        <h3 className="text-sm font-semibold">{`收到的公会邀请 (${invites.length})`}</h3>
        {invites.length === 0 ? (
          <p className="text-sm text-slate-400">暂无待处理的公会邀请</p>
        ) : (
          <ul className="flex flex-col gap-2">
            {invites.map((invite) => (
              <li key={invite.inviteId} className="rounded-xl border border-slate-700 bg-slate-800/50 p-3">
                <p className="text-sm font-semibold">{`[${invite.guildTag}] ${invite.guildName}`}</p>
                <p className="text-xs text-slate-400">{`邀请人：${invite.inviterCharacterName}`}</p>
                <div className="mt-2 flex gap-2">
                  <ChangeButton
                    record={guildWindow} className={windowPrimaryButtonClass}
                    change={{
                      call: () => respondGuildInvite(accessToken, characterId, invite.inviteId, "accept"),
                      success: () => ({ text: `已加入公会「${invite.guildName}」`, tone: "success" }),
                      fallback: "处理公会邀请失败",
                    }}
                  >
                    接受加入
                  </ChangeButton>
                  <ChangeButton
                    record={guildWindow}
                    change={{
                      call: () => respondGuildInvite(accessToken, characterId, invite.inviteId, "decline"),
                      success: () => ({ text: `已拒绝公会「${invite.guildName}」的邀请`, tone: "info" }),
                      fallback: "处理公会邀请失败",
                    }}
                  >
                    拒绝
                  </ChangeButton>
                </div>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}
