import { describe, expect, it } from "vitest";
import {
  chatChannelTable,
  defaultChatTabs,
  maxCustomChatTabs,
  normalizeChatChannel,
  sanitizeChatText,
  validateCustomTabName,
} from "../../src/contract/chatVocabulary";

describe("chat tables", () => {
  it("default tabs send on a player channel and show only known channels", () => {
    const channels = new Map(chatChannelTable.map((row) => [row.id, row]));
    for (const tab of defaultChatTabs) {
      expect(channels.get(tab.defaultSendChannel)?.sendableByPlayer, tab.id).toBe(true);
      for (const visible of tab.visibleChannels) expect(channels.has(visible), `${tab.id} ${visible}`).toBe(true);
    }
  });

  it.each([
    ["world", "global"],
    ["nearby", "normal"],
    ["team", "team"],
    ["global", "global"],
    ["World", "World"],
    ["somewhere", "somewhere"],
  ])("normalizes channel %s to %s", (input, output) => {
    expect(normalizeChatChannel(input)).toBe(output);
  });
});

describe("sanitizeChatText", () => {
  it.each([
    ["two tabs between letters", "a\t\tb", "a b"],
    ["bell dropped", "a\u0007b", "ab"],
    ["line breaks become one space", "a\r\n\nb", "a b"],
    ["DEL and NUL dropped, not spaced", "a\u007f\u0000b", "ab"],
    ["control between spaces leaves one space", "a \u0001 b", "a b"],
    ["ends trimmed", "  hi  ", "hi"],
    ["ideographic and no-break spaces collapse", "你\u3000\u00a0好", "你 好"],
    ["next-line and line separator are white space", "a\u0085\u2028b", "a b"],
    ["zero-width no-break space is not white space", "a\ufeffb", "a\ufeffb"],
    ["only white space", " \t\u3000 ", ""],
    ["empty", "", ""],
    ["astral characters kept", "😀  😀", "😀 😀"],
  ])("%s", (_label, input, output) => {
    expect(sanitizeChatText(input)).toBe(output);
  });
});

describe("validateCustomTabName", () => {
  const builtIn = defaultChatTabs.map((tab) => tab.labelZh);
  const invalidLength = { ok: false, message: "选项卡名称无效（长度需为 1～16 个字符）。" };
  const specialCharacters = { ok: false, message: "选项卡名称包含非法特殊字符。" };

  it.each([
    ["16 Chinese characters", "一".repeat(16), [], { ok: true, name: "一".repeat(16) }],
    ["17 Chinese characters", "一".repeat(17), [], invalidLength],
    ["cleaned before measuring", `  ${"一".repeat(16)}\t`, [], { ok: true, name: "一".repeat(16) }],
    ["nothing after cleaning", " \t\u0007 ", [], invalidLength],
    // 9 emoji are 9 code points but 18 UTF-16 units, which a stored tab record refuses.
    ["too long in UTF-16 units", "😀".repeat(9), [], invalidLength],
    ["8 emoji", "😀".repeat(8), [], { ok: true, name: "😀".repeat(8) }],
    ["slash", "a/b", [], specialCharacters],
    ...["<", ">", "[", "]", "{", "}", "\\"].map((c) => [`character ${c}`, `x${c}`, [], specialCharacters] as const),
    ["built-in label with spaces", " 全服 ", builtIn, { ok: false, message: "选项卡名称「全服」已存在。" }],
    ["case and trailing space", "Friends", ["friends "], { ok: false, message: "选项卡名称「Friends」已存在。" }],
    ["inner spaces collapsed first", "my   tab", ["MY TAB"], { ok: false, message: "选项卡名称「my tab」已存在。" }],
    ["new name", "好友", builtIn, { ok: true, name: "好友" }],
  ] as const)("%s", (_label, name, existing, result) => {
    expect(validateCustomTabName(name, existing)).toEqual(result);
  });

  it("refuses a tab beyond the stored limit but lets an existing one be renamed", () => {
    expect(validateCustomTabName("新的", builtIn, maxCustomChatTabs)).toEqual({
      ok: false,
      message: "自定义选项卡最多 8 个。",
    });
    expect(validateCustomTabName("改名", builtIn, maxCustomChatTabs - 1)).toEqual({ ok: true, name: "改名" });
  });
});
