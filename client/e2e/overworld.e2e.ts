// The overworld in headless Chromium on the built page under the application's
// security policy, against the stand-in: prediction, reconciliation, other
// players, and the sheets served as "local-asset" files.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import type { CharacterSummary, MapId } from "../src/contract";
import type { OverworldProbeView } from "./probe/overworldProbe";
import { createCharacter, enterWorld, goToLobby, registerAccount, uniqueUsername } from "./support/appFlows";
import { launchHeadlessChromium } from "./support/chromium";
import { type LocalAssetServer, serveLocalAssets } from "./support/localAssets";
import { type ProbeHarness, startProbeHarness } from "./support/probeHarness";
import { bottomSheet, followerSheet, pokeBallIcon, topSheet, trainerSheet } from "./support/syntheticSheets";

let harness: ProbeHarness;
const screenshotDir = process.env.TESSAREL_SCREENSHOTS ?? "/tmp/tessarel-overworld-shots";
let accountCount = 0;

before(async () => {
  harness = await startProbeHarness();
  mkdirSync(screenshotDir, { recursive: true });
});

after(async () => {
  await harness?.stop();
});

const realtime = () => harness.standin.rooms.realtime;
const movement = () => realtime().movement;

/** Serves the synthetic sheets as "local-asset" files; every other path answers 404. */
function serveSyntheticAssets(page: Page): Promise<LocalAssetServer> {
  return serveLocalAssets(
    page,
    new Map<string, Buffer>([
      ["maps/kanto/general+pallet_town_bottom.webp", bottomSheet()],
      ["maps/kanto/general+pallet_town_top.webp", topSheet()],
      ["maps/kanto/building+interior_bottom.webp", bottomSheet()],
      ["sprites/overworld/kanto/player_red.webp", trainerSheet([200, 40, 40, 255])],
      ["sprites/overworld/kanto/little_girl.webp", trainerSheet([230, 120, 200, 255])],
      ["sprites/follower/25_normal.webp", followerSheet([250, 210, 40, 255])],
      ["icons/items/poke_ball.webp", pokeBallIcon()],
    ]),
  );
}

async function openOverworldProbe(page: Page): Promise<void> {
  await page.goto(`${harness.site.origin}/e2e/probe/index.html#overworld`);
  await page.waitForSelector("body[data-probe-ready=true]", { state: "attached" });
}

/** Registers an account with one character standing on the given map tile. */
async function newCharacter(page: Page, place: { mapId: MapId; x: number; y: number }, name: string) {
  accountCount += 1;
  const registered = await page.evaluate(
    (username) => window.tessarelProbe!.register(username, "correct-horse"),
    `walker_${accountCount}_${process.pid}`,
  );
  assert.ok(registered.ok, JSON.stringify(registered));
  const token = registered.value.accessToken;
  const created = await page.evaluate(
    ([accessToken, characterName]) => window.tessarelProbe!.createCharacter(accessToken, { name: characterName, avatarPreset: "red_male" }),
    [token, name] as const,
  );
  assert.ok(created.ok, JSON.stringify(created));
  realtime().updateCharacter(created.value.id, { ...place, facing: "down" });
  const character: CharacterSummary = { ...created.value, ...place };
  return { token, character };
}

/** A page with the overworld mounted around a world session of a new character. */
async function enterOverworld(page: Page, place: { mapId: MapId; x: number; y: number }, name = `小赤${accountCount + 1}`) {
  await openOverworldProbe(page);
  const { token, character } = await newCharacter(page, place, name);
  await page.evaluate(([accessToken, who]) => window.tessarelOverworld!.enter(accessToken, who), [token, character] as const);
  await waitForView(page, (view) => view.mounted && view.local !== null && view.predicted !== null, "the overworld to draw");
  return character;
}

function view(page: Page): Promise<OverworldProbeView> {
  return page.evaluate(() => window.tessarelOverworld!.view());
}

async function waitForView(page: Page, holds: (view: OverworldProbeView) => boolean, what: string, timeoutMs = 10_000): Promise<OverworldProbeView> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const current = await view(page);
    if (holds(current)) return current;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}: ${JSON.stringify({ ...current, steps: current.steps.length })}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

async function holdKey(page: Page, key: string, ms: number): Promise<void> {
  await page.keyboard.down(key);
  await new Promise((resolve) => setTimeout(resolve, ms));
  await page.keyboard.up(key);
}

