// Chat channels, the built-in chat tabs, GM verbs and the chat text rules.
import type { ChatChannel } from "./enums";

export type ChatChannelId = ChatChannel;

export interface ChatChannelRow {
  readonly id: ChatChannelId;
  readonly stringId: number;
  readonly labelZh: string;
  readonly shortZh: string;
  readonly sendableByPlayer: boolean;
  /** The later phase a deferred channel opens in, else null. */
  readonly deferredPhaseLabel: string | null;
}

function channel(
  id: ChatChannelId,
  stringId: number,
  labelZh: string,
  shortZh: string,
  sendableByPlayer: boolean,
  deferredPhaseLabel: string | null = null,
): ChatChannelRow {
  return { id, stringId, labelZh, shortZh, sendableByPlayer, deferredPhaseLabel };
}

export const chatChannelTable: readonly ChatChannelRow[] = [
  channel("normal", 1500, "正常", "正常", true),
  channel("shout", 1501, "大喊", "大喊", true),
  channel("whisper", 1502, "私聊", "私聊", true),
  channel("trade", 1503, "交易", "交易", true),
  channel("global", 1504, "全服", "全服", true),
  channel("channel", 1505, "频道", "分线", true),
  channel("system_announce", 1506, "系统公告", "公告", false),
  channel("guild", 1507, "公会", "公会", true),
  channel("battle", 1508, "战斗", "战斗", false),
  channel("system", 1509, "系统消息", "系统", false),
  channel("team", 1510, "组队", "组队", false, "三期"),
];

export interface DefaultChatTab {
  readonly id: "local" | "global" | "trade" | "whispers" | "battle";
  readonly labelZh: string;
  readonly defaultSendChannel: ChatChannelId;
  readonly visibleChannels: readonly ChatChannelId[];
}

export const defaultChatTabs: readonly DefaultChatTab[] = [
  {
    id: "local",
    labelZh: "本地",
    defaultSendChannel: "normal",
    visibleChannels: ["normal", "shout", "channel", "guild", "system", "system_announce"],
  },
  {
    id: "global",
    labelZh: "全服",
    defaultSendChannel: "global",
    visibleChannels: ["global", "channel", "guild", "system", "system_announce"],
  },
  { id: "trade", labelZh: "交易", defaultSendChannel: "trade", visibleChannels: ["trade", "system", "system_announce"] },
  { id: "whispers", labelZh: "私聊", defaultSendChannel: "whisper", visibleChannels: ["whisper", "system"] },
  { id: "battle", labelZh: "战斗", defaultSendChannel: "normal", visibleChannels: ["battle", "system"] },
];

export const gmCommandVerbs: readonly string[] = ["//givepoke", "//giveitem", "//heal", "//tp", "//setgold"];

/** Resolves the channel aliases a message may carry. */
export function normalizeChatChannel(channelText: string): string {
  if (channelText === "world") return "global";
  if (channelText === "nearby") return "normal";
  return channelText;
}

// White space in the Unicode sense (the White_Space property): ASCII blanks, NEL,
// no-break, ideographic and the other typographic spaces, line and paragraph separators.
const whiteSpaceRun = /\p{White_Space}+/gu;

/**
 * Tab, line feed and carriage return become a space, other control units (below 32,
 * and 127) are dropped; then every run of white space becomes one space and the ends
 * are trimmed.
 */
export function sanitizeChatText(text: string): string {
  let kept = "";
  for (let index = 0; index < text.length; index += 1) {
    const unit = text.charCodeAt(index);
    if (unit === 0x09 || unit === 0x0a || unit === 0x0d) kept += " ";
    else if (unit >= 0x20 && unit !== 0x7f) kept += text[index];
  }
  const collapsed = kept.replace(whiteSpaceRun, " ");
  const start = collapsed.startsWith(" ") ? 1 : 0;
  const end = collapsed.endsWith(" ") ? collapsed.length - 1 : collapsed.length;
  return start >= end ? "" : collapsed.slice(start, end);
}

/** The settings record holds at most this many custom tabs. */
export const maxCustomChatTabs = 8;

/** Tab names are bounded in UTF-16 units, as the stored tab record counts them. */
const maxTabNameLength = 16;
const forbiddenTabNameCharacters = /[<>[\]{}\\/]/;

export type CustomTabNameResult = { readonly ok: true; readonly name: string } | { readonly ok: false; readonly message: string };

/**
 * Checks a proposed custom chat tab name. `existingNames` are the names it must not
 * repeat; `otherCustomTabCount` is the number of custom tabs kept besides the one being
 * saved, so that a new tab beyond the stored limit is refused here rather than lost
 * when the settings are written.
 */
export function validateCustomTabName(
  proposedName: string,
  existingNames: readonly string[] = [],
  otherCustomTabCount = 0,
): CustomTabNameResult {
  if (otherCustomTabCount >= maxCustomChatTabs) {
    return { ok: false, message: `自定义选项卡最多 ${maxCustomChatTabs} 个。` };
  }
  const name = sanitizeChatText(proposedName);
  if (name.length === 0 || name.length > maxTabNameLength) {
    return { ok: false, message: "选项卡名称无效（长度需为 1～16 个字符）。" };
  }
  if (forbiddenTabNameCharacters.test(name)) {
    return { ok: false, message: "选项卡名称包含非法特殊字符。" };
  }
  const folded = name.toLowerCase();
  if (existingNames.some((existing) => existing.trim().toLowerCase() === folded)) {
    return { ok: false, message: `选项卡名称「${name}」已存在。` };
  }
  return { ok: true, name };
}
