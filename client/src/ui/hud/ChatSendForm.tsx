import type { FormEvent, KeyboardEvent } from "react";
import type { ChatChannelId } from "../../contract";
import { HudIcon } from "../../media";
import { channelOptions } from "./chatRules";

export interface ChatSendFormProps {
  readonly sendChannel: ChatChannelId;
  readonly whisperTarget: string;
  readonly draft: string;
  readonly isGm: boolean;
  readonly onChangeChannel: (channel: ChatChannelId) => void;
  readonly onChangeWhisperTarget: (target: string) => void;
  readonly onChangeDraft: (draft: string) => void;
  readonly onSubmit: () => void;
}

function draftPlaceholder(channel: ChatChannelId): string {
  if (channel === "whisper") return "输入 1v1 私聊消息（支持勿扰自动回复与黑名单拦截）…";
  if (channel === "guild") return "输入公会频道消息（仅本公会成员跨线可见）…";
  if (channel === "trade") return "输入交易频道发言（受速率限制）…";
  return "输入聊天消息（1-120字，GM 可直接输入 // 指令）…";
}

/** Enter that confirms an input-method composition (Chinese typing) must not send the line. */
function holdEnterWhileComposing(event: KeyboardEvent<HTMLInputElement>): void {
  if (event.key !== "Enter" && event.key !== "Process") return;
  if (event.nativeEvent.isComposing || event.keyCode === 229) event.preventDefault();
}

const fieldClass = "rounded-md border border-slate-700 bg-slate-950 px-2 py-1 text-xs text-slate-100";

export function ChatSendForm({
  sendChannel,
  whisperTarget,
  draft,
  isGm,
  onChangeChannel,
  onChangeWhisperTarget,
  onChangeDraft,
  onSubmit,
}: ChatSendFormProps) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };
  return (
    <form onSubmit={submit} className="flex items-center gap-1.5">
      <select
        aria-label="发送频道"
        value={sendChannel}
        onChange={(event) => onChangeChannel(event.target.value as ChatChannelId)}
        className={`${fieldClass} shrink-0`}
      >
        {channelOptions(isGm).map((option) => (
          <option key={option.id} value={option.id} disabled={option.disabled}>
            {option.label}
          </option>
        ))}
      </select>
      {sendChannel === "whisper" && (
        <input
          type="text"
          aria-label="私聊目标"
          maxLength={24}
          placeholder="私聊目标角色名"
          value={whisperTarget}
          onChange={(event) => onChangeWhisperTarget(event.target.value)}
          onKeyDown={holdEnterWhileComposing}
          className={`${fieldClass} w-32 shrink-0`}
        />
      )}
      <input
        type="text"
        aria-label="聊天消息"
        maxLength={180}
        placeholder={draftPlaceholder(sendChannel)}
        value={draft}
        onChange={(event) => onChangeDraft(event.target.value)}
        onKeyDown={holdEnterWhileComposing}
        className={`${fieldClass} min-w-0 flex-1`}
      />
      <button
        type="submit"
        className="inline-flex shrink-0 items-center gap-1 rounded-md border border-indigo-400/70 bg-indigo-500/30 px-2 py-1 text-xs text-indigo-50"
      >
        <HudIcon kind="send" size={14} />
        发送
      </button>
    </form>
  );
}