function gaps(times: readonly number[]): number[] {
  return times.slice(1).map((time, i) => time - times[i]!);
}

async function shoot(page: Page, name: string): Promise<void> {
  await page.screenshot({ path: join(screenshotDir, `${name}.png`) });
}

test("draws the map in colour tiles and the local player at the centre with its label", async () => {
  const page = await harness.browser.context.newPage();
  const errors: Error[] = [];
  page.on("pageerror", (error) => errors.push(error));
  const character = await enterOverworld(page, { mapId: "MAP_PALLET_TOWN", x: 6, y: 14 });
  const current = await waitForView(page, (v) => v.camera !== null && v.local?.x === 6 * 16 + 200, "the player's anchor");
  const local = current.local;
  assert.equal(local?.label, character.name);
  assert.equal(local?.labelVisible, true);
  assert.equal(local?.placeholder, true);
  // The camera centres on the player, 8 pixels above its feet.
  assert.deepEqual(current.camera, { x: local!.x, y: local!.y - 8 });
  assert.ok(current.canvas !== null && current.canvas.width > 0);
  await shoot(page, "outdoor-fallback");
  assert.deepEqual(errors, []);
  await page.evaluate(() => window.tessarelOverworld!.logout());
  await page.close();
});

test("holding a direction sends move at the running cadence outdoors and the walking cadence indoors", async () => {
  const page = await harness.browser.context.newPage();
  const outdoor = await enterOverworld(page, { mapId: "MAP_PALLET_TOWN", x: 1, y: 14 });
  await holdKey(page, "ArrowRight", 1200);
  await waitForView(page, (v) => v.snapshotTile?.stepSeq === v.steps.at(-1)?.seq, "the steps to be acknowledged");
  let sent = (await view(page)).steps;
  // At most one step per 135 ms (a busy machine may take fewer).
  assert.ok(sent.length >= 5 && sent.length <= 9, `running steps in 1.2 s: ${sent.length}`);
  assert.ok(sent.every((step) => step.running && step.direction === "right"));
  for (const gap of gaps(sent.map((step) => step.atMs))) assert.ok(gap >= 135, `running gap ${gap}`);
  const received = movement().receiptsOf(outdoor.id);
  assert.deepEqual(received.map((receipt) => receipt.seq), sent.map((step) => step.seq));
  for (const gap of gaps(received.map((receipt) => receipt.receivedAtMs))) assert.ok(gap >= 135 - 40, `running arrival gap ${gap}`);
  const walked = await view(page);
  assert.deepEqual(walked.predicted, { x: 1 + sent.length, y: 14, facing: "right" });
  assert.equal(walked.snapshotTile?.x, 1 + sent.length);
  await page.evaluate(() => window.tessarelOverworld!.logout());
  await page.close();

  const indoorPage = await harness.browser.context.newPage();
  const indoor = await enterOverworld(indoorPage, { mapId: "MAP_PALLET_TOWN_PLAYERS_HOUSE_2F", x: 1, y: 3 });
  await holdKey(indoorPage, "ArrowRight", 1000);
  sent = (await view(indoorPage)).steps;
  assert.ok(sent.length >= 3 && sent.length <= 5, `walking steps in 1 s: ${sent.length}`);
  assert.ok(sent.every((step) => !step.running));
  for (const gap of gaps(sent.map((step) => step.atMs))) assert.ok(gap >= 240, `walking gap ${gap}`);
  await waitForView(indoorPage, () => movement().receiptsOf(indoor.id).length === sent.length, "the steps to arrive");
  for (const gap of gaps(movement().receiptsOf(indoor.id).map((receipt) => receipt.receivedAtMs))) assert.ok(gap >= 240 - 40, `walking arrival gap ${gap}`);
  await indoorPage.evaluate(() => window.tessarelOverworld!.logout());
  await indoorPage.close();
});

test("with acknowledgements 500 ms late the player still moves at once", async () => {
  const page = await harness.browser.context.newPage();
  await enterOverworld(page, { mapId: "MAP_PALLET_TOWN", x: 3, y: 14 });
  movement().ackDelayMs = 500;
  try {
    await page.keyboard.down("ArrowDown");
    const moved = await waitForView(page, (v) => v.steps.length >= 1 && v.local!.y > 15 * 16 + 160 - 16, "the sprite to move", 400);
    await page.keyboard.up("ArrowDown");
    assert.equal(moved.snapshotTile?.y, 14, "the server has not answered yet");
    assert.equal(moved.predicted?.y, 15);
    const steps = (await view(page)).steps.length;
    const settled = await waitForView(page, (v) => v.snapshotTile?.stepSeq === v.steps.at(-1)?.seq, "the late acknowledgements", 5000);
    assert.equal(settled.snapshotTile?.y, 14 + steps);
    assert.equal(settled.predicted?.y, 14 + steps, "late acknowledgements do not pull the player back");
  } finally {
    movement().ackDelayMs = 0;
  }
  await page.evaluate(() => window.tessarelOverworld!.logout());
  await page.close();
});

