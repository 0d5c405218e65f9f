import type { ChatSettings } from "../../contract";
import { ChatLine, GmResultLine } from "./ChatLine";
import { containsPingKeyword } from "./chatRules";
import type { FeedItem } from "../shell/feed";
import { useStickToBottom } from "./useStickToBottom";

export interface ChatMessageListProps {
  readonly items: readonly FeedItem[];
  readonly activeTabId: string;
  readonly chatSettings: ChatSettings;
  readonly pingKeywords: readonly string[];
  readonly isGm: boolean;
  readonly gmVerbs: readonly string[];
}

function emptyText(isGm: boolean, gmVerbs: readonly string[]): string {
  const gmPart = isGm ? `，或输入 ${gmVerbs.join(" / ")} 执行 GM 指令` : "";
  return `当前页签暂无聊天消息。可在下方切换 11 频道发言${gmPart}。`;
}

export function ChatMessageList({ items, activeTabId, chatSettings, pingKeywords, isGm, gmVerbs }: ChatMessageListProps) {
  const { listRef, onScroll } = useStickToBottom(items.at(-1)?.key, activeTabId);
  return (
    <div
      ref={listRef}
      onScroll={onScroll}
      data-testid="chat-message-list"
      className="h-[9rem] overflow-y-auto rounded-md bg-slate-950/70 p-1"
    >
      {items.length === 0 ? (
        <p className="p-1 text-xs text-slate-400">{emptyText(isGm, gmVerbs)}</p>
      ) : (
        <ul aria-label="聊天消息">
          {items.map((item) => {
            if (item.kind === "gm_result") return <GmResultLine key={item.key} gm={item.gm} />;
            return (
              <ChatLine
                key={item.key}
                chat={item.chat}
                showTimestamps={chatSettings.showTimestamps}
                showChannelPrefix={chatSettings.showChannelPrefix}
                highlighted={containsPingKeyword(item.chat.content, pingKeywords)}
              />
            );
          })}
        </ul>
      )}
    </div>
  );
}
