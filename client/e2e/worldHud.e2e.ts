// The world HUD's chat on the built page in headless Chromium against the stand-in:
// messages from another player, hostile content, whispers, custom tabs across a
// reload, a full feed, and the string-pack editor.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { pushChatFromOtherPlayer, type PushedChat } from "./standin";
import { createCharacter, enterWorld, goToLobby, registerAccount, signIn, uniqueUsername } from "./support/appFlows";
import { type ProbeHarness, startProbeHarness } from "./support/probeHarness";

const screenshotDir = process.env.TESSAREL_SCREENSHOT_DIR ?? "/tmp/tessarel-shots";
const password = "correct-horse-9";
const timeout = 10_000;

let harness: ProbeHarness;

before(async () => {
  mkdirSync(screenshotDir, { recursive: true });
  harness = await startProbeHarness();
});

after(async () => {
  await harness?.stop();
});

interface InWorld {
  readonly page: Page;
  readonly username: string;
  readonly characterName: string;
  readonly characterId: string;
  readonly pageErrors: Error[];
}

/** A new account with one character, in the world on the app's page. */
async function enterAsNewPlayer(prefix: string, characterName: string): Promise<InWorld> {
  const page = await harness.openApp();
  const pageErrors: Error[] = [];
  page.on("pageerror", (error) => pageErrors.push(error));
  await page.setViewportSize({ width: 1280, height: 900 });
  // Pages of one browser share local storage: start each player from fresh settings.
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await goToLobby(page);
  const username = uniqueUsername(prefix);
  await registerAccount(page, username, password);
  await createCharacter(page, { name: characterName });
  await enterWorld(page, characterName);
  await page.getByRole("region", { name: "聊天" }).waitFor({ timeout });
  const character = [...harness.standin.store.characters.values()].find((entry) => entry.name === characterName);
  assert.ok(character, `no character ${characterName} in the stand-in`);
  return { page, username, characterName, characterId: character.id, pageErrors };
}

function push(player: InWorld, chat: PushedChat) {
  return pushChatFromOtherPlayer(harness.standin.rooms.realtime, player.characterId, chat);
}

const chatList = (page: Page) => page.getByTestId("chat-message-list");
const tab = (page: Page, name: string) => page.getByRole("group", { name: "聊天选项卡" }).getByRole("button", { name, exact: true });

function chatSendsOf(characterId: string) {
  return harness.standin.rooms.realtime.received.filter(
    (message) => message.characterId === characterId && message.type === "chat_send",
  );
}

async function waitFor(holds: () => boolean, what: string): Promise<void> {
  const deadline = Date.now() + timeout;
  while (!holds()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function shot(page: Page, name: string): Promise<void> {
  await page.getByTestId("world-hud").screenshot({ path: `${screenshotDir}/${name}.png` });
}

test("a world message shows under the global tab; hostile content shows literally and never runs", async () => {
  const player = await enterAsNewPlayer("hudchat", "聊天甲");
  const { page } = player;
  push(player, { channel: "world", content: "世界频道的第一句话" });
  await chatList(page).getByText("世界频道的第一句话").waitFor({ timeout });

  const hostile = "<img src=x onerror=\"window.hudPwned=1\">";
  push(player, { channel: "global", content: hostile, senderName: "<b>坏人</b>" });
  await chatList(page).getByText(hostile, { exact: true }).waitFor({ timeout });
  assert.equal(await chatList(page).locator("img, b").count(), 0);
  assert.equal(await page.evaluate(() => (window as unknown as { hudPwned?: number }).hudPwned), undefined);
  await shot(page, "hud-chat-open");
  await page.screenshot({ path: `${screenshotDir}/hud-world-page.png`, fullPage: true });

  await tab(page, "本地").click();
  assert.equal(await chatList(page).getByText("世界频道的第一句话").count(), 0);
  await tab(page, "全服").click();
  await chatList(page).getByText("世界频道的第一句话").waitFor({ timeout });
  assert.deepEqual(player.pageErrors, []);
  await page.close();
});

test("a whisper sends the trimmed target and draft; a draft of spaces sends nothing; Enter while composing waits", async () => {
  const player = await enterAsNewPlayer("hudwhisper", "聊天乙");
  const { page, characterId } = player;
  await page.getByRole("combobox", { name: "发送频道" }).selectOption("whisper");
  const target = page.getByPlaceholder("私聊目标角色名");
  const draft = page.getByRole("textbox", { name: "聊天消息" });
  await target.fill("  小茂  ");
  await draft.fill("  在吗？  ");
  await draft.press("Enter");
  await waitFor(() => chatSendsOf(characterId).length === 1, "the whisper");
  const [sent] = chatSendsOf(characterId);
  assert.deepEqual(sent?.payload, { channel: "whisper", content: "在吗？", targetCharacterName: "小茂" });
  assert.equal(sent?.issues, null);
  assert.equal(await draft.inputValue(), "");
  assert.equal(await target.inputValue(), "  小茂  ");

  await draft.fill("    ");
  await draft.press("Enter");
  await page.getByRole("button", { name: "发送" }).click();
  await draft.fill("收到");
  await draft.press("Enter");
  await waitFor(() => chatSendsOf(characterId).length === 2, "the next line");
  assert.deepEqual(chatSendsOf(characterId)[1]?.payload, { channel: "whisper", content: "收到", targetCharacterName: "小茂" });

  // Enter that confirms an input-method composition does not send; the next Enter does.
  const cdp = await page.context().newCDPSession(page);
  await draft.click();
  await cdp.send("Input.imeSetComposition", { text: "zhongwen", selectionStart: 8, selectionEnd: 8 });
  await page.keyboard.press("Enter");
  await cdp.send("Input.insertText", { text: "中文" });
  assert.equal(chatSendsOf(characterId).length, 2);
  await page.keyboard.press("Enter");
  await waitFor(() => chatSendsOf(characterId).length === 3, "the composed line");
  assert.deepEqual(chatSendsOf(characterId)[2]?.payload, { channel: "whisper", content: "中文", targetCharacterName: "小茂" });
  await page.close();
});

test("eight custom tabs persist across a reload, a ninth is refused, and later settings still save", async () => {
  const player = await enterAsNewPlayer("hudtabs", "聊天丙");
  const { page } = player;
  const add = page.getByRole("button", { name: "+ 选项卡" });
  for (let index = 1; index <= 8; index += 1) {
    await add.click();
    await page.getByPlaceholder("输入选项卡名称（1～16 字符）").fill(`分组${index}`);
    await page.getByRole("button", { name: "保存选项卡" }).click();
    await tab(page, `分组${index}`).waitFor({ timeout });
  }
  assert.equal(await add.isDisabled(), true);
  assert.equal(await add.getAttribute("title"), "自定义选项卡最多 8 个。");
  await page.getByRole("button", { name: "勿扰 OFF" }).click();
  await page.getByRole("button", { name: "勿扰 ON" }).waitFor({ timeout });

  await page.reload();
  await goToLobby(page);
  await signIn(page, player.username, password);
  await enterWorld(page, player.characterName);
  for (let index = 1; index <= 8; index += 1) await tab(page, `分组${index}`).waitFor({ timeout });
  await page.getByRole("button", { name: "勿扰 ON" }).waitFor({ timeout });
  assert.equal(await add.isDisabled(), true);

  // Deleting one frees a place again, and that change is stored too.
  await page.locator("[data-custom-tab]").filter({ hasText: "分组8" }).getByTitle("删除选项卡").click();
  assert.equal(await add.isDisabled(), false);
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("tessarel:settings:v1") ?? "{}"));
  assert.equal(stored.chat.customTabs.length, 7);
  assert.equal(stored.chat.dndEnabled, true);
  await page.close();
});