test("a locked door shows its hint and the player stays in front of it", async () => {
  const page = await harness.browser.context.newPage();
  // Pallet Town's locked house door is at (13, 5).
  const character = await enterOverworld(page, { mapId: "MAP_PALLET_TOWN", x: 13, y: 6 });
  await holdKey(page, "ArrowUp", 100);
  const refused = await waitForView(page, (v) => v.hints.length >= 2, "the local and the server's hint");
  const lockedHint = "这扇门紧锁着，一期测试暂未开放该室内区域。";
  assert.deepEqual(refused.hints, [lockedHint, lockedHint]);
  // The refusal puts the player back on the server's tile and facing.
  assert.deepEqual(movement().tileOf(character.id), { x: 13, y: 6, facing: "down", stepSeq: 0 });
  assert.deepEqual(refused.predicted, { x: 13, y: 6, facing: "down" });
  await page.evaluate(() => window.tessarelOverworld!.logout());
  await page.close();
});

test("after a scripted refusal and a server-side move the client's tile is the stand-in's", async () => {
  const page = await harness.browser.context.newPage();
  const character = await enterOverworld(page, { mapId: "MAP_PALLET_TOWN", x: 2, y: 14 });
  movement().ackDelayMs = 150;
  realtime().scriptedMoveRejections.push("collision_blocked");
  try {
    // Steps right while the answers lag: the first is refused, the later ones land from the server's tile.
    await page.keyboard.down("ArrowRight");
    await waitForView(page, (v) => v.steps.length >= 3, "three steps");
    await page.keyboard.up("ArrowRight");
    const sent = (await view(page)).steps;
    const settled = await waitForView(
      page,
      (v) => v.snapshotTile?.stepSeq === sent.at(-1)!.seq && v.local!.x === (v.predicted!.x + 12) * 16 + 8,
      "the corrected tile",
    );
    const server = movement().tileOf(character.id);
    assert.equal(server.x, 2 + sent.length - 1);
    assert.deepEqual([settled.predicted?.x, settled.predicted?.y], [server.x, server.y]);
  } finally {
    movement().ackDelayMs = 0;
  }
  // The server moves the player on its own: with nothing pending, the client follows.
  movement().placePlayer(character.id, 9, 3, "left");
  const pushed = await waitForView(page, (v) => v.predicted?.x === 9 && v.predicted.y === 3, "the server's move");
  assert.equal(pushed.predicted?.facing, "left");
  await waitForView(page, (v) => v.local!.x === 9 * 16 + 200 && v.local!.y === 3 * 16 + 160, "the sprite on the new tile");
  await page.evaluate(() => window.tessarelOverworld!.logout());
  await page.close();
});

test("a ledge carries the player two tiles down and the server agrees", async () => {
  const page = await harness.browser.context.newPage();
  // Route 1 has a row of south ledges at y = 17.
  const character = await enterOverworld(page, { mapId: "MAP_ROUTE1", x: 5, y: 16 });
  await holdKey(page, "ArrowDown", 60);
  const jumped = await waitForView(page, (v) => v.predicted?.y === 18, "the jump");
  assert.equal(jumped.steps.length, 1);
  await waitForView(page, (v) => v.snapshotTile?.y === 18 && v.local?.y === 18 * 16 + 160, "the landing");
  assert.deepEqual(movement().tileOf(character.id), { x: 5, y: 18, facing: "down", stepSeq: jumped.steps[0]!.seq });
  // Back up the ledge is refused locally and by the server; the player stays below it.
  await holdKey(page, "ArrowUp", 60);
  await waitForView(page, (v) => v.steps.length === 2 && v.snapshotTile?.y === 18, "the refused climb");
  assert.equal((await view(page)).predicted?.y, 18);
  await page.evaluate(() => window.tessarelOverworld!.logout());
  await page.close();
});

