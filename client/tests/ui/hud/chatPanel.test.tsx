import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { ChatSettings } from "../../../src/contract";
import type { WorldHudProps } from "../../../src/ui/hud";
import { chatItem, chatSettings, customTab, gmItem, localId, renderHud } from "./fixtures";

afterEach(cleanup);

const tabButton = (name: string) => screen.getByRole("button", { name });
const messageList = () => screen.getByTestId("chat-message-list");
const channelSelect = () => screen.getByRole("combobox", { name: "发送频道" }) as HTMLSelectElement;
const draftField = () => screen.getByRole("textbox", { name: "聊天消息" });
const sendButton = () => screen.getByRole("button", { name: "发送" });

/** The HUD with chat settings that follow its own changes, as the shell keeps them. */
function renderLiveChat(overrides: Partial<WorldHudProps> = {}) {
  const onUpdateChatSettings = vi.fn<(patch: Partial<ChatSettings>) => void>();
  const view = renderHud({ onUpdateChatSettings, ...overrides });
  onUpdateChatSettings.mockImplementation((patch) =>
    view.update({ chatSettings: { ...view.props().chatSettings, ...patch } }),
  );
  return { ...view, onUpdateChatSettings };
}

describe("visible messages", () => {
  it.each([
    { tab: "全服", shown: ["世界频道", "全服频道", "GM 结果"], hidden: ["附近频道"] },
    { tab: "本地", shown: ["附近频道", "GM 结果"], hidden: ["世界频道", "全服频道"] },
    { tab: "私聊", shown: ["GM 结果"], hidden: ["世界频道", "附近频道"] },
  ])("the $tab tab resolves channel aliases and always lists GM results", ({ tab, shown, hidden }) => {
    renderHud({
      feedItems: [
        chatItem({ channel: "world", content: "世界频道" }),
        chatItem({ channel: "global", content: "全服频道" }),
        chatItem({ channel: "nearby", content: "附近频道" }),
        gmItem({ message: "GM 结果" }),
      ],
    });
    fireEvent.click(tabButton(tab));
    for (const text of shown) expect(within(messageList()).getByText(text, { exact: false })).toBeInTheDocument();
    for (const text of hidden) expect(within(messageList()).queryByText(text, { exact: false })).toBeNull();
  });

  it("says the tab is empty, naming the GM verbs to a GM", () => {
    renderHud({ accountRole: "gm" });
    expect(
      screen.getByText(
        "当前页签暂无聊天消息。可在下方切换 11 频道发言，或输入 //givepoke / //giveitem / //heal / //tp / //setgold 执行 GM 指令。",
      ),
    ).toBeInTheDocument();
  });

  it("writes a chat line with time, channel badge, sender and map, and a GM result with its audit id", () => {
    renderHud({
      feedItems: [
        chatItem({ channel: "nearby", channelId: 3, content: "你好", senderRole: "gm" }),
        chatItem({ channel: "whisper", targetName: "小赤", content: "悄悄话" }),
        gmItem({ ok: false, verb: "//tp", message: "失败", auditId: "8d9e0f1a-2b3c-4d4e-af5a-6b7c8d9e0f1a" }),
      ],
      chatSettings: chatSettings({ customTabs: [customTab("custom-1", "全部", ["normal", "whisper"])] }),
    });
    fireEvent.click(tabButton("全部"));
    const lines = within(messageList()).getAllByRole("listitem");
    expect(lines.map((line) => line.textContent)).toEqual([
      "[09:05]正常·3线GM小茂@真新镇:你好",
      "[09:05]私聊小茂→ 小赤:悄悄话",
      "[GM //tp] 失败(audit:8d9e0f1a)",
    ]);
  });

  it("renders hostile content, names and targets as text", () => {
    const hostile = "<img src=x onerror=alert(1)>";
    renderHud({
      feedItems: [chatItem({ content: hostile, senderName: "<b>坏人</b>" }), gmItem({ message: "<script>x()</script>" })],
    });
    expect(within(messageList()).getByText(hostile)).toBeInTheDocument();
    expect(within(messageList()).getByText("<b>坏人</b>")).toBeInTheDocument();
    expect(messageList().querySelector("img, b, script")).toBeNull();
  });
});

