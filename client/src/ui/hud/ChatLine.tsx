import type { ChatMessage, GmCommandResult } from "../../contract";
import { lookupMapDisplayName } from "../../contract/gameData";
import { normalizeChatChannel } from "../../contract";
import { channelRow, formatChatTime } from "./chatRules";

const badgeColours: Readonly<Record<string, string>> = {
  global: "bg-indigo-500/30 text-indigo-100",
  guild: "bg-teal-500/30 text-teal-100",
  trade: "bg-amber-500/30 text-amber-100",
  whisper: "bg-fuchsia-500/30 text-fuchsia-100",
  shout: "bg-orange-500/30 text-orange-100",
  battle: "bg-rose-500/30 text-rose-100",
  system: "bg-cyan-500/30 text-cyan-100",
  system_announce: "bg-cyan-500/30 text-cyan-100",
};
const otherBadgeColour = "bg-emerald-500/30 text-emerald-100";

function channelBadgeText(chat: ChatMessage, channel: string): string {
  const short = channelRow(channel)?.shortZh ?? channel;
  if (channel === "guild" && chat.guildTag) return `${short}·[${chat.guildTag}]`;
  if (channel === "normal" || channel === "channel") return `${short}·${chat.channelId}线`;
  return short;
}

export interface ChatLineProps {
  readonly chat: ChatMessage;
  readonly showTimestamps: boolean;
  readonly showChannelPrefix: boolean;
  readonly highlighted: boolean;
}

export function ChatLine({ chat, showTimestamps, showChannelPrefix, highlighted }: ChatLineProps) {
  const channel = normalizeChatChannel(chat.channel);
  const whisperTarget = channel === "whisper" && chat.targetName ? chat.targetName : undefined;
  return (
    <li
      data-ping={highlighted ? "true" : undefined}
      className={`break-words px-1 py-0.5 text-xs leading-5 ${highlighted ? "rounded bg-yellow-400/20" : ""}`}
    >
      {showTimestamps && <span className="mr-1 text-slate-500">[{formatChatTime(chat.sentAtEpochMs)}]</span>}
      {showChannelPrefix && (
        <span className={`mr-1 rounded px-1 ${badgeColours[channel] ?? otherBadgeColour}`}>
          {channelBadgeText(chat, channel)}
        </span>
      )}
      {chat.senderRole === "gm" && <span className="mr-1 rounded bg-amber-400/30 px-1 text-amber-100">GM</span>}
      <strong className="text-slate-100">{chat.senderName}</strong>
      <span className="mx-1 text-slate-400">
        {whisperTarget !== undefined ? `→ ${whisperTarget}:` : `@${lookupMapDisplayName(chat.mapId)}:`}
      </span>
      <span className="text-slate-200">{chat.content}</span>
    </li>
  );
}

export function GmResultLine({ gm }: { readonly gm: GmCommandResult }) {
  const tone = gm.ok ? "text-amber-300" : "text-rose-300";
  return (
    <li className={`break-words px-1 py-0.5 font-mono text-xs leading-5 ${tone}`}>
      [GM {gm.verb}] {gm.message}
      {gm.auditId !== undefined && `(audit:${gm.auditId.slice(0, 8)})`}
    </li>
  );
}