test("another browser's player appears, walks one tile and disappears when it leaves", async () => {
  const page = await harness.browser.context.newPage();
  const self = await enterOverworld(page, { mapId: "MAP_PALLET_TOWN", x: 4, y: 12 });
  const other = await launchHeadlessChromium();
  try {
    const otherPage = await other.context.newPage();
    await otherPage.goto(`${harness.site.origin}/e2e/probe/index.html`);
    await otherPage.waitForSelector("body[data-probe-ready=true]", { state: "attached" });
    const { token, character } = await newCharacter(otherPage, { mapId: "MAP_PALLET_TOWN", x: 6, y: 12 }, "小绿");
    const entered = await otherPage.evaluate(([accessToken, who]) => window.tessarelProbe!.enterWorld(accessToken, who), [token, character] as const);
    assert.ok(entered.ok, JSON.stringify(entered));
    const seen = await waitForView(page, (v) => v.players.some((p) => p.label === "小绿"), "the other player");
    const remote = seen.players.find((p) => p.label === "小绿")!;
    assert.deepEqual([remote.x, remote.y], [6 * 16 + 200, 12 * 16 + 160]);
    await shoot(page, "two-players");

    await otherPage.evaluate(() => window.tessarelProbe!.step("right"));
    await waitForView(page, (v) => v.players.some((p) => p.label === "小绿" && p.x === 7 * 16 + 200), "the other player's step");
    await otherPage.evaluate(() => window.tessarelProbe!.logout());
    await waitForView(page, (v) => v.local?.label === self.name && !v.players.some((p) => p.label === "小绿"), "the other player to leave");
  } finally {
    await other.close();
  }
  await page.evaluate(() => window.tessarelOverworld!.logout());
  await page.close();
});

test("sheets served as local assets are fetched once per URL across map re-entries, a 404 included", async () => {
  const page = await harness.browser.context.newPage();
  const assets = await serveSyntheticAssets(page);
  // Standing below the house door (5, 5) of Pallet Town.
  await enterOverworld(page, { mapId: "MAP_PALLET_TOWN", x: 5, y: 6 });
  await waitForView(page, (v) => !v.local!.placeholder, "the player's sheet");
  await page.evaluate(() => window.tessarelOverworld!.setFps(true));
  await page.waitForSelector("text=/^FPS \\d+$/");
  await shoot(page, "outdoor-sheets");
  /** Holds the key until one step went out. */
  const stepOnce = async (key: string, holds: (v: OverworldProbeView) => boolean, what: string) => {
    const before = (await view(page)).steps.length;
    await page.keyboard.down(key);
    await waitForView(page, (v) => v.steps.length > before, `a ${key} step`);
    await page.keyboard.up(key);
    await waitForView(page, holds, what);
  };
  for (let round = 0; round < 2; round += 1) {
    // Up through the door; the house's door mat is its warp back at (4, 8).
    await stepOnce("ArrowUp", (v) => v.mapId === "MAP_PALLET_TOWN_PLAYERS_HOUSE_1F" && v.predicted?.y === 8, "the house");
    await stepOnce("ArrowUp", (v) => v.predicted?.y === 7 && v.snapshotTile?.y === 7, "a step into the house");
    if (round === 0) await shoot(page, "indoor-sheets");
    await stepOnce("ArrowDown", (v) => v.mapId === "MAP_PALLET_TOWN" && v.predicted?.y === 5, "the town again");
    await stepOnce("ArrowDown", (v) => v.predicted?.y === 6 && v.snapshotTile?.y === 6, "a step off the door");
  }
  const requested = Object.fromEntries(assets.requests);
  assert.equal(requested["maps/kanto/general+pallet_town_bottom.webp"], 1);
  assert.equal(requested["maps/kanto/building+interior_bottom.webp"], 1);
  // The interior has no top sheet: its 404 is remembered too.
  assert.equal(requested["maps/kanto/building+interior_top.webp"], 1);
  assert.equal(requested["sprites/overworld/kanto/mom.webp"], 1);
  assert.ok(Object.values(requested).every((count) => count === 1), JSON.stringify(requested));

  const capture = await page.evaluate(() => window.tessarelOverworld!.capture());
  assert.equal(capture?.type, "image/png");
  assert.ok(capture !== null && capture.size > 1000);
  writeFileSync(join(screenshotDir, "capture.png"), Buffer.from(capture.base64, "base64"));
  await page.evaluate(() => window.tessarelOverworld!.logout());
  await page.close();
});

