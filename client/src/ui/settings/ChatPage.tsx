import { DeferredSettingRow } from "./DeferredSettingRow";
import type { DraftPageProps } from "./draftPage";
import { PercentSliderRow, ToggleRow } from "./settingsControls";

export const dndAutoReplyMaxLength = 120;

export interface ChatPageProps extends DraftPageProps {
  readonly keywordText: string;
  readonly onKeywordTextChange: (text: string) => void;
}

const fieldClass =
  "w-full rounded-md border border-slate-700 bg-slate-800 px-2 py-1 text-sm text-slate-100 placeholder:text-slate-500";

export function ChatPage({ draft, update, keywordText, onKeywordTextChange }: ChatPageProps) {
  const chat = draft.chat;
  return (
    <div className="flex flex-col gap-2">
      <ToggleRow
        label="显示消息时间戳（词条 #1335）"
        hint="在每条聊天消息前显示 HH:mm 时间标记"
        checked={chat.showTimestamps}
        onChange={(showTimestamps) => update("chat", { showTimestamps })}
      />
      <ToggleRow
        label="显示频道类型前缀（词条 #1336）"
        hint="例如 [全服] / [正常] / [交易] / [私聊] / [战斗] 标签前缀"
        checked={chat.showChannelPrefix}
        onChange={(showChannelPrefix) => update("chat", { showChannelPrefix })}
      />
      <ToggleRow
        label="显示头顶聊天气泡（词条 #1330）"
        hint="在大世界同图角色头顶显示正常/附近发言气泡"
        checked={chat.showChatBubbles}
        onChange={(showChatBubbles) => update("chat", { showChatBubbles })}
      />
      <PercentSliderRow
        label="聊天框背景不透明度（词条 #1550）"
        min={30}
        max={100}
        value={chat.chatOpacity}
        onChange={(chatOpacity) => update("chat", { chatOpacity })}
      />
      <label className="flex flex-col gap-1 rounded-lg border border-slate-800 bg-slate-900/60 px-3 py-2">
        <span className="text-sm text-slate-100">关键词高亮提醒表（词条 #1547，逗号分隔，1B 聊天联动）</span>
        <textarea
          className={fieldClass}
          rows={2}
          placeholder="如：闪光, 尼比道馆, 皮卡丘"
          value={keywordText}
          onChange={(event) => onKeywordTextChange(event.target.value)}
        />
      </label>
      <div className="flex flex-col gap-2 rounded-lg border border-slate-800 bg-slate-900/60 px-3 py-2">
        <label className="flex cursor-pointer flex-col gap-1">
          <span className="flex items-center justify-between gap-3">
            <span className="text-sm text-slate-100">勿扰模式（DND）</span>
            <input
              type="checkbox"
              className="h-4 w-4 shrink-0 accent-indigo-500"
              checked={chat.dndEnabled}
              onChange={(event) => update("chat", { dndEnabled: event.target.checked })}
            />
          </span>
          <span className="text-xs text-slate-400">开启后收到私聊时自动发送下方回复语（1B 聊天补齐生效）</span>
        </label>
        <input
          type="text"
          className={fieldClass}
          aria-label="勿扰自动回复文案"
          maxLength={dndAutoReplyMaxLength}
          value={chat.dndAutoReply}
          onChange={(event) => update("chat", { dndAutoReply: event.target.value })}
        />
      </div>
      <p className="rounded-lg border border-emerald-700/50 bg-emerald-950/40 px-3 py-2 text-xs text-emerald-200">
        Phase 2B-1 已激活：公会（Team）跨线聊天频道与双向黑名单私聊硬拦截现已全面生效。
      </p>
      <DeferredSettingRow label="组队（Link）频道过滤与队伍语音/共享" phase="三期" reason="组队（Link）副本协作系统归属三期 P3-02。" />
    </div>
  );
}
