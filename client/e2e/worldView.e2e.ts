// The world view in headless Chromium against the stand-in: toolbar and footer,
// the connection badge, the on-screen pad, the starter dialog in the lab, hiding
// the interface, leaving the world, the fast-text Nurse Joy heal, the developer
// panel, the hotbar strip, and the Pokemon summary over the hub and the battle view.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { type CharacterSummary, type MapId, RpgState } from "../src/contract";
import { battleState, partyMember } from "./standin/battleFixtures";
import { createCharacter, enterWorld, goToLobby, registerAccount, uniqueUsername } from "./support/appFlows";
import { type ProbeHarness, startProbeHarness } from "./support/probeHarness";

const shotDir = "/tmp/tessarel-e2e-shots";
const timeout = 15_000;
let harness: ProbeHarness;

before(async () => {
  mkdirSync(shotDir, { recursive: true });
  harness = await startProbeHarness();
});

after(async () => {
  await harness?.stop();
});

function characterNamed(name: string): CharacterSummary {
  const character = [...harness.standin.store.characters.values()].find((entry) => entry.name === name);
  if (character === undefined) throw new Error(`no character ${name}`);
  return character;
}

interface Entered {
  readonly page: Page;
  readonly character: CharacterSummary;
  readonly errors: Error[];
}

/** A new account and character, placed on `mapId` when given, in the world. */
async function enterAsNewPlayer(prefix: string, place?: { mapId: MapId; x: number; y: number }): Promise<Entered> {
  const page = await harness.openApp();
  const errors: Error[] = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.setViewportSize({ width: 1280, height: 900 });
  await goToLobby(page);
  await registerAccount(page, uniqueUsername(prefix), "correct-horse-1");
  const name = `${prefix}${Math.floor(Math.random() * 1000)}`.slice(0, 12);
  await createCharacter(page, { name });
  const character = characterNamed(name);
  if (place) harness.standin.rooms.realtime.updateCharacter(character.id, { ...place, facing: "up" });
  await enterWorld(page, name);
  return { page, character, errors };
}

function toolbar(page: Page) {
  return page.getByRole("navigation", { name: "大世界工具栏" });
}

/** Waits for the overworld's canvas: keys pressed before the engine runs are not replayed. */
async function overworldReady(page: Page): Promise<void> {
  await page.getByTestId("world-view").locator("canvas").waitFor({ state: "attached", timeout });
  await new Promise((resolve) => setTimeout(resolve, 500));
}

function messagesOf(characterId: string, type: string) {
  return harness.standin.rooms.realtime.received.filter(
    (message) => message.characterId === characterId && message.type === type && message.issues === null,
  );
}

function movesOf(characterId: string, direction: string): number {
  return messagesOf(characterId, "move").filter((message) => (message.payload as { direction?: string }).direction === direction)
    .length;
}