describe("tabs and send channel", () => {
  it("a built-in tab sends on its default channel; a custom tab on its first sendable channel or leaves it", () => {
    renderHud({
      chatSettings: chatSettings({
        customTabs: [customTab("custom-1", "系统看板", ["system"]), customTab("custom-2", "买卖", ["system", "trade", "global"])],
      }),
    });
    expect(channelSelect().value).toBe("global");
    fireEvent.click(tabButton("战斗"));
    expect(channelSelect().value).toBe("normal");
    fireEvent.click(tabButton("系统看板"));
    expect(channelSelect().value).toBe("normal");
    fireEvent.click(tabButton("买卖"));
    expect(channelSelect().value).toBe("trade");
    expect(tabButton("买卖")).toHaveAttribute("aria-pressed", "true");
  });

  it("sends on the custom tab's channel", () => {
    const view = renderHud({ chatSettings: chatSettings({ customTabs: [customTab("custom-1", "公会", ["system", "guild"])] }) });
    fireEvent.click(tabButton("公会"));
    fireEvent.change(draftField(), { target: { value: "集合" } });
    fireEvent.click(sendButton());
    expect(view.props().onSendChatOrGm).toHaveBeenCalledWith("guild", "集合", undefined);
  });

  it("deleting the active custom tab removes it and makes the global tab active", () => {
    const view = renderLiveChat({
      chatSettings: chatSettings({ customTabs: [customTab("custom-1", "甲", ["trade"]), customTab("custom-2", "乙", ["shout"])] }),
    });
    fireEvent.click(tabButton("甲"));
    const tab = screen.getByText("甲").closest("[data-custom-tab]") as HTMLElement;
    fireEvent.click(within(tab).getByTitle("删除选项卡"));
    expect(view.onUpdateChatSettings).toHaveBeenCalledWith({ customTabs: [customTab("custom-2", "乙", ["shout"])] });
    expect(screen.queryByText("甲")).toBeNull();
    expect(tabButton("全服")).toHaveAttribute("aria-pressed", "true");
  });

  it("lists every channel with its read-only and greyed suffixes; system announcements only for a GM", () => {
    const labelsOf = () => [...channelSelect().options].map((option) => [option.text, option.disabled]);
    renderHud();
    expect(labelsOf()).toEqual([
      ["正常", false],
      ["大喊", false],
      ["私聊", false],
      ["交易", false],
      ["全服", false],
      ["频道", false],
      ["系统公告", true],
      ["公会", false],
      ["战斗（只读）", true],
      ["系统消息（只读）", true],
      ["组队（三期置灰）", true],
    ]);
    cleanup();
    renderHud({ accountRole: "gm" });
    expect(labelsOf()[6]).toEqual(["系统公告", false]);
  });
});

