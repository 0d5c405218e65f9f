// The guild and social windows on the built page in headless Chromium against the
// stand-in, with two accounts in two browser contexts: founding, an invite
// accepted by the other player, role gating, a refused change, disbanding; friend
// requests both ways, a mutual request, a block without a reason and a whisper.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { rpg } from "../tests/ui/hub/hubFixtures";
import { errorEnvelope } from "./standin/refusal";
import { enterWorldAsNewAccount } from "./support/appFlows";
import { policyViolations } from "./support/policyViolations";
import { type SeparateUsersHarness, startSeparateUsersHarness } from "./support/probeHarness";
import { until } from "./support/worldMessages";

const shotDir = process.env.TESSAREL_SCREENSHOT_DIR ?? "/tmp/community-shots";
const timeout = 15_000;
let harness: SeparateUsersHarness;

before(async () => {
  mkdirSync(shotDir, { recursive: true });
  harness = await startSeparateUsersHarness();
});

after(async () => {
  await harness?.stop();
});

interface Player {
  readonly page: Page;
  readonly name: string;
  readonly characterId: string;
  readonly errors: Error[];
}

const realtime = () => harness.standin.rooms.realtime;
const control = () => harness.standin.control;

/** A new account in its own browser context whose character is in the world with 3000 gold. */
async function enterAsNewPlayer(name: string): Promise<Player> {
  const page = await harness.openAppForNewUser();
  const errors: Error[] = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.setViewportSize({ width: 1280, height: 900 });
  await enterWorldAsNewAccount(page, "community", { name });
  const character = harness.standin.store.characterByName(name);
  assert.ok(character, `no character ${name}`);
  await until(() => realtime().worldSeatOf(character.id), "the world seat");
  realtime().hub.setRpgState(character.id, rpg({ characterId: character.id, gold: 3000 }));
  await page.getByRole("button", { name: "背包 ₽3000" }).waitFor({ timeout });
  return { page, name, characterId: character.id, errors };
}

async function leave(player: Player): Promise<void> {
  assert.deepEqual(player.errors, []);
  assert.deepEqual(await policyViolations(player.page), []);
  await player.page.context().close();
}

const toolbarButton = (page: Page, name: string) =>
  page.getByRole("navigation", { name: "大世界工具栏" }).getByRole("button", { name, exact: true });
const guildWindow = (page: Page) => page.getByRole("dialog", { name: "公会（Team）" });
const socialWindow = (page: Page) => page.getByRole("dialog", { name: "好友与黑名单" });
const toast = (page: Page, text: string) => page.getByTestId("shell-toast").getByText(text, { exact: true });
const memberRow = (page: Page, name: string) => guildWindow(page).getByRole("listitem").filter({ hasText: name });
const friendRow = (page: Page, name: string) => socialWindow(page).getByRole("listitem").filter({ hasText: name });
const requestCount = (route: string) => control().requests({ route }).length;

/** Opens the players tab of the hub and the player menu of `name`; the caller closes both. */
async function openPlayerMenu(page: Page, name: string) {
  await toolbarButton(page, "同屏切磋 / 观战").click();
  const row = page.getByRole("dialog", { name: "RPG 中心" }).getByRole("listitem", { name });
  await row.getByRole("button", { name: "玩家菜单" }).click();
  const menu = page.getByRole("dialog", { name: `玩家菜单 · ${name}` });
  await menu.waitFor({ timeout });
  return menu;
}

async function closePlayerMenu(page: Page): Promise<void> {
  await page.keyboard.press("Escape");
  await page.getByRole("dialog", { name: /^玩家菜单/ }).waitFor({ state: "detached", timeout });
  await page.keyboard.press("Escape");
  await page.getByRole("dialog", { name: "RPG 中心" }).waitFor({ state: "detached", timeout });
}

async function shot(page: Page, name: string): Promise<void> {
  await page.screenshot({ path: join(shotDir, `${name}.png`) });
}

