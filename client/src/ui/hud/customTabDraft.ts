// Saving the custom-tab editor's draft into the list of custom tabs.
import { type ChatChannelId, type ChatTab, defaultChatTabs, validateCustomTabName } from "../../contract";

export const noChannelCheckedError = "请至少勾选 1 个显示频道。";

export interface CustomTabDraft {
  /** The tab being edited, or null for a new one. */
  readonly editingId: string | null;
  readonly name: string;
  readonly channels: readonly ChatChannelId[];
}

export type CustomTabSaveResult =
  | { readonly ok: true; readonly tabs: ChatTab[]; readonly activeTabId: string }
  | { readonly ok: false; readonly error: string };

/** The draft a new tab starts from. */
export function newTabDraft(): CustomTabDraft {
  return { editingId: null, name: "", channels: ["normal", "global"] };
}

export function editTabDraft(tab: ChatTab): CustomTabDraft {
  return { editingId: tab.id, name: tab.name, channels: [...tab.channels] };
}

/** Checks the draft and answers the new tab list with the tab to make active, or the error to show. */
export function saveCustomTabDraft(tabs: readonly ChatTab[], draft: CustomTabDraft, nowMs: number): CustomTabSaveResult {
  const others = tabs.filter((tab) => tab.id !== draft.editingId);
  const existingNames = [...defaultChatTabs.map((tab) => tab.labelZh), ...others.map((tab) => tab.name)];
  const named = validateCustomTabName(draft.name, existingNames, others.length);
  if (!named.ok) return { ok: false, error: named.message };
  if (draft.channels.length === 0) return { ok: false, error: noChannelCheckedError };
  const channels = [...draft.channels];
  const edited = draft.editingId === null ? undefined : tabs.find((tab) => tab.id === draft.editingId);
  if (edited) {
    const next = tabs.map((tab) => (tab.id === edited.id ? { id: tab.id, name: named.name, channels } : tab));
    return { ok: true, tabs: next, activeTabId: edited.id };
  }
  const created: ChatTab = { id: `custom-${nowMs}`, name: named.name, channels };
  return { ok: true, tabs: [...tabs, created], activeTabId: created.id };
}