describe("custom-tab editor", () => {
  const openEditor = () => fireEvent.click(screen.getByRole("button", { name: "+ 选项卡" }));
  const nameField = () => screen.getByPlaceholderText("输入选项卡名称（1～16 字符）");
  const save = () => fireEvent.click(screen.getByRole("button", { name: "保存选项卡" }));

  it.each([
    { name: "  全服 ", error: "选项卡名称「全服」已存在。" },
    { name: "TRADERS", error: "选项卡名称「TRADERS」已存在。" },
    { name: "a/b", error: "选项卡名称包含非法特殊字符。" },
    { name: "一二三四五六七八九十一二三四五六七", error: "选项卡名称无效（长度需为 1～16 个字符）。" },
    { name: "   ", error: "选项卡名称无效（长度需为 1～16 个字符）。" },
  ])("refuses $name with its message and keeps the draft", ({ name, error }) => {
    const view = renderHud({ chatSettings: chatSettings({ customTabs: [customTab("custom-1", "traders", ["trade"])] }) });
    openEditor();
    fireEvent.change(nameField(), { target: { value: name } });
    save();
    expect(screen.getByRole("alert")).toHaveTextContent(error);
    expect(nameField()).toHaveValue(name);
    expect(view.props().onUpdateChatSettings).not.toHaveBeenCalled();
  });

  it("refuses a tab without channels", () => {
    renderHud();
    openEditor();
    fireEvent.change(nameField(), { target: { value: "空" } });
    fireEvent.click(screen.getByRole("checkbox", { name: "正常" }));
    fireEvent.click(screen.getByRole("checkbox", { name: "全服" }));
    save();
    expect(screen.getByRole("alert")).toHaveTextContent("请至少勾选 1 个显示频道。");
    expect(screen.getByRole("checkbox", { name: "组队(三期)" })).toBeDisabled();
  });

  it("saves a new tab with a time id, makes it active, and edits it in place", () => {
    vi.spyOn(Date, "now").mockReturnValue(1_770_000_000_000);
    const view = renderLiveChat();
    openEditor();
    expect(screen.getByRole("heading", { name: "新建聊天选项卡" })).toBeInTheDocument();
    fireEvent.change(nameField(), { target: { value: "  好友  圈 " } });
    save();
    const created = customTab("custom-1770000000000", "好友 圈", ["normal", "global"]);
    expect(view.onUpdateChatSettings).toHaveBeenLastCalledWith({ customTabs: [created] });
    expect(tabButton("好友 圈")).toHaveAttribute("aria-pressed", "true");

    fireEvent.click(screen.getByTitle("编辑选项卡"));
    expect(screen.getByRole("heading", { name: "编辑聊天选项卡" })).toBeInTheDocument();
    expect(nameField()).toHaveValue("好友 圈");
    fireEvent.change(nameField(), { target: { value: "好友" } });
    fireEvent.click(screen.getByRole("checkbox", { name: "大喊" }));
    save();
    expect(view.onUpdateChatSettings).toHaveBeenLastCalledWith({
      customTabs: [{ ...created, name: "好友", channels: ["normal", "global", "shout"] }],
    });
    vi.restoreAllMocks();
  });

  it("refuses a ninth tab: the add button is disabled with the limit's message", () => {
    const tabs = Array.from({ length: 8 }, (_, index) => customTab(`custom-${index}`, `页${index}`, ["global"]));
    renderLiveChat({ chatSettings: chatSettings({ customTabs: tabs.slice(0, 7) }) });
    const add = screen.getByRole("button", { name: "+ 选项卡" });
    expect(add).toBeEnabled();
    openEditor();
    fireEvent.change(nameField(), { target: { value: "第八" } });
    save();
    expect(add).toBeDisabled();
    expect(add).toHaveAttribute("title", "自定义选项卡最多 8 个。");
    // Editing one of the eight still works.
    fireEvent.click(within(screen.getByText("页0").closest("[data-custom-tab]") as HTMLElement).getByTitle("编辑选项卡"));
    fireEvent.change(nameField(), { target: { value: "改名" } });
    save();
    expect(screen.getByRole("button", { name: "改名" })).toBeInTheDocument();
  });
});

describe("send form", () => {
  it("sends the trimmed draft and target, clears the draft and keeps target and channel", () => {
    const view = renderHud();
    fireEvent.change(channelSelect(), { target: { value: "whisper" } });
    const target = screen.getByPlaceholderText("私聊目标角色名");
    fireEvent.change(target, { target: { value: "  小赤  " } });
    fireEvent.change(draftField(), { target: { value: "  在吗  " } });
    fireEvent.submit(draftField());
    expect(view.props().onSendChatOrGm).toHaveBeenCalledWith("whisper", "在吗", "小赤");
    expect(draftField()).toHaveValue("");
    expect(target).toHaveValue("  小赤  ");
    expect(channelSelect().value).toBe("whisper");
    expect(tabButton("全服")).toHaveAttribute("aria-pressed", "true");
  });

  it("sends nothing for a draft of spaces, and no target for an empty whisper target", () => {
    const view = renderHud();
    fireEvent.change(draftField(), { target: { value: "   " } });
    fireEvent.click(sendButton());
    expect(view.props().onSendChatOrGm).not.toHaveBeenCalled();
    fireEvent.change(channelSelect(), { target: { value: "whisper" } });
    fireEvent.change(draftField(), { target: { value: "hi" } });
    fireEvent.click(sendButton());
    expect(view.props().onSendChatOrGm).toHaveBeenCalledWith("whisper", "hi", undefined);
  });

  it("holds Enter while an input method is composing", () => {
    renderHud();
    expect(fireEvent.keyDown(draftField(), { key: "Enter", keyCode: 229 })).toBe(false);
    expect(fireEvent.keyDown(draftField(), { key: "Enter", isComposing: true })).toBe(false);
    expect(fireEvent.keyDown(draftField(), { key: "Enter", keyCode: 13 })).toBe(true);
  });

  it("GM templates fill the draft without sending", () => {
    const view = renderHud({ accountRole: "gm" });
    fireEvent.click(screen.getByRole("button", { name: "//givepoke 闪光皮卡丘" }));
    expect(draftField()).toHaveValue("//givepoke 25 25 shiny");
    expect(view.props().onSendChatOrGm).not.toHaveBeenCalled();
  });

  it("a whisper request opens the whispers tab with the target; the request held at creation does not", () => {
    const view = renderHud({ whisperTargetRequest: { seq: 2, playerName: "旧人" } });
    expect(tabButton("全服")).toHaveAttribute("aria-pressed", "true");
    fireEvent.click(screen.getByRole("button", { name: "收起" }));
    view.update({ whisperTargetRequest: { seq: 3, playerName: "小赤" } });
    expect(tabButton("私聊")).toHaveAttribute("aria-pressed", "true");
    expect(channelSelect().value).toBe("whisper");
    expect(screen.getByPlaceholderText("私聊目标角色名")).toHaveValue("小赤");
    expect(screen.getByRole("button", { name: "收起" })).toBeInTheDocument();
  });

  it("the do-not-disturb toggle asks for the inverted state", () => {
    const view = renderHud({ chatSettings: chatSettings({ dndEnabled: true }) });
    fireEvent.click(screen.getByRole("button", { name: "勿扰 ON" }));
    expect(view.props().onUpdateChatSettings).toHaveBeenCalledWith({ dndEnabled: false });
  });
});

