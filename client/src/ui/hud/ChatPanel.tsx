import { useMemo, useState } from "react";
import { type AccountRole, type ChatChannelId, type ChatSettings, type ChatTab, gmCommandVerbs } from "../../contract";
import { HudIcon } from "../../media";
import { ChatMessageList } from "./ChatMessageList";
import { ChatSendForm } from "./ChatSendForm";
import { ChatTabRow } from "./ChatTabRow";
import { builtinTabSendChannel, customTabSendChannel, defaultTabId, listedFeedItems, pingKeywordsOf } from "./chatRules";
import { type CustomTabDraft, editTabDraft, newTabDraft, saveCustomTabDraft } from "./customTabDraft";
import { CustomTabEditor } from "./CustomTabEditor";
import type { FeedItem } from "../shell/feed";
import { GmTemplates } from "./GmTemplates";
import { usePingCue } from "./usePingCue";
import { useRequestSeq } from "./useRequestSeq";

export interface WhisperTargetRequest {
  readonly seq: number;
  readonly playerName: string;
}

export type SendChatOrGm = (channel: ChatChannelId, content: string, targetName?: string) => void;

export interface ChatPanelProps {
  readonly localCharacterId: string;
  readonly accountRole: AccountRole;
  readonly feedItems: readonly FeedItem[];
  readonly chatSettings: ChatSettings;
  readonly whisperTargetRequest: WhisperTargetRequest | null;
  readonly onUpdateChatSettings: (patch: Partial<ChatSettings>) => void;
  readonly onSendChatOrGm: SendChatOrGm;
}

interface TabEditorState {
  readonly draft: CustomTabDraft;
  readonly error: string;
}

export function ChatPanel({
  localCharacterId,
  accountRole,
  feedItems,
  chatSettings,
  whisperTargetRequest,
  onUpdateChatSettings,
  onSendChatOrGm,
}: ChatPanelProps) {
  const [activeTabId, setActiveTabId] = useState(defaultTabId);
  const [sendChannel, setSendChannel] = useState<ChatChannelId>("global");
  const [whisperTarget, setWhisperTarget] = useState("");
  const [draft, setDraft] = useState("");
  const [collapsed, setCollapsed] = useState(false);
  const [tabEditor, setTabEditor] = useState<TabEditorState | null>(null);
  const isGm = accountRole === "gm";
  const customTabs = chatSettings.customTabs;

  const keywords = useMemo(() => pingKeywordsOf(chatSettings.wordPingKeywords), [chatSettings.wordPingKeywords]);
  usePingCue(feedItems, keywords, localCharacterId);

  useRequestSeq(whisperTargetRequest?.seq, () => {
    if (!whisperTargetRequest?.playerName) return;
    setActiveTabId("whispers");
    setSendChannel("whisper");
    setWhisperTarget(whisperTargetRequest.playerName);
    setCollapsed(false);
  });

  const listed = useMemo(() => listedFeedItems(feedItems, activeTabId, customTabs), [feedItems, activeTabId, customTabs]);

  const selectBuiltin = (tabId: string) => {
    setActiveTabId(tabId);
    const channel = builtinTabSendChannel(tabId);
    if (channel) setSendChannel(channel);
  };
  const selectCustom = (tab: ChatTab) => {
    setActiveTabId(tab.id);
    const channel = customTabSendChannel(tab);
    if (channel) setSendChannel(channel);
  };
  const deleteCustom = (tab: ChatTab) => {
    onUpdateChatSettings({ customTabs: customTabs.filter((other) => other.id !== tab.id) });
    if (activeTabId === tab.id) setActiveTabId(defaultTabId);
  };
  const saveTab = () => {
    if (!tabEditor) return;
    const result = saveCustomTabDraft(customTabs, tabEditor.draft, Date.now());
    if (!result.ok) {
      setTabEditor({ ...tabEditor, error: result.error });
      return;
    }
    onUpdateChatSettings({ customTabs: result.tabs });
    setActiveTabId(result.activeTabId);
    setTabEditor(null);
  };
  const submit = () => {
    const content = draft.trim();
    if (content === "") return;
    const target = whisperTarget.trim();
    onSendChatOrGm(sendChannel, content, sendChannel === "whisper" && target !== "" ? target : undefined);
    setDraft("");
  };

  return (
    <section
      aria-label="聊天"
      className="flex flex-col gap-1.5 rounded-lg border border-slate-700 bg-slate-900/85 p-2"
      style={{ opacity: chatSettings.chatOpacity }}
    >
      <div className="flex items-center gap-1.5">
        <ChatTabRow
          activeTabId={activeTabId}
          customTabs={customTabs}
          onSelectBuiltin={selectBuiltin}
          onSelectCustom={selectCustom}
          onEditCustom={(tab) => setTabEditor({ draft: editTabDraft(tab), error: "" })}
          onDeleteCustom={deleteCustom}
          onAddCustom={() => setTabEditor({ draft: newTabDraft(), error: "" })}
        />
        <button
          type="button"
          aria-pressed={chatSettings.dndEnabled}
          onClick={() => onUpdateChatSettings({ dndEnabled: !chatSettings.dndEnabled })}
          className={`shrink-0 rounded-md border px-2 py-0.5 text-xs ${
            chatSettings.dndEnabled ? "border-rose-400/70 bg-rose-500/20 text-rose-100" : "border-slate-600 text-slate-300"
          }`}
        >
          {chatSettings.dndEnabled ? "勿扰 ON" : "勿扰 OFF"}
        </button>
        {isGm && (
          <span className="inline-flex shrink-0 items-center gap-0.5 rounded bg-amber-400/25 px-1.5 py-0.5 text-xs text-amber-100">
            <HudIcon kind="shield" size={12} />
            GM
          </span>
        )}
        <button
          type="button"
          aria-expanded={!collapsed}
          onClick={() => setCollapsed(!collapsed)}
          className="shrink-0 rounded-md border border-slate-600 px-2 py-0.5 text-xs text-slate-300"
        >
          {collapsed ? "展开" : "收起"}
        </button>
      </div>
      {tabEditor && (
        <CustomTabEditor
          draft={tabEditor.draft}
          error={tabEditor.error}
          onChangeDraft={(next) => setTabEditor({ ...tabEditor, draft: next })}
          onSave={saveTab}
          onCancel={() => setTabEditor(null)}
        />
      )}
      {!collapsed && (
        <ChatMessageList
          items={listed}
          activeTabId={activeTabId}
          chatSettings={chatSettings}
          pingKeywords={keywords}
          isGm={isGm}
          gmVerbs={gmCommandVerbs}
        />
      )}
      {isGm && <GmTemplates onChooseDraft={setDraft} />}
      <ChatSendForm
        sendChannel={sendChannel}
        whisperTarget={whisperTarget}
        draft={draft}
        isGm={isGm}
        onChangeChannel={setSendChannel}
        onChangeWhisperTarget={setWhisperTarget}
        onChangeDraft={setDraft}
        onSubmit={submit}
      />
    </section>
  );
}