/** Waits a moment in which a request would have arrived, then checks that none did. */
async function noFurther(route: string, count: number, what: string): Promise<void> {
  await new Promise((resolve) => setTimeout(resolve, 400));
  assert.equal(requestCount(route), count, what);
}

test("a leader founds a guild, the other account accepts its invite, and role gating, a refused change and disbanding follow", async () => {
  const leader = await enterAsNewPlayer("会长小赤");
  const member = await enterAsNewPlayer("成员小绿");
  const { page } = leader;

  // Without a guild the players list may not invite.
  const before = await openPlayerMenu(page, member.name);
  assert.equal(await before.getByRole("button", { name: /邀请加入公会/ }).isDisabled(), true);
  await before.getByText("需会长/副会长").waitFor();
  await closePlayerMenu(page);

  // Without an overview (the read failed) the founding view shows the default fee.
  control().scriptNext("fetchGuildOverview", { status: 500, text: "boom" });
  await page.keyboard.press("KeyG");
  const window = guildWindow(page);
  await window.getByRole("heading", { name: "公会（Team · G）" }).waitFor({ timeout });
  await window.getByRole("alert").getByText("服务端请求失败 (HTTP 500)").waitFor({ timeout });
  await window.getByText("费用：15,000 金币（持有 3,000）").waitFor();
  await window.getByRole("button", { name: "刷新" }).click();
  await window.getByText("费用：1,000 金币（持有 3,000）").waitFor({ timeout });
  assert.equal(await window.getByRole("alert").count(), 0);
  await window.getByText("暂无待处理的公会邀请").waitFor();
  await window.getByPlaceholder("例如：真新镇冒险团").fill("  真新镇冒险团 ");
  const tag = window.getByPlaceholder("KNT");
  await tag.pressSequentially("knt");
  assert.equal(await tag.inputValue(), "KNT");
  await window.getByPlaceholder("欢迎加入，友好交流！").fill("欢迎加入，友好交流！");
  await shot(page, "guild-founding");
  await window.getByRole("button", { name: "支付 1,000 金币并创建公会" }).click();
  await toast(page, "已创建公会 [KNT] 真新镇冒险团（剩余金币 2000）").waitFor({ timeout });
  const created = control().lastRequest("createGuild");
  assert.equal(created.issues, null);
  assert.deepEqual(created.body, { name: "真新镇冒险团", tag: "KNT", motto: "欢迎加入，友好交流！" });
  await window.getByRole("heading", { name: "[KNT] 真新镇冒险团" }).waitFor({ timeout });
  await window.getByText("成员 1/50 · 你的职位：会长").waitFor();
  // The window hands each overview it reads to the shell: the players list now allows guild invitations.
  await page.keyboard.press("KeyG");
  await window.waitFor({ state: "detached", timeout });
  const after = await openPlayerMenu(page, member.name);
  assert.equal(await after.getByRole("button", { name: "邀请加入公会" }).isEnabled(), true);
  await closePlayerMenu(page);
  await toolbarButton(page, "公会").click();
  await window.getByText("成员 1/50 · 你的职位：会长").waitFor({ timeout });

  await window.getByRole("textbox", { name: "邀请角色名" }).fill(` ${member.name} `);
  await window.getByRole("button", { name: "邀请入会" }).click();
  await toast(page, `已向「${member.name}」发出公会邀请`).waitFor({ timeout });
  assert.deepEqual(control().lastRequest("inviteToGuild").body, { targetCharacterName: member.name });

  await toolbarButton(member.page, "公会").click();
  const memberWindow = guildWindow(member.page);
  await memberWindow.getByText("[KNT] 真新镇冒险团", { exact: true }).waitFor({ timeout });
  await memberWindow.getByText(`邀请人：${leader.name}`).waitFor();
  await memberWindow.getByRole("button", { name: "接受加入" }).click();
  await toast(member.page, "已加入公会「真新镇冒险团」").waitFor({ timeout });
  await memberWindow.getByText("成员 2/50 · 你的职位：成员").waitFor({ timeout });
  // A plain member sees the message read-only, no invite form and no member action.
  await memberWindow.getByText("欢迎加入，友好交流！").waitFor();
  assert.equal(await memberWindow.getByRole("textbox").count(), 0);
  for (const name of [leader.name, member.name]) {
    assert.equal(await memberRow(member.page, name).getByRole("button").count(), 0, `no action on ${name}'s row`);
  }
  await memberWindow.getByRole("button", { name: "退出公会" }).waitFor();

  await window.getByRole("button", { name: "刷新" }).click();
  await window.getByText("成员 2/50 · 你的职位：会长").waitFor({ timeout });
  assert.deepEqual(await memberRow(page, member.name).getByRole("button").allTextContents(), ["升为副会长", "转让会长", "踢出"]);
  assert.equal(await memberRow(page, leader.name).getByRole("button").count(), 0, "the leader's own row has no actions");
  await memberRow(page, member.name).getByText("真新镇 主角家 2F · 1线").waitFor();
  await shot(page, "guild-members");
  await page.setViewportSize({ width: 720, height: 600 });
  await shot(page, "guild-narrow");
  await page.setViewportSize({ width: 1280, height: 900 });

  // A refused change shows the server's message and reads nothing again.
  control().scriptNext("setGuildMemberRole", { status: 409, json: errorEnvelope("GUILD_ROLE_CONFLICT", "该成员的职位已被其他管理者修改") });
  const reads = requestCount("fetchGuildOverview");
  await memberRow(page, member.name).getByRole("button", { name: "升为副会长" }).click();
  await window.getByRole("alert").getByText("该成员的职位已被其他管理者修改").waitFor({ timeout });
  await toast(page, "该成员的职位已被其他管理者修改").waitFor();
  await noFurther("fetchGuildOverview", reads, "no refresh after a refused change");
  await shot(page, "guild-refused");

  // A draft of the message survives the read that follows another change, and is saved as typed.
  const motd = window.getByRole("textbox", { name: "公会公告" });
  await motd.fill("  今晚八点常磐森林集合  ");
  await memberRow(page, member.name).getByRole("button", { name: "升为副会长" }).click();
  await toast(page, `已将「${member.name}」设为副会长`).waitFor({ timeout });
  await memberRow(page, member.name).getByRole("button", { name: "降为成员" }).waitFor({ timeout });
  assert.equal(await motd.inputValue(), "  今晚八点常磐森林集合  ");
  await window.getByRole("button", { name: "保存公告" }).click();
  await toast(page, "公会公告（MOTD）已更新").waitFor({ timeout });
  assert.deepEqual(control().lastRequest("updateGuildMotd").body, { motto: "今晚八点常磐森林集合" });
  await page.waitForFunction(
    (text) => document.querySelector<HTMLInputElement>('[aria-label="公会公告"]')?.value === text,
    "今晚八点常磐森林集合",
    { timeout },
  );

  // The officer manages the message and invitations, may not act on the leader, and leaves.
  await memberWindow.getByRole("button", { name: "刷新" }).click();
  await memberWindow.getByText("成员 2/50 · 你的职位：副会长").waitFor({ timeout });
  assert.equal(await memberWindow.getByRole("textbox", { name: "公会公告" }).inputValue(), "今晚八点常磐森林集合");
  await memberWindow.getByRole("textbox", { name: "邀请角色名" }).waitFor();
  assert.equal(await memberRow(member.page, leader.name).getByRole("button").count(), 0);
  await shot(member.page, "guild-officer");
  await memberWindow.getByRole("button", { name: "退出公会" }).click();
  await toast(member.page, "你已退出当前公会").waitFor({ timeout });
  await memberWindow.getByRole("heading", { name: "公会（Team · G）" }).waitFor({ timeout });
  await window.getByRole("button", { name: "刷新" }).click();
  await window.getByText("成员 1/50 · 你的职位：会长").waitFor({ timeout });

  await window.getByRole("button", { name: "解散公会" }).click();
  await window.getByText("确认解散公会？此操作不可撤销。").waitFor();
  await window.getByRole("button", { name: "取消" }).click();
  await window.getByRole("button", { name: "解散公会" }).waitFor();
  await noFurther("disbandGuild", 0, "cancelling sends nothing");
  await window.getByRole("button", { name: "解散公会" }).click();
  await window.getByRole("button", { name: "确认解散" }).click();
  await toast(page, "公会已解散").waitFor({ timeout });
  assert.equal(requestCount("disbandGuild"), 1);
  await window.getByRole("heading", { name: "公会（Team · G）" }).waitFor({ timeout });

  // A click on the backdrop itself closes the window.
  await page.mouse.click(8, 450);
  await window.waitFor({ state: "detached", timeout });
  await leave(leader);
  await leave(member);
});