test("a follower walks behind, A talks to the nearest NPC, bubbles expire, and text fields keep the keys", async () => {
  const page = await harness.browser.context.newPage();
  // Pallet Town's villager stands at (8, 9).
  const character = await enterOverworld(page, { mapId: "MAP_PALLET_TOWN", x: 8, y: 12 });
  movement().setLead(character.id, 25);
  await waitForView(page, (v) => v.local?.follower !== null, "the follower");
  await holdKey(page, "ArrowUp", 60);
  const walked = await waitForView(page, (v) => v.local?.follower?.tileY === 12 && v.predicted?.y === 11, "the follower behind");
  assert.deepEqual(walked.local?.follower, { tileX: 8, tileY: 12, placeholder: true });

  await page.keyboard.press("KeyZ");
  await waitForView(page, (v) => v.interactions.length === 1, "the A action");
  assert.deepEqual((await view(page)).interactions, ["npc:0"]);

  const said = "一二三四五六七八九十".repeat(3);
  const shownAt = Date.now();
  await page.evaluate((bubble) => window.tessarelOverworld!.bubble(bubble), { id: "m1", senderCharacterId: character.id, content: said });
  const bubbled = await waitForView(page, (v) => v.local?.bubble !== null, "the bubble");
  assert.equal(bubbled.local?.bubble, `${said.slice(0, 26)}…`);
  await shoot(page, "follower-bubble");
  await waitForView(page, (v) => v.local?.bubble === null, "the bubble to expire", 6000);
  assert.ok(Date.now() - shownAt >= 4400, `the bubble hid after ${Date.now() - shownAt} ms`);

  // Typing in a text field moves nobody; the field keeps the arrows and Space.
  const steps = (await view(page)).steps.length;
  const field = page.getByLabel("聊天输入");
  await field.click();
  await page.keyboard.type("ab");
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("Space");
  assert.equal(await field.inputValue(), "a b");
  assert.equal((await view(page)).steps.length, steps);
  await page.evaluate(() => window.tessarelOverworld!.logout());
  await page.close();
});

test("in the application the engine loads with the world only, and the arrows walk the player", async () => {
  const page = await harness.openApp();
  const errors: Error[] = [];
  page.on("pageerror", (error) => errors.push(error));
  /** The scripts the page has loaded so far, and whether each holds the engine. */
  const loadedScripts = () =>
    page.evaluate(async () => {
      const urls = performance.getEntriesByType("resource").map((entry) => entry.name).filter((url) => url.endsWith(".js"));
      return Promise.all(urls.map(async (url) => ({ url, engine: (await (await fetch(url)).text()).includes("https://phaser.io") })));
    });
  await goToLobby(page);
  await registerAccount(page, uniqueUsername("ow_app"), "correct-horse");
  const name = `赤${accountCount + 100}`;
  await createCharacter(page, { name });
  const lobbyScripts = await loadedScripts();
  assert.ok(lobbyScripts.length > 0);
  assert.deepEqual(lobbyScripts.filter((script) => script.engine), [], "no engine code before the world");

  await enterWorld(page, name);
  const canvas = page.getByTestId("overworld-canvas-host").locator("canvas");
  await canvas.waitFor({ timeout: 15_000 });
  assert.ok((await loadedScripts()).some((script) => script.engine), "the engine's chunk arrives with the world");
  const character = [...harness.standin.store.characters.values()].find((entry) => entry.name === name)!;
  await page.waitForTimeout(300);
  await shoot(page, "app-world");
  await holdKey(page, "ArrowDown", 500);
  const deadlineMoves = Date.now() + 5000;
  while (movement().receiptsOf(character.id).length === 0 && Date.now() < deadlineMoves) await page.waitForTimeout(50);
  const moves = movement().receiptsOf(character.id);
  assert.ok(moves.length >= 1 && moves.length <= 3, `walking steps in 0.5 s: ${moves.length}`);
  assert.ok(moves.every((move) => move.direction === "down" && !move.isRunning));

  // The screenshot key saves the overworld's frame as a PNG under the page's security policy.
  const download = page.waitForEvent("download");
  await page.keyboard.press("F11");
  const saved = await download;
  assert.match(saved.suggestedFilename(), /^tessarel-capture-.*\.png$/);
  const png = readFileSync(await saved.path());
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  assert.ok(png.length > 1000, `a capture of ${png.length} bytes`);
  writeFileSync(join(screenshotDir, "app-capture.png"), png);
  assert.deepEqual(errors, []);
  await page.close();
});
