// The RPG hub on the built page in headless Chromium against the stand-in: party,
// bag, mart, the Pokemon Center's PC and the players tab with a pushed invite.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import type { MapId } from "../src/contract";
import { bag, boxMon, mon, pc, player, rpg } from "../tests/ui/hub/hubFixtures";
import { seatBot, updateBot } from "./standin";
import { createCharacter, enterWorld, goToLobby, registerAccount, uniqueUsername } from "./support/appFlows";
import { type ProbeHarness, startProbeHarness } from "./support/probeHarness";
import { sentToWorld, until } from "./support/worldMessages";

const screenshotDir = process.env.TESSAREL_SCREENSHOT_DIR ?? "/tmp/tessarel-shots";
const timeout = 10_000;
const centerMap: MapId = "MAP_VIRIDIAN_CITY_POKEMON_CENTER_1F";
const martMap: MapId = "MAP_VIRIDIAN_CITY_MART";

let harness: ProbeHarness;

before(async () => {
  mkdirSync(screenshotDir, { recursive: true });
  harness = await startProbeHarness();
});

after(async () => {
  await harness?.stop();
});

const realtime = () => harness.standin.rooms.realtime;

function sent(characterId: string, type: string): unknown[] {
  return sentToWorld(realtime(), characterId, type);
}

async function sentOnce(characterId: string, type: string): Promise<unknown> {
  await until(() => (sent(characterId, type).length > 0 ? true : undefined), type);
  // A second copy would arrive right behind the first.
  await new Promise((resolve) => setTimeout(resolve, 150));
  const payloads = sent(characterId, type);
  assert.equal(payloads.length, 1, `${type} sent ${payloads.length} times`);
  return payloads[0];
}

interface Player {
  readonly page: Page;
  readonly characterId: string;
}

/** A new account whose character enters the world on the map, with the RPG state pushed. */
async function enterWith(name: string, mapId: MapId, state: ReturnType<typeof rpg>): Promise<Player> {
  const page = await harness.openApp();
  await page.setViewportSize({ width: 1280, height: 860 });
  const errors: Error[] = [];
  page.on("pageerror", (error) => errors.push(error));
  await goToLobby(page);
  await registerAccount(page, uniqueUsername("hub"), "correct-horse-9");
  await createCharacter(page, { name });
  const character = [...harness.standin.store.characters.values()].find((entry) => entry.name === name);
  assert.ok(character, `no character ${name}`);
  realtime().updateCharacter(character.id, { mapId, x: 3, y: 3 });
  await enterWorld(page, name);
  await until(() => realtime().worldSeatOf(character.id), "the world seat");
  realtime().hub.setRpgState(character.id, { ...state, characterId: character.id });
  await page.getByRole("button", { name: /^随身队伍 \d\/6$/ }).waitFor({ timeout });
  assert.deepEqual(errors, []);
  return { page, characterId: character.id };
}

async function shot(page: Page, name: string): Promise<void> {
  await page.screenshot({ path: `${screenshotDir}/${name}.png` });
}

const hubWindow = (page: Page) => page.getByRole("dialog", { name: "RPG 中心" });
const partyNames = (page: Page) =>
  hubWindow(page).getByRole("list", { name: "随身队伍" }).getByRole("listitem").evaluateAll((items) =>
    items.map((item) => item.getAttribute("aria-label")),
  );