test("friend requests both ways, a mutual request, a block without a reason and a whisper to an online friend", async () => {
  const alice = await enterAsNewPlayer("好友小赤");
  const bob = await enterAsNewPlayer("好友小蓝");
  const { page } = alice;

  await page.keyboard.press("KeyV");
  const window = socialWindow(page);
  await window.getByText("暂无好友。可输入对方角色名或点击同屏玩家菜单添加好友。").waitFor({ timeout });
  await window.getByRole("textbox", { name: "好友角色名" }).fill(` ${bob.name} `);
  await window.getByRole("button", { name: "添加好友" }).click();
  await toast(page, `已向「${bob.name}」发送好友申请`).waitFor({ timeout });
  assert.deepEqual(control().lastRequest("sendFriendRequest").body, { targetCharacterName: bob.name });
  await window.getByRole("tab", { name: "好友申请" }).click();
  await friendRow(page, bob.name).getByText("等待对方同意").waitFor({ timeout });

  await toolbarButton(bob.page, "好友").click();
  const bobWindow = socialWindow(bob.page);
  await bobWindow.getByRole("tab", { name: /^好友申请\s*1$/ }).click();
  await bobWindow.getByText("收到的好友申请 (1)").waitFor({ timeout });
  await friendRow(bob.page, alice.name).getByText(/^申请时间：\d{4}-\d\d-\d\d \d\d:\d\d$/).waitFor();
  await shot(bob.page, "social-requests");
  await friendRow(bob.page, alice.name).getByRole("button", { name: "同意" }).click();
  await toast(bob.page, `已同意「${alice.name}」的好友申请`).waitFor({ timeout });
  await bobWindow.getByRole("tab", { name: "好友列表 (1)" }).click();
  await friendRow(bob.page, alice.name).getByText("真新镇 主角家 2F · 1线").waitFor({ timeout });

  await window.getByRole("button", { name: "刷新" }).click();
  await window.getByRole("tab", { name: "好友列表 (1)" }).click();
  await friendRow(page, bob.name).getByText("真新镇 主角家 2F · 1线").waitFor({ timeout });
  await window.getByText("好友 1/100").waitFor();
  await shot(page, "social-friends");
  // The shell keeps the overview the window read: the players list knows the friend.
  await window.getByRole("button", { name: "关闭好友与黑名单" }).click();
  await window.waitFor({ state: "detached", timeout });
  const menu = await openPlayerMenu(page, bob.name);
  await menu.getByRole("button", { name: "移除好友" }).waitFor();
  await closePlayerMenu(page);
  await toolbarButton(page, "好友").click();

  // A request to someone who already asked makes both friends at once.
  await friendRow(page, bob.name).getByRole("button", { name: "移除" }).click();
  await toast(page, `已将「${bob.name}」从好友列表移除`).waitFor({ timeout });
  await window.getByText("好友 0/100").waitFor({ timeout });
  await bobWindow.getByRole("textbox", { name: "好友角色名" }).fill(alice.name);
  await bobWindow.getByRole("button", { name: "添加好友" }).click();
  await toast(bob.page, `已向「${alice.name}」发送好友申请`).waitFor({ timeout });
  await window.getByRole("textbox", { name: "好友角色名" }).fill(bob.name);
  await window.getByRole("button", { name: "添加好友" }).click();
  await toast(page, `与「${bob.name}」互加好友成功`).waitFor({ timeout });
  await friendRow(page, bob.name).waitFor({ timeout });

  // A block without a reason sends an empty one, reads 未填写 and ends the friendship.
  await window.getByRole("tab", { name: /^黑名单/ }).click();
  await window.getByRole("textbox", { name: "拉黑角色名" }).fill(bob.name);
  await window.getByRole("button", { name: "加入黑名单" }).click();
  await toast(page, `已将「${bob.name}」加入黑名单`).waitFor({ timeout });
  assert.deepEqual(control().lastRequest("blockCharacter").body, { targetCharacterName: bob.name, reason: "" });
  await friendRow(page, bob.name).getByText(/^原因：未填写 · 日期：\d{4}-\d\d-\d\d$/).waitFor({ timeout });
  await window.getByRole("tab", { name: "黑名单 (1/100)" }).waitFor();
  await window.getByRole("tab", { name: "好友列表 (0)" }).waitFor();
  await shot(page, "social-blocks");
  await page.setViewportSize({ width: 720, height: 600 });
  await shot(page, "social-narrow");
  await page.setViewportSize({ width: 1280, height: 900 });
  await friendRow(page, bob.name).getByRole("button", { name: "解除拉黑" }).click();
  await toast(page, `已将「${bob.name}」移出黑名单`).waitFor({ timeout });
  await window.getByText("黑名单为空").waitFor({ timeout });

  // Friends again; the online friend's 私聊 closes the window and aims the chat at them.
  await window.getByRole("tab", { name: "好友列表 (0)" }).click();
  await window.getByRole("textbox", { name: "好友角色名" }).fill(bob.name);
  await window.getByRole("button", { name: "添加好友" }).click();
  await toast(page, `已向「${bob.name}」发送好友申请`).waitFor({ timeout });
  await bobWindow.getByRole("button", { name: "刷新" }).click();
  await bobWindow.getByRole("tab", { name: /^好友申请\s*1$/ }).click();
  await friendRow(bob.page, alice.name).getByRole("button", { name: "同意" }).click();
  await toast(bob.page, `已同意「${alice.name}」的好友申请`).waitFor({ timeout });
  await window.getByRole("button", { name: "刷新" }).click();
  const whisper = friendRow(page, bob.name).getByRole("button", { name: "私聊" });
  await whisper.waitFor({ timeout });
  assert.equal(await whisper.isEnabled(), true);
  await whisper.click();
  await window.waitFor({ state: "detached", timeout });
  assert.equal(await page.getByPlaceholder("私聊目标角色名").inputValue(), bob.name);
  assert.equal(await page.getByRole("combobox", { name: "发送频道" }).inputValue(), "whisper");

  // Once the friend has left the world, the row reads offline and 私聊 is disabled.
  await bob.page.keyboard.press("Escape");
  await bobWindow.waitFor({ state: "detached", timeout });
  await toolbarButton(bob.page, "存盘返回选角").click();
  await bob.page.getByTestId("account-lobby").waitFor({ timeout });
  await until(() => (realtime().worldSeatOf(bob.characterId) === undefined ? true : undefined), "the seat to be released");
  await toolbarButton(page, "好友").click();
  await friendRow(page, bob.name).getByText("离线", { exact: true }).waitFor({ timeout });
  assert.equal(await friendRow(page, bob.name).getByRole("button", { name: "私聊" }).isDisabled(), true);

  await leave(alice);
  await leave(bob);
});
