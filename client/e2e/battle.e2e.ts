// The battle view on the built page in headless Chromium against scripted battles of
// the stand-in: moves, a forced switch, forfeit, the countdown, a capture, leaving,
// and the second player's side.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import type { BattleState } from "../src/contract";
import { activeSummary, battleState, partyMember, sampleParty, settlement } from "./standin/battleFixtures";
import { battleActionsOf, type ScriptedBattleOptions } from "./standin/battleScript";
import { createCharacter, enterWorld, goToLobby, registerAccount, uniqueUsername } from "./support/appFlows";
import { type ProbeHarness, startProbeHarness } from "./support/probeHarness";

const screenshotDir = process.env.TESSAREL_SCREENSHOT_DIR ?? "/tmp/tessarel-shots";
const timeout = 10_000;

let harness: ProbeHarness;
let page: Page;
let characterId = "";
const pageErrors: Error[] = [];

before(async () => {
  mkdirSync(screenshotDir, { recursive: true });
  harness = await startProbeHarness();
  page = await harness.openApp();
  page.on("pageerror", (error) => pageErrors.push(error));
  await page.setViewportSize({ width: 1280, height: 860 });
  await goToLobby(page);
  await registerAccount(page, uniqueUsername("battle"), "correct-horse-9");
  await createCharacter(page, { name: "小赤" });
  await enterWorld(page, "小赤");
  const character = [...harness.standin.store.characters.values()].find((entry) => entry.name === "小赤");
  assert.ok(character, "the stand-in holds the new character");
  characterId = character.id;
});

after(async () => {
  await harness?.stop();
});

function realtime() {
  return harness.standin.rooms.realtime;
}

function battleView(name: string | RegExp = /野生草丛遭遇|关都训练家对战|1v1 玩家实时切磋/) {
  return page.getByRole("dialog", { name });
}

async function startBattle(script: ScriptedBattleOptions): Promise<string> {
  const battleRoomId = await realtime().startBattle(characterId, script);
  await battleView().waitFor({ timeout });
  return battleRoomId;
}

/** Ends an unfinished battle the way a closing room does; the view goes away. */
async function closeBattle(battleRoomId: string): Promise<void> {
  await realtime().closeBattle(battleRoomId);
  await battleView().waitFor({ state: "detached", timeout });
}