async function eventually(holds: () => boolean, what: string, limitMs = timeout): Promise<void> {
  const deadline = Date.now() + limitMs;
  while (!holds()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

test("the world view shows its toolbar and footer and follows the connection", async () => {
  const { page, character, errors } = await enterAsNewPlayer("wv", { mapId: "MAP_PALLET_TOWN", x: 4, y: 4 });
  const bar = toolbar(page);
  await bar.getByText("真新镇 · 1线").waitFor({ timeout });
  await bar.getByRole("status").filter({ hasText: "在线" }).waitFor({ timeout });
  await bar.getByText("暂无宝可梦").waitFor();
  await bar.getByRole("button", { name: "随身队伍 0/6" }).waitFor();
  await bar.getByRole("button", { name: "背包 ₽3000" }).waitFor();
  const footer = page.getByTestId("world-footer");
  await footer.getByText(/^状态：.* · 活跃分线： 1线\(\d+\/60\) · 2线\(\d+\/60\) · 3线\(\d+\/60\)$/).waitFor({ timeout });
  await footer.getByText("当前预设：quillet 经典（默认） · ↑↓←→ 移动", { exact: false }).waitFor();
  await page.screenshot({ path: join(shotDir, "world-view.png"), fullPage: true });

  // A phone held sideways: the footer gives its room to the map, the toolbar stays.
  await page.setViewportSize({ width: 844, height: 390 });
  await footer.waitFor({ state: "hidden", timeout });
  assert.ok(await bar.isVisible());
  await page.screenshot({ path: join(shotDir, "world-view-landscape.png") });
  await page.setViewportSize({ width: 1280, height: 900 });
  await footer.waitFor({ timeout });

  harness.standin.rooms.realtime.dropConnection(character.id);
  await bar.getByRole("status").filter({ hasText: "断线重连中…" }).waitFor({ timeout });
  await bar.getByRole("status").filter({ hasText: "在线" }).waitFor({ timeout });
  assert.deepEqual(errors, []);
  await page.close();
});

test("F12 hides toolbar and footer, the restore button brings them back, and leaving shows the lobby", async () => {
  const { page, errors } = await enterAsNewPlayer("hide");
  await toolbar(page).waitFor({ timeout });
  await page.keyboard.press("F12");
  await toolbar(page).waitFor({ state: "detached", timeout });
  assert.equal(await page.getByTestId("world-footer").count(), 0);
  await page.getByRole("button", { name: "HUD 已隐藏（按 F12 或点击恢复）" }).click();
  await toolbar(page).waitFor({ timeout });
  await page.getByTestId("world-footer").waitFor();

  await toolbar(page).getByRole("button", { name: "存盘返回选角" }).click();
  await page.getByTestId("account-lobby").waitFor({ timeout });
  assert.equal(await page.getByTestId("world-view").count(), 0);
  assert.deepEqual(errors, []);
  await page.close();
});

test("the pad's → walks until it is released", async () => {
  const { page, character, errors } = await enterAsNewPlayer("pad", { mapId: "MAP_PALLET_TOWN", x: 4, y: 4 });
  const footer = page.getByTestId("world-footer");
  await overworldReady(page);
  const right = footer.getByRole("button", { name: "→", exact: true });
  const before = movesOf(character.id, "right");
  await right.scrollIntoViewIfNeeded();
  const box = await right.boundingBox();
  assert.ok(box);
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await eventually(() => movesOf(character.id, "right") >= before + 3, "three steps to the right");
  await page.mouse.up();
  await new Promise((resolve) => setTimeout(resolve, 300));
  const afterRelease = movesOf(character.id, "right");
  await new Promise((resolve) => setTimeout(resolve, 700));
  assert.equal(movesOf(character.id, "right"), afterRelease, "no step after the pad is released");

  assert.deepEqual(errors, []);
  await page.close();
});

test("in the lab the action key opens the starter dialog and a choice sends the claim", async () => {
  const { page, character, errors } = await enterAsNewPlayer("lab", {
    mapId: "MAP_PALLET_TOWN_PROFESSOR_OAKS_LAB",
    x: 6,
    y: 6,
  });
  await toolbar(page).getByText("大木研究所 · 1线").waitFor({ timeout });
  await overworldReady(page);
  const title = "大木博士：选择你的第一只关都搭档宝可梦（唯一幂等事务保护）";
  await page.keyboard.press("z");
  const dialog = page.getByRole("dialog", { name: title });
  await dialog.waitFor({ timeout });
  await page.screenshot({ path: join(shotDir, "starter-dialog.png") });
  await dialog.getByRole("button", { name: "#007 杰尼龟（水）" }).click();
  await dialog.waitFor({ state: "detached", timeout });
  await eventually(
    () =>
      harness.standin.rooms.realtime.received.some(
        (message) =>
          message.characterId === character.id &&
          message.type === "claim_starter" &&
          message.issues === null &&
          (message.payload as { starterSpeciesId?: number }).starterSpeciesId === 7,
      ),
    "the claim of #007",
  );
  assert.deepEqual(errors, []);
  await page.close();
});

test("with fast text Nurse Joy's heal is sent at once and its toast waits for the server's confirmation", async () => {
  const { page, character, errors } = await enterAsNewPlayer("joy", {
    mapId: "MAP_VIRIDIAN_CITY_POKEMON_CENTER_1F",
    x: 7,
    y: 4,
  });
  await toolbar(page).getByRole("button", { name: "乔伊 / PC箱" }).waitFor({ timeout });
  await page.getByRole("button", { name: "极速文本/跳乔伊台词 OFF" }).click();
  await page.getByRole("button", { name: "极速文本/跳乔伊台词 ON" }).waitFor();
  await overworldReady(page);
  const realtime = harness.standin.rooms.realtime;
  const heals = () =>
    realtime.received.filter((message) => message.characterId === character.id && message.type === "nurse_joy_heal");
  await page.keyboard.press("z");
  await eventually(() => heals().length === 1, "the heal");
  assert.equal(heals()[0]?.issues, null);
  const healedToast = page.getByText("你的宝可梦已全部恢复健康！");
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(await healedToast.count(), 0, "no success before the server heals");
  realtime.sendToCharacter(character.id, "nurse_joy_healed", { healedCount: 1 });
  await healedToast.waitFor({ timeout });
  assert.equal(
    realtime.received.filter((message) => message.characterId === character.id && message.type === "interact_npc").length,
    0,
  );
  assert.deepEqual(errors, []);
  await page.close();
});

test("with developer tools the panel sets the lead and the simulated drop reconnects", async () => {
  harness.standin.store.world.devToolsEnabled = true;
  try {
    const { page, character, errors } = await enterAsNewPlayer("dev");
    const bar = toolbar(page);
    await bar.getByRole("button", { name: "DEV" }).click();
    const panel = page.getByRole("region", { name: "DEV" });
    await panel.getByRole("button", { name: "#495 藤藤蛇 (Gen 5 优雅降级)" }).click();
    await panel.getByRole("spinbutton", { name: "自定义 #" }).fill("700");
    await panel.getByRole("button", { name: "应用" }).click();
    const sent = () =>
      messagesOf(character.id, "dev_set_lead").map((message) => message.payload);
    await eventually(() => sent().length === 2, "two lead changes");
    assert.deepEqual(sent(), [
      { speciesId: 495, isShiny: false },
      { speciesId: 649, isShiny: false },
    ]);
    await bar.getByRole("button", { name: "模拟断线" }).click();
    await bar.getByRole("status").filter({ hasText: "断线重连中…" }).waitFor({ timeout });
    await bar.getByRole("status").filter({ hasText: "在线" }).waitFor({ timeout });
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    harness.standin.store.world.devToolsEnabled = false;
  }
});

test("a hotbar slot is used with a click and released from its menu", async () => {
  const { page, character, errors } = await enterAsNewPlayer("bar");
  await page.getByTestId("world-footer").getByText(/活跃分线： 1线/).waitFor({ timeout });
  const state = rpgStateWithMember(character, 3, 3);
  harness.standin.rooms.realtime.sendToCharacter(character.id, "rpg_state", {
    ...state,
    bag: [{ itemId: 17, quantity: 3, category: "medicine", sellUnitPrice: 150, destroyable: true, tradeable: true }],
    hotbarSlots: [{ slotKind: "general", slotIndex: 2, itemId: 17, quantity: 3, category: "medicine", itemInstanceId: null }],
  });
  const strip = page.getByTestId("overworld-hotbar-strip");
  const slot = strip.getByTitle("快捷键#2 [2]：伤药 ×3（左键使用，右键/长按取下）");
  await slot.click();
  await eventually(() => messagesOf(character.id, "hotbar_trigger").length === 1, "the trigger");
  assert.deepEqual(messagesOf(character.id, "hotbar_trigger")[0]?.payload, { slotKind: "general", slotIndex: 2 });
  await slot.click({ button: "right" });
  await strip.getByRole("menuitem", { name: "取下伤药" }).click();
  await eventually(() => messagesOf(character.id, "hotbar_unregister").length === 1, "the release");
  assert.deepEqual(messagesOf(character.id, "hotbar_unregister")[0]?.payload, { slotKind: "general", slotIndex: 2 });
  assert.equal(await strip.getByRole("menu").count(), 0);
  assert.deepEqual(errors, []);
  await page.close();
});

/** The character's RPG state with one party member, a Squirtle at `currentHp` of `maxHp`. */
function rpgStateWithMember(character: CharacterSummary, currentHp: number, maxHp: number): RpgState {
  return RpgState.parse({
    characterId: character.id,
    gold: 3000,
    repelStepsRemaining: 0,
    respawnMapId: "MAP_PALLET_TOWN",
    shinyCounter: character.shinyCounter,
    badges: [],
    defeatedTrainers: [],
    hasStarter: true,
    party: [
      {
        id: "3c4d5e6f-7a8b-4c9d-8e0f-1a2b3c4d5e6f",
        speciesId: 7,
        nickname: null,
        level: 5,
        exp: 125,
        nextLevelExp: 179,
        nature: "bold",
        abilityId: 67,
        gender: "male",
        isShiny: false,
        pokeballItemId: 4,
        currentHp,
        maxHp,
        statusCondition: null,
        stats: { hp: maxHp, atk: 9, def: 8, spa: 11, spd: 10, spe: 12 },
        ivs: { hp: 31, atk: 10, def: 20, spa: 15, spd: 25, spe: 5 },
        evs: { hp: 0, atk: 0, def: 0, spa: 0, spd: 0, spe: 0 },
        moves: [{ moveId: 33, currentPp: 35, maxPp: 35 }],
        pendingLearnMoves: [],
        locationType: "party",
        partySlot: 1,
        boxIndex: null,
        boxSlot: null,
      },
    ],
    bag: [],
    hotbarSlots: [],
    currentMartItems: [],
  });
}

test("a party member at 1/3 HP shows 1 / 3 (33%) in its summary over the hub, and Escape closes only the summary", async () => {
  const { page, character, errors } = await enterAsNewPlayer("hub");
  await page.getByTestId("world-footer").getByText(/活跃分线： 1线/).waitFor({ timeout });
  harness.standin.rooms.realtime.sendToCharacter(character.id, "rpg_state", rpgStateWithMember(character, 1, 3));
  await toolbar(page).getByRole("button", { name: "随身队伍 1/6" }).click();
  const hub = page.getByRole("dialog", { name: "RPG 中心" });
  await hub.getByRole("listitem", { name: "杰尼龟" }).click({ button: "right", modifiers: ["Control"] });
  const summary = page.getByRole("dialog", { name: "#007 杰尼龟 ♂" });
  await summary.getByText("1 / 3 (33%)").waitFor({ timeout });
  await summary.getByText("Lv.5 · 性格 bold · 特性 激流 · 初训家 本人").waitFor();
  await page.screenshot({ path: join(shotDir, "summary-over-hub.png") });
  await summary.getByRole("tab", { name: "进化树与百科" }).click();
  await summary.getByText(/^种族值总和 BST \d+ · 蛋组：/).waitFor({ timeout });
  assert.ok(harness.standin.control.requests({ route: "fetchSpeciesDetail" }).some((entry) => entry.url.endsWith("/7")));

  await page.keyboard.press("Escape");
  await summary.waitFor({ state: "detached", timeout });
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.ok(await hub.isVisible(), "the hub stays open under the summary");
  await page.keyboard.press("Escape");
  await hub.waitFor({ state: "hidden", timeout });
  assert.deepEqual(errors, []);
  await page.close();
});

test("a scripted own member at 1/3 HP shows 1 / 3 (33%) in the summary over the battle view, and Escape closes only the summary", async () => {
  const { page, character, errors } = await enterAsNewPlayer("sum");
  await harness.standin.rooms.realtime.startBattle(character.id, {
    initial: battleState({
      p1Name: character.name,
      p1TotalCount: 1,
      p1RemainingCount: 1,
      ownParty: [partyMember(1, { active: true, currentHp: 1, maxHp: 3, hpPercent: 33 })],
    }),
  });
  const battleLog = page.getByRole("log", { name: "战斗记录" });
  await battleLog.waitFor({ timeout });
  await page.getByRole("toolbar", { name: "战斗行动" }).getByRole("button", { name: "资料" }).click();
  const summary = page.getByRole("dialog", { name: "#025 皮卡丘 ♂" });
  await summary.waitFor({ timeout });
  await summary.getByText("1 / 3 (33%)").waitFor();
  await summary.getByText("Lv.12 · 战斗中己方资料预览").waitFor();
  await page.screenshot({ path: join(shotDir, "summary.png") });

  await page.keyboard.press("Escape");
  await summary.waitFor({ state: "detached", timeout });
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.ok(await battleLog.isVisible(), "the battle view stays open under the summary");
  assert.deepEqual(errors, []);
  await page.close();
});