test("party: one reorder per click until the new state, release guarded, Escape layer by layer", async () => {
  const party = [mon(1), mon(2, { speciesId: 1 }), mon(3, { speciesId: 7, currentHp: 0 })];
  const { page, characterId } = await enterWith("队伍测试", "MAP_PALLET_TOWN", rpg({ party, gold: 2500 }));
  await page.getByRole("button", { name: "随身队伍 3/6" }).click();
  const window = hubWindow(page);
  await window.getByText("₽ 2500").waitFor({ timeout });
  await shot(page, "hub-party");

  realtime().hub.answerDelayMs = 700;
  const down = window.getByRole("listitem", { name: "小火龙" }).getByRole("button", { name: "↓ 下移" });
  await down.click();
  await down.click({ force: true });
  assert.deepEqual(await partyNames(page), ["小火龙", "妙蛙种子", "杰尼龟"]);
  assert.deepEqual(await sentOnce(characterId, "party_reorder"), { firstPokemonId: mon(1).id, secondPokemonId: mon(2).id });
  await page.waitForFunction(() => document.querySelector('[aria-label="随身队伍"] li')?.getAttribute("aria-label") === "妙蛙种子", null, { timeout });
  assert.deepEqual(await partyNames(page), ["妙蛙种子", "小火龙", "杰尼龟"]);
  realtime().hub.answerDelayMs = 0;

  await window.getByRole("listitem", { name: "小火龙" }).click({ button: "right", modifiers: ["Control"] });
  const summary = page.getByRole("dialog", { name: /^#004 小火龙/ });
  await summary.waitFor({ timeout });
  await shot(page, "hub-summary");
  await page.keyboard.press("Escape");
  await summary.waitFor({ state: "detached", timeout });
  assert.equal(await window.isVisible(), true);

  // With the third member fainted, 小火龙 is the last one able to fight.
  await window.getByRole("listitem", { name: "妙蛙种子" }).click({ button: "right" });
  await page.getByRole("dialog", { name: "宝可梦格子菜单 · 妙蛙种子 (Lv.10)" }).waitFor({ timeout });
  await page.keyboard.press("Escape");
  await page.getByRole("dialog", { name: /^宝可梦格子菜单/ }).waitFor({ state: "detached", timeout });
  assert.equal(await window.isVisible(), true);

  realtime().hub.setRpgState(characterId, rpg({ characterId, party: [mon(1), mon(3, { speciesId: 7, currentHp: 0 })] }));
  await window.getByRole("listitem", { name: "杰尼龟" }).waitFor({ timeout });
  await window.getByRole("listitem", { name: "小火龙" }).getByRole("button", { name: "操作菜单" }).click();
  const menu = page.getByRole("dialog", { name: "宝可梦格子菜单 · 小火龙 (Lv.10)" });
  assert.equal(await menu.getByRole("button", { name: "放生（Shift+Ctrl+左键）" }).isDisabled(), true);
  await page.keyboard.press("Escape");
  await menu.waitFor({ state: "detached", timeout });
  await window.getByRole("listitem", { name: "小火龙" }).click({ modifiers: ["Shift", "Control"] });
  const confirm = page.getByRole("dialog", { name: "确认放生宝可梦？" });
  await confirm.getByText("无法放生唯一剩余的可战斗宝可梦（服务端同样会硬拦截）。").waitFor({ timeout });
  assert.equal(await confirm.getByRole("button", { name: "确认放生" }).isDisabled(), true);
  await shot(page, "hub-release-refused");
  await page.keyboard.press("Escape");
  await confirm.waitFor({ state: "detached", timeout });
  assert.equal(await window.isVisible(), true);
  await page.keyboard.press("Escape");
  await window.waitFor({ state: "detached", timeout });
  assert.deepEqual(sent(characterId, "party_release"), []);
  await page.close();
});

test("bag: a Repel is used at once, a Potion asks for its target, destroying 999 of 5 destroys 5", async () => {
  const state = rpg({
    bag: [bag(79, 3), bag(17, 5, { category: "medicine", sellUnitPrice: 150 }), bag(4, 5, { category: "items", sellUnitPrice: 100 })],
    repelStepsRemaining: 12,
  });
  const { page, characterId } = await enterWith("背包测试", "MAP_PALLET_TOWN", state);
  await page.getByRole("button", { name: /^背包 ₽/ }).click();
  const window = hubWindow(page);
  await window.getByRole("listitem", { name: "除虫喷雾" }).waitFor({ timeout });
  await shot(page, "hub-bag");

  await window.getByRole("listitem", { name: "除虫喷雾" }).getByRole("button", { name: "使用" }).click();
  assert.deepEqual(await sentOnce(characterId, "bag_use_item"), { itemId: 79 });

  await window.getByRole("tab", { name: "药品" }).click();
  await window.getByRole("listitem", { name: "伤药" }).getByRole("button", { name: "使用" }).click();
  await window.getByText("选择使用「伤药」的随身宝可梦：").waitFor({ timeout });
  await shot(page, "hub-bag-use-picker");
  await window.getByRole("button", { name: /^妙蛙种子/ }).click();
  await until(() => (sent(characterId, "bag_use_item").length === 2 ? true : undefined), "the potion");
  assert.deepEqual(sent(characterId, "bag_use_item")[1], { itemId: 17, targetPokemonId: mon(2).id });

  await window.getByRole("listitem", { name: "伤药" }).click({ button: "right" });
  await page.getByRole("dialog", { name: "伤药 ×5" }).waitFor({ timeout });
  await shot(page, "hub-bag-menu");
  const itemMenu = page.getByRole("dialog", { name: "伤药 ×5" });
  await itemMenu.getByRole("button", { name: "销毁道具" }).click();
  const destroy = page.getByRole("dialog", { name: "选择销毁数量" });
  // Escape typed into the quantity field closes the dialog only.
  await destroy.getByRole("spinbutton").press("Escape");
  await destroy.waitFor({ state: "detached", timeout });
  assert.equal(await itemMenu.isVisible(), true);
  await itemMenu.getByRole("button", { name: "销毁道具" }).click();
  await destroy.getByRole("spinbutton").fill("999");
  await destroy.getByRole("spinbutton").blur();
  assert.equal(await destroy.getByRole("spinbutton").inputValue(), "5");
  await destroy.getByRole("button", { name: "下一步确认" }).click();
  await page.getByRole("dialog", { name: "二次确认销毁道具" }).getByText("确定永久销毁 伤药 ×5？若归零将同时清空绑定的快捷键槽。").waitFor({ timeout });
  await shot(page, "hub-bag-destroy");
  await page.getByRole("button", { name: "永久销毁" }).click();
  assert.deepEqual(await sentOnce(characterId, "bag_destroy"), { itemId: 17, quantity: 5 });
  await window.getByText("该分类口袋暂无道具（右键或点击「操作」可注册热键 / 销毁）。").waitFor({ timeout });
  await page.close();
});

test("mart: buying ×5 sends one purchase and the bag follows the new state", async () => {
  const state = rpg({
    currentMartItems: [
      { itemId: 4, identifier: "poke-ball", unitPriceGold: 200 },
      { itemId: 17, identifier: "potion", unitPriceGold: 300 },
    ],
    bag: [bag(4, 2, { sellUnitPrice: 100 }), bag(343, 1, { sellUnitPrice: 0 })],
  });
  const { page, characterId } = await enterWith("商店测试", martMap, state);
  await page.getByRole("button", { name: "友好商店", exact: true }).click();
  const window = hubWindow(page);
  const shelf = window.getByRole("region", { name: "商店货架（买入）" });
  await shelf.getByRole("listitem", { name: "精灵球" }).getByRole("button", { name: "买 ×5" }).click();
  assert.deepEqual(await sentOnce(characterId, "mart_buy"), { itemId: 4, quantity: 5 });
  const sell = window.getByRole("region", { name: "背包回收（原价 50% 折算，重要物品/学习器禁售）" });
  await sell.getByText("精灵球 ×7").waitFor({ timeout });
  await sell.getByRole("listitem", { name: "招式学习器３９" }).getByText("不可出售").waitFor({ timeout });
  await shot(page, "hub-mart");
  await page.setViewportSize({ width: 390, height: 800 });
  await shot(page, "hub-mart-narrow");
  await page.close();
});

test("Pokemon Center: the PC opens, renames, follows a pushed state of 12 boxes and sends both sorts", async () => {
  const { page, characterId } = await enterWith("电脑测试", centerMap, rpg());
  realtime().hub.setPcState(characterId, pc({ pokemon: [boxMon(21, 0, 0, { speciesId: 25, level: 8 }), boxMon(22, 0, 1, { speciesId: 16 })] }));
  await page.getByRole("button", { name: "乔伊 / PC箱", exact: true }).click();
  const window = hubWindow(page);
  await window.getByRole("button", { name: "刷新箱子" }).click();
  await window.getByRole("listitem", { name: "皮卡丘" }).waitFor({ timeout });
  const boxSelect = window.getByRole("combobox", { name: "选择存储箱" });
  const optionCount = () => boxSelect.locator("option").count();
  assert.equal(await optionCount(), 8);

  await window.getByRole("textbox", { name: "自定义箱名" }).fill("  水系之家 ");
  await window.getByRole("button", { name: "保存箱名" }).click();
  assert.deepEqual(await sentOnce(characterId, "pc_rename_box"), { boxIndex: 0, name: "水系之家" });
  await boxSelect.locator("option", { hasText: "箱 #1 · 水系之家" }).waitFor({ state: "attached", timeout });

  const current = realtime().hub.setPcState(characterId, pc({ unlockedBoxes: 12, boxNames: { "0": "水系之家" }, pokemon: [boxMon(21, 0, 0, { speciesId: 25, level: 8 }), boxMon(22, 0, 1, { speciesId: 16 })] }), true);
  assert.equal(current.unlockedBoxes, 12);
  await page.waitForFunction(() => document.querySelectorAll('select[aria-label="选择存储箱"] option').length === 12, null, { timeout });
  assert.equal(await window.getByRole("combobox", { name: "批量移动目标箱" }).locator("option").count(), 12);
  assert.equal(await boxSelect.locator("option").first().textContent(), "箱 #1 · 水系之家");
  assert.equal(await window.getByRole("heading", { name: /^箱 #1「水系之家」 中的宝可梦/ }).count(), 1);
  await shot(page, "hub-pc");

  await window.getByRole("button", { name: "持久化排当前箱" }).click();
  await window.getByRole("combobox", { name: "视图/排序依据" }).selectOption("dex");
  await window.getByRole("button", { name: "持久化全箱重排" }).click();
  await until(() => (sent(characterId, "pc_sort_boxes").length === 2 ? true : undefined), "both sorts");
  assert.deepEqual(sent(characterId, "pc_sort_boxes"), [
    { scope: "single_box", criterion: "level", boxIndex: 0 },
    { scope: "all_boxes", criterion: "species_id" },
  ]);

  const boxList = window.getByRole("list", { name: "存储箱宝可梦" });
  await boxList.getByRole("checkbox", { name: "多选 波波" }).check();
  await boxList.getByRole("listitem", { name: "皮卡丘" }).click({ modifiers: ["Shift"] });
  await window.getByText("已多选 2 只").waitFor({ timeout });
  await window.getByRole("button", { name: "批量跨箱移动" }).click();
  assert.deepEqual(await sentOnce(characterId, "pc_batch_move"), { pokemonIds: [boxMon(22, 0, 0).id, boxMon(21, 0, 0).id], targetBoxIndex: 1 });
  await window.getByText("当前存储箱为空（点击右上角“刷新箱子”可同步数据）。").waitFor({ timeout });
  await boxSelect.selectOption("1");
  await boxList.getByRole("listitem", { name: "皮卡丘" }).click({ modifiers: ["Control"] });
  assert.deepEqual(await sentOnce(characterId, "pc_transfer"), { operation: "withdraw_to_party", pokemonId: boxMon(21, 0, 0).id });
  await window.getByRole("list", { name: "随身队伍（Ctrl+左键快捷存入）" }).getByRole("listitem", { name: "皮卡丘" }).waitFor({ timeout });
  await shot(page, "hub-pc-after-moves");
  await page.close();
});

test("players: another seated player in a battle can be watched; a pushed invite shows with the hub closed and 婉拒 declines", async () => {
  const { page, characterId } = await enterWith("同屏测试", "MAP_PALLET_TOWN", rpg());
  const rival = "44444444-4444-4444-8444-000000000001";
  const { sessionId: _, ...bot } = player(9, { characterId: rival, name: "小茂", x: 5, y: 6, leadSpeciesId: 25 });
  seatBot(realtime(), characterId, "bot-1", bot);
  await page.getByRole("button", { name: "同屏切磋 / 观战", exact: true }).click();
  const window = hubWindow(page);
  const row = window.getByRole("listitem", { name: "小茂" });
  await row.getByText("坐标 (5, 6) · 跟随 #25 皮卡丘").waitFor({ timeout });
  await window.getByRole("button", { name: "当前真实等级" }).click();
  await row.getByRole("button", { name: "切磋" }).click();
  assert.deepEqual(await sentOnce(characterId, "pvp_challenge_send"), { targetCharacterId: rival, levelMode: "unscaled" });

  updateBot(realtime(), characterId, "bot-1", { battleMode: "pvp", battleRoomId: "battle-77" });
  await row.getByText("PvP 切磋中").waitFor({ timeout });
  await shot(page, "hub-players");
  await row.getByRole("button", { name: "观战" }).click();
  assert.deepEqual(await sentOnce(characterId, "spectate_battle"), { targetCharacterId: rival });
  await window.waitFor({ state: "detached", timeout });

  realtime().sendToCharacter(characterId, "pvp_challenge_invite", {
    challengeId: "challenge-0042",
    challengerCharacterId: rival,
    targetCharacterId: characterId,
    challengerName: "小茂",
    targetName: "同屏测试",
    levelMode: "flat_50",
    expiresAtMs: Date.now() + 60_000,
  });
  const card = page.getByRole("alertdialog", { name: "收到同屏 1v1 切磋挑战！" });
  await card.getByText("玩家 小茂 邀请你进行实时对战（赛制：平级 Lv.50 标准赛，无损沙盒模式）。").waitFor({ timeout });
  await shot(page, "hub-invite");
  await card.getByRole("button", { name: "婉拒" }).click();
  assert.deepEqual(await sentOnce(characterId, "pvp_challenge_respond"), { challengeId: "challenge-0042", accept: false });
  await card.waitFor({ state: "detached", timeout });
  await page.close();
});
