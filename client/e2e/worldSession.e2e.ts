// A client page in headless Chromium enters the stand-in world, walks with
// acknowledged steps and comes through dropped connections.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import type { CharacterSummary } from "../src/contract";
import type { WorldView } from "./probe/probe";
import { policyViolations } from "./support/policyViolations";
import { type ProbeHarness, startProbeHarness } from "./support/probeHarness";

let harness: ProbeHarness;

before(async () => {
  harness = await startProbeHarness();
});

after(async () => {
  await harness?.stop();
});

function view(page: Page): Promise<WorldView> {
  return page.evaluate(() => window.tessarelProbe!.worldView());
}

async function waitForView(page: Page, holds: (view: WorldView) => boolean, what: string): Promise<WorldView> {
  const deadline = Date.now() + 10_000;
  for (;;) {
    const current = await view(page);
    if (holds(current)) return current;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}: ${JSON.stringify({ ...current, snapshot: current.snapshot?.localPlayer })}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

/** Sends one step and waits until the room state shows it acknowledged. */
async function step(page: Page, direction: "up" | "down" | "left" | "right"): Promise<WorldView> {
  const seq = await page.evaluate((to) => window.tessarelProbe!.step(to), direction);
  return waitForView(page, (current) => current.snapshot?.localPlayer?.stepSeq === seq, `step ${seq} ${direction}`);
}

function movesOf(characterId: string): number[] {
  return harness.standin.rooms.realtime.received
    .filter((message) => message.characterId === characterId && message.type === "move")
    .map((message) => (message.payload as { seq: number }).seq);
}

test("a page enters the world, walks, and survives dropped connections", async () => {
  const page = await harness.openProbe();
  const errors: Error[] = [];
  page.on("pageerror", (error) => errors.push(error));

  const registered = await page.evaluate(() => window.tessarelProbe!.register("world_walker", "correct-horse"));
  assert.ok(registered.ok, JSON.stringify(registered));
  const token = registered.value.accessToken;
  const created = await page.evaluate(
    (accessToken) => window.tessarelProbe!.createCharacter(accessToken, { name: "小赤", avatarPreset: "red_male" }),
    token,
  );
  assert.ok(created.ok, JSON.stringify(created));
  const character: CharacterSummary = created.value;

  const entered = await page.evaluate(
    ([accessToken, who]) => window.tessarelProbe!.enterWorld(accessToken, who),
    [token, character] as const,
  );
  assert.ok(entered.ok, JSON.stringify(entered));
  const ready = await waitForView(page, (current) => current.statuses.includes("connected"), "world_ready");
  assert.equal(ready.snapshot?.mapId, "MAP_PALLET_TOWN_PLAYERS_HOUSE_2F");
  assert.equal(ready.snapshot?.localPlayer?.characterId, character.id);

  let walked = await step(page, "right");
  assert.deepEqual([walked.snapshot?.localPlayer?.x, walked.snapshot?.localPlayer?.y], [5, 4]);
  walked = await step(page, "up");
  assert.deepEqual([walked.snapshot?.localPlayer?.x, walked.snapshot?.localPlayer?.y], [5, 3]);

  // The server cuts the connection; the library resumes the same seat.
  harness.standin.rooms.realtime.dropConnection(character.id);
  const resumed = await waitForView(
    page,
    (current) => current.snapshot?.lastEventNote === "20s 闪断重连恢复成功，分线房间与跟随状态无损续接",
    "session_reconnected",
  );
  assert.deepEqual(resumed.statuses, ["connected", "reconnecting", "connected", "connected"]);
  walked = await step(page, "left");
  assert.deepEqual([walked.snapshot?.localPlayer?.x, walked.snapshot?.localPlayer?.y], [4, 3]);

  // The developer tool drops it from the page's side.
  await page.evaluate(() => window.tessarelProbe!.simulateNetworkDrop());
  await waitForView(page, (current) => current.statuses.filter((status) => status === "reconnecting").length === 2, "second drop");
  walked = await step(page, "down");
  assert.deepEqual([walked.snapshot?.localPlayer?.x, walked.snapshot?.localPlayer?.y], [4, 4]);

  assert.deepEqual(movesOf(character.id), [1, 2, 3, 4]);
  assert.deepEqual(walked.disconnects, []);
  assert.deepEqual(walked.toasts, []);

  await page.evaluate(() => window.tessarelProbe!.logout());
  const deadline = Date.now() + 5000;
  while (harness.standin.rooms.realtime.worldSeatOf(character.id) !== undefined) {
    assert.ok(Date.now() < deadline, "the world room kept the player after logout");
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  const received = harness.standin.rooms.realtime.received;
  assert.equal(received[received.length - 1]?.type, "logout");
  assert.deepEqual(received.filter((message) => message.issues !== null), []);
  assert.deepEqual(errors, []);
  // Room state and messages were decoded without an eval the policy refuses.
  assert.deepEqual(await policyViolations(page), []);
  await page.close();
});