describe("message list scrolling", () => {
  function fakeScrollBox(element: HTMLElement, scrollHeight: number, clientHeight = 144) {
    Object.defineProperty(element, "scrollHeight", { configurable: true, get: () => scrollHeight });
    Object.defineProperty(element, "clientHeight", { configurable: true, get: () => clientHeight });
  }
  const fullFeed = (from: number) => Array.from({ length: 80 }, (_, index) => chatItem({ id: `f${from + index}` }));

  it("follows a full feed of 80 when the newest item changes, while at the bottom", () => {
    const view = renderHud({ feedItems: fullFeed(0) });
    const list = messageList();
    fakeScrollBox(list, 2000);
    list.scrollTop = 1856;
    fireEvent.scroll(list);
    view.update({ feedItems: fullFeed(1) });
    expect(list.scrollTop).toBe(2000);
  });

  it("leaves the list where it is while the user reads older lines", () => {
    const view = renderHud({ feedItems: fullFeed(0) });
    const list = messageList();
    fakeScrollBox(list, 2000);
    list.scrollTop = 300;
    fireEvent.scroll(list);
    view.update({ feedItems: fullFeed(1) });
    expect(list.scrollTop).toBe(300);
  });
});

describe("ping cue", () => {
  it("plays once for a new keyword line from someone else, never for history or one's own", async () => {
    const { audioManager } = await import("../../../src/media");
    const ping = vi.spyOn(audioManager, "playUiCue").mockImplementation(() => undefined);
    const keywords = chatSettings({ wordPingKeywords: ["  Pika "] });
    const old = chatItem({ content: "old PIKA news" });
    const view = renderHud({ chatSettings: keywords, feedItems: [old] });
    expect(ping).not.toHaveBeenCalled();

    const fresh = chatItem({ content: "a pikachu!" });
    view.update({ feedItems: [old, fresh] });
    expect(ping).toHaveBeenCalledTimes(1);
    expect(ping).toHaveBeenCalledWith("ping");
    view.update({ feedItems: [old, fresh] });
    view.update({ chatSettings: { ...keywords } });
    expect(ping).toHaveBeenCalledTimes(1);

    view.update({ feedItems: [old, fresh, chatItem({ content: "my pika", senderCharacterId: localId })] });
    expect(ping).toHaveBeenCalledTimes(1);
    const highlighted = messageList().querySelectorAll('[data-ping="true"]');
    expect(highlighted).toHaveLength(3);

    cleanup();
    renderHud({ chatSettings: keywords, feedItems: [old, fresh] });
    await act(async () => undefined);
    expect(ping).toHaveBeenCalledTimes(1);
    ping.mockRestore();
  });

  it("does not ping the history that replaces the feed after world entry", async () => {
    const { audioManager } = await import("../../../src/media");
    const ping = vi.spyOn(audioManager, "playUiCue").mockImplementation(() => undefined);
    const keywords = chatSettings({ wordPingKeywords: ["pika"] });
    const view = renderHud({ chatSettings: keywords, feedItems: [] });
    const history = [chatItem({ content: "pika 1" }), chatItem({ content: "pika 2" })];
    view.update({ feedItems: history });
    expect(ping).not.toHaveBeenCalled();
    view.update({ feedItems: [...history, chatItem({ content: "pika 3" })] });
    expect(ping).toHaveBeenCalledTimes(1);
    ping.mockRestore();
  });
});