test("after 85 messages the newest is in view", async () => {
  const player = await enterAsNewPlayer("hudscroll", "聊天丁");
  const { page } = player;
  const line = (index: number) => chatList(page).getByText(`第 ${index} 条消息`, { exact: true });
  for (let index = 1; index <= 80; index += 1) push(player, { content: `第 ${index} 条消息` });
  await line(80).waitFor({ timeout });
  // From here on the feed stays at 80 items: each new message replaces the oldest.
  for (let index = 81; index <= 85; index += 1) {
    push(player, { content: `第 ${index} 条消息` });
    await line(index).waitFor({ timeout });
  }
  const newest = line(85);
  await page.waitForFunction(() => {
    const list = document.querySelector('[data-testid="chat-message-list"]');
    return list !== null && list.scrollHeight - list.scrollTop - list.clientHeight <= 2;
  }, undefined, { timeout });
  const [listBox, lineBox] = await Promise.all([chatList(page).boundingBox(), newest.boundingBox()]);
  assert.ok(listBox && lineBox);
  assert.ok(lineBox.y >= listBox.y && lineBox.y + lineBox.height <= listBox.y + listBox.height + 1, "the newest line is inside the list");
  assert.equal(await line(5).count(), 0);
  assert.equal(await line(6).count(), 1);
  await page.close();
});

test("the string-pack editor mounts the sample pack and refuses a bad one with its reason", async () => {
  const player = await enterAsNewPlayer("hudpack", "聊天戊");
  const { page } = player;
  await page.getByRole("button", { name: "字串包 (原版标准)" }).click();
  await page.getByRole("button", { name: "一键挂载极简搬砖包" }).click();
  await page.getByRole("button", { name: "字串包 (关都极简搬砖字串包 v1)" }).waitFor({ timeout });
  const text = page.getByRole("textbox", { name: "字串包 JSON" });
  await text.fill('{"packName": "", "locale": "zh-Hans", "overrides": {}}');
  await page.getByRole("button", { name: "校验并应用 JSON 字串包" }).click();
  const error = page.getByRole("region", { name: "字串包编辑器" }).getByRole("alert");
  assert.match((await error.textContent()) ?? "", /^校验错误：.+/);
  await shot(page, "hud-string-pack-editor");
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("tessarel:custom-string-pack:v1") ?? "null"));
  assert.equal(stored?.packName, "关都极简搬砖字串包 v1");
  await page.close();
});

test("the touch controls shown always, and compact on a phone held sideways", async () => {
  const player = await enterAsNewPlayer("hudtouch", "聊天己");
  const { page } = player;
  await page.getByRole("button", { name: "触屏按键: 自动" }).click();
  await page.getByRole("button", { name: "触屏按键: 常显" }).waitFor({ timeout });
  const up = page.getByRole("button", { name: "向上移动" });
  assert.equal((await up.boundingBox())?.width, 48);
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => document.querySelector('[aria-label="向上移动"]')?.getBoundingClientRect().width !== 48);
  assert.ok(Math.abs(((await up.boundingBox())?.width ?? 0) - 2.35 * 16) < 0.5);
  await page.screenshot({ path: `${screenshotDir}/hud-touch-compact.png` });
  await page.close();
});
