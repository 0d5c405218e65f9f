// The world view in headless Chromium against the stand-in: toolbar and footer,
// the connection badge, hiding the interface, leaving the world, and the Pokemon
// summary over the battle view.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import type { CharacterSummary, MapId } from "../src/contract";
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

test("a scripted own member at 1/3 HP shows 1 / 3 (33%) in the summary, and Escape closes only the summary", async () => {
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