async function waitForActions(count: number): Promise<unknown[]> {
  const deadline = Date.now() + timeout;
  for (;;) {
    const actions = battleActionsOf(realtime().received, characterId);
    if (actions.length >= count) return actions;
    if (Date.now() > deadline) throw new Error(`expected ${count} battle actions, got ${JSON.stringify(actions)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function shot(name: string): Promise<void> {
  await page.screenshot({ path: `${screenshotDir}/${name}.png` });
}

function expectValidMessages(): void {
  assert.deepEqual(
    realtime().received.filter((message) => message.issues !== null),
    [],
  );
}

test("a wild battle: a move, a forced switch, a capture into the box and back to the world", async () => {
  const before = battleActionsOf(realtime().received, characterId).length;
  const switchState: BattleState = battleState({
    turn: 2,
    requestState: "switch",
    p1Active: activeSummary({ speciesId: 25, displayName: "皮卡丘", fainted: true, hpPercent: 0 }),
    p2Active: activeSummary({ hpPercent: 45 }),
    ownParty: sampleParty().map((member) => (member.active ? { ...member, fainted: true, currentHp: 0, hpPercent: 0 } : member)),
    eventsLog: ["野生的波波出现了！", "去吧，皮卡丘！", "皮卡丘使用了电击！", "皮卡丘倒下了！"],
  });
  const finished = battleState({
    turn: 3,
    phase: "finished",
    requestState: "finished",
    p2Active: activeSummary({ hpPercent: 45 }),
    eventsLog: [...switchState.eventsLog, "去吧，小火龙！", "抓到了波波！"],
    settlement: settlement({
      outcome: "wild_captured",
      winnerRole: "p1",
      capturedPokemon: {
        pokemonId: "6f1f7a52-3f0e-4c64-9a57-3a1f0a4d2c11",
        speciesId: 16,
        level: 5,
        isShiny: false,
        locationType: "pc_box",
        partySlot: null,
        boxIndex: 0,
        boxSlot: 0,
      },
    }),
  });
  await startBattle({
    initial: battleState({ turnDeadlineAtMs: Date.now() + 8000 }),
    replies: [switchState, finished],
    replyDelayMs: 150,
  });

  // A deadline 8 s away counts down in red.
  const countdown = page.getByTestId("turn-countdown");
  assert.match((await countdown.textContent()) ?? "", /^[5-8]s$/);
  assert.equal(await countdown.getAttribute("data-urgent"), "true");
  await shot("battle-in-progress");

  // A double click sends one action for the turn.
  await page.getByRole("button", { name: /电击/ }).dblclick();
  assert.deepEqual((await waitForActions(before + 1)).slice(before), [{ actionType: "move", moveSlotIndex: 1 }]);

  const required = page.getByRole("button", { name: "切换（必选）" });
  await required.waitFor({ timeout });
  assert.equal(await required.getAttribute("aria-pressed"), "true");
  assert.ok(await page.getByRole("button", { name: /皮卡丘.*\(场上\)/ }).isDisabled());
  assert.ok(await page.getByRole("button", { name: /种子/ }).isDisabled());
  assert.ok(await page.getByRole("button", { name: /小火龙/ }).isEnabled());
  await shot("battle-forced-switch");
  await page.getByRole("button", { name: /小火龙/ }).click();

  await page.getByText("捕获成功！宝可梦已原子落库").waitFor({ timeout });
  await page.getByText("去向：随身队伍已满 6 只 → 自动存入 PC 存储箱 #1（格位 1）").waitFor();
  assert.equal(await page.getByTestId("turn-countdown").count(), 0);
  await shot("battle-finished");
  assert.deepEqual(battleActionsOf(realtime().received, characterId).slice(before), [
    { actionType: "move", moveSlotIndex: 1 },
    { actionType: "switch", partySlotIndex: 3 },
  ]);

  await page.getByRole("button", { name: "快速回放 (3 帧)" }).click();
  await page.getByText("快速回放帧 1/3").waitFor();
  await page.getByRole("button", { name: "关闭回放" }).click();

  const rpgRequestsBefore = realtime().received.filter((message) => message.type === "request_rpg_state").length;
  await page.getByRole("button", { name: "确认并返回大世界" }).click();
  await battleView().waitFor({ state: "detached", timeout });
  const deadline = Date.now() + timeout;
  while (realtime().received.filter((message) => message.type === "request_rpg_state").length <= rpgRequestsBefore) {
    if (Date.now() > deadline) throw new Error("leaving the battle sent no request_rpg_state");
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  expectValidMessages();
});

test("forfeit is locked at turn 1, Escape closes its dialog first, and it is sent at turn 2", async () => {
  const before = battleActionsOf(realtime().received, characterId).length;
  const battleRoomId = await startBattle({
    initial: battleState({ kind: "trainer", p2Name: "短裤小子", canEscape: false, canUseBag: false }),
    closeWhenFinished: false,
  });
  const locked = page.getByRole("button", { name: "投降（需第2回合）" });
  await locked.waitFor({ timeout });
  assert.ok(await locked.isDisabled());
  assert.equal(await locked.getAttribute("title"), "第 1 回合结束前无法投降（词条 5038）");

  realtime().battleScript(battleRoomId).push(battleState({ kind: "trainer", turn: 2, p2Name: "短裤小子", canEscape: false, canUseBag: false }));
  const forfeit = page.getByRole("button", { name: "投降此对战" });
  await forfeit.waitFor({ timeout });
  await forfeit.click();
  const dialog = page.getByRole("dialog", { name: "确认投降此对战？（词条 5039）" });
  await dialog.waitFor();
  await shot("battle-forfeit-dialog");
  await page.keyboard.press("Escape");
  await dialog.waitFor({ state: "detached", timeout });
  assert.ok(await battleView().isVisible(), "Escape leaves the battle view open");

  await forfeit.click();
  await dialog.getByRole("button", { name: "确认投降" }).click();
  assert.deepEqual((await waitForActions(before + 1)).slice(before), [{ actionType: "forfeit" }]);
  await closeBattle(battleRoomId);
});

test("as the second player the own side is on the own (back) panel", async () => {
  const battleRoomId = await startBattle({
    initial: battleState({
      kind: "pvp_duel",
      role: "p2",
      levelMode: "flat_50",
      turn: 2,
      p1Name: "小青",
      p2Name: "小赤",
      p1TotalCount: 2,
      p1RemainingCount: 2,
      p2TotalCount: 1,
      p2RemainingCount: 1,
      p1Active: activeSummary({ speciesId: 19, displayName: "小拉达", types: ["Normal"], level: 50 }),
      p2Active: activeSummary({ speciesId: 4, displayName: "小火龙", types: ["Fire"], level: 50, gender: "male", hpPercent: 70 }),
      ownParty: [partyMember(1, { speciesId: 4, active: true, currentHp: 70, maxHp: 100, hpPercent: 70 })],
    }),
  });
  const own = page.getByRole("region", { name: "己方" });
  const foe = page.getByRole("region", { name: "对手" });
  assert.match((await own.textContent()) ?? "", /小火龙.*小赤 \(1\/1\).*HP 70 \/ 100/);
  assert.match((await foe.textContent()) ?? "", /小拉达.*小青 \(2\/2\).*HP 100%/);
  const ownBox = await own.boundingBox();
  const foeBox = await foe.boundingBox();
  assert.ok(ownBox && foeBox && ownBox.x < foeBox.x, "the own panel is at the left on a wide screen");
  await battleView("1v1 玩家实时切磋 (平级 Lv.50)").waitFor();
  await shot("battle-second-player");

  // The summary opens above the view and Escape closes it alone.
  await battleView().getByRole("button", { name: "资料" }).click();
  const summary = page.getByRole("dialog", { name: /^#004 小火龙/ });
  await summary.waitFor({ timeout });
  assert.match((await summary.textContent()) ?? "", /战斗中己方资料预览/);
  await shot("battle-summary");
  await page.keyboard.press("Escape");
  await summary.waitFor({ state: "detached", timeout });
  assert.ok(await battleView().isVisible());
  await closeBattle(battleRoomId);
  assert.deepEqual(pageErrors, []);
});

test("a spectator watches read-only and leaves from the bar", async () => {
  await startBattle({
    initial: battleState({ kind: "pvp_duel", role: "spectator", turn: 4, p1Name: "小青", p2Name: "小茂", spectatorCount: 2, ownParty: [] }),
  });
  await page.getByText("只读观战视角（迷雾防透视保护中）").waitFor();
  assert.equal(await page.getByText("观战 2").count(), 1);
  assert.equal(await battleView().getByRole("button", { name: /电击|切换/ }).count(), 0);
  await page.getByRole("button", { name: "离开观战" }).click();
  await battleView().waitFor({ state: "detached", timeout });
  assert.deepEqual(pageErrors, []);
  expectValidMessages();
});
