// The windows of the world over the real session and REST client on the built page:
// the hotbar strip, the overviews loaded on entry, and the social window on sign-out.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { rpg } from "../tests/ui/hub/hubFixtures";
import { createCharacter, enterWorld, goToLobby, registerAccount, signIn, signOut, uniqueUsername } from "./support/appFlows";
import { type ProbeHarness, startProbeHarness } from "./support/probeHarness";
import { sentToWorld, until } from "./support/worldMessages";

const screenshotDir = process.env.TESSAREL_SCREENSHOT_DIR ?? "/tmp/tessarel-shots";
const timeout = 10_000;
const password = "correct-horse-9";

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

/** Waits for the n-th message of the type and checks no further copy follows it. */
async function sentExactly(characterId: string, type: string, count: number): Promise<unknown[]> {
  await until(() => (sent(characterId, type).length >= count ? true : undefined), `${count} × ${type}`);
  await new Promise((resolve) => setTimeout(resolve, 150));
  const payloads = sent(characterId, type);
  assert.equal(payloads.length, count, `${type} sent ${payloads.length} times`);
  return payloads;
}

interface Player {
  readonly page: Page;
  readonly username: string;
  readonly name: string;
  readonly characterId: string;
  /** Script errors of the page so far. */
  readonly errors: readonly Error[];
}

async function newPlayer(name: string): Promise<Player> {
  const page = await harness.openApp();
  await page.setViewportSize({ width: 1280, height: 860 });
  const errors: Error[] = [];
  page.on("pageerror", (error) => errors.push(error));
  const username = uniqueUsername("win");
  await goToLobby(page);
  await registerAccount(page, username, password);
  await createCharacter(page, { name });
  const character = [...harness.standin.store.characters.values()].find((entry) => entry.name === name);
  assert.ok(character, `no character ${name}`);
  await enterWorld(page, name);
  await until(() => realtime().worldSeatOf(character.id), "the world seat");
  return { page, username, name, characterId: character.id, errors };
}

const overviewFetches = (characterId: string) =>
  ["fetchSocialOverview", "fetchGuildOverview"].map(
    (route) => harness.standin.control.requests({ route }).filter((request) => request.url.includes(characterId)).length,
  );

test("a scripted hotbar slot 1 is used by a click and by Digit1", async () => {
  const player = await newPlayer("快捷栏");
  const { page, characterId } = player;
  realtime().hub.setRpgState(characterId, {
    ...rpg({ hotbarSlots: [{ slotKind: "general", slotIndex: 1, itemId: 17, quantity: 3, category: "medicine" }] }),
    characterId,
  });
  const slot = page.locator("[data-slot-index='1']");
  await slot.getByText("×3").waitFor({ timeout });
  await page.screenshot({ path: `${screenshotDir}/world-windows-hotbar.png` });

  await slot.click();
  assert.deepEqual(await sentExactly(characterId, "hotbar_trigger", 1), [{ slotKind: "general", slotIndex: 1 }]);
  await page.getByTestId("world-view").click({ position: { x: 5, y: 5 } });
  await page.keyboard.press("Digit1");
  assert.deepEqual((await sentExactly(characterId, "hotbar_trigger", 2))[1], { slotKind: "general", slotIndex: 1 });

  assert.deepEqual(player.errors, []);
  await page.close();
});

test("each overview is fetched once on entry; losing the session with the social window open closes it, also after signing in again", async () => {
  const player = await newPlayer("社交窗");
  const { page, characterId } = player;
  await until(() => (overviewFetches(characterId).every((count) => count >= 1) ? true : undefined), "both overviews");
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.deepEqual(overviewFetches(characterId), [1, 1]);

  await page.getByRole("button", { name: "好友", exact: true }).click();
  const social = page.getByRole("dialog", { name: "好友与黑名单" });
  await social.waitFor({ timeout });
  await page.screenshot({ path: `${screenshotDir}/world-windows-social.png` });

  // The open window covers the page, so the session ends from the server's side.
  realtime().closeWorldConnection(characterId, 4001, "DUPLICATE_LOGIN_KICKED");
  await page.getByTestId("account-lobby").waitFor({ timeout });
  assert.equal(await social.count(), 0);
  await signOut(page);
  await signIn(page, player.username, password);
  await enterWorld(page, player.name);
  await until(() => (overviewFetches(characterId).every((count) => count >= 2) ? true : undefined), "the overviews again");
  await page.getByRole("button", { name: "好友", exact: true }).waitFor({ timeout });
  assert.equal(await social.count(), 0, "the social window came back after signing in again");
  assert.deepEqual(player.errors, []);
  await page.close();
});
