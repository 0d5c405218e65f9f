// The account lobby on the built page in headless Chromium against the stand-in:
// registration, sign-in errors, characters, the login queue, entry and kicks.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { characterCard, createCharacter, enterWorld, goToLobby, registerAccount, signOut, uniqueUsername } from "./support/appFlows";
import { type ProbeHarness, startProbeHarness } from "./support/probeHarness";

const screenshotDir = process.env.TESSAREL_SCREENSHOT_DIR ?? "/tmp/tessarel-shots";
const password = "correct-horse-9";

let harness: ProbeHarness;

before(async () => {
  mkdirSync(screenshotDir, { recursive: true });
  harness = await startProbeHarness();
});

after(async () => {
  await harness?.stop();
});

async function openLobby(): Promise<Page> {
  const page = await harness.openApp();
  await page.setViewportSize({ width: 1280, height: 800 });
  await goToLobby(page);
  return page;
}

async function shot(page: Page, name: string): Promise<void> {
  await page.screenshot({ path: `${screenshotDir}/${name}.png`, fullPage: true });
}

function accountLine(page: Page) {
  return page.getByTestId("account-line");
}

test("the page document: language, title, viewport and body classes", async () => {
  const page = await harness.openApp();
  const document = await page.evaluate(() => ({
    lang: window.document.documentElement.lang,
    title: window.document.title,
    viewport: window.document.querySelector('meta[name="viewport"]')?.getAttribute("content"),
    bodyClasses: [...window.document.body.classList].sort(),
    scripts: [...window.document.querySelectorAll("script[type=module]")].map((script) => (script as HTMLScriptElement).crossOrigin),
  }));
  assert.deepEqual(document, {
    lang: "zh-CN",
    title: "tessarel Client",
    viewport: "width=device-width, initial-scale=1.0, maximum-scale=1.0, user-scalable=no",
    bodyClasses: ["antialiased", "bg-slate-950", "text-slate-100"],
    scripts: ["anonymous"],
  });
  await page.close();
});

test("registration shows the account line; a wrong password shows the server's message and keeps the name", async () => {
  const page = await openLobby();
  await shot(page, "lobby-signed-out");
  const username = uniqueUsername("reg");
  await registerAccount(page, username, password);
  assert.match((await accountLine(page).textContent()) ?? "", new RegExp(`^已登录账号：${username}（角色权限：player）· 角色槽位 0/3$`));
  await page.getByRole("button", { name: "退出账号" }).click();
  await page.getByRole("button", { name: "登录已有账号" }).click();
  await page.getByLabel(/^账号用户名/).fill(username);
  await page.getByLabel(/^登录密码/).fill("wrong-password");
  await page.getByRole("button", { name: "登录进入角色大厅" }).click();
  const banner = page.getByTestId("error-banner");
  await banner.waitFor();
  assert.equal((await banner.textContent())?.trim(), "用户名或密码错误");
  assert.equal(await page.getByLabel(/^账号用户名/).inputValue(), username);
  await page.close();
});

test("an empty rival gives 青绿, three characters hide the create card, and the overworld opens", async () => {
  const page = await openLobby();
  const username = uniqueUsername("cards");
  await registerAccount(page, username, password);
  await createCharacter(page, { name: "小赤", rival: "" });
  assert.match((await characterCard(page, "小赤").textContent()) ?? "", /起始地区：关都（Kanto） · 宿敌：青绿/);
  await createCharacter(page, { name: "小青", rival: "小茂", avatar: "leaf" });
  await createCharacter(page, { name: "小黄" });
  assert.equal(await page.getByRole("form", { name: "新建角色" }).count(), 0);
  assert.match((await accountLine(page).textContent()) ?? "", /角色槽位 3\/3$/);
  await shot(page, "lobby-signed-in");

  await enterWorld(page, "小赤");
  await page.getByTestId("overworld-canvas-host").locator("canvas").waitFor({ timeout: 15_000 });
  await page.waitForTimeout(500);
  await shot(page, "world-entered");
  const download = page.waitForEvent("download");
  await page.keyboard.press("F11");
  const fileName = (await download).suggestedFilename();
  assert.match(fileName, /^tessarel-capture-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.png$/);
  assert.equal(await page.getByTestId("shell-toast").textContent().then((text) => text?.replace(/关闭$/, "")), "已保存大世界画布截图 PNG（" + fileName + "）。");
  await signOut(page);
  await page.close();
});

test("on a screen at most 520 px high the world hides the header and pads the page less", async () => {
  const page = await openLobby();
  await registerAccount(page, uniqueUsername("phone"), password);
  await createCharacter(page, { name: "横屏" });
  await enterWorld(page, "横屏");
  await page.setViewportSize({ width: 844, height: 390 });
  assert.equal(await page.getByTestId("app-title").isVisible(), false);
  const padding = await page.getByTestId("client-app").evaluate((main) => getComputedStyle(main).padding);
  assert.equal(padding, "6px 8px");
  await shot(page, "world-landscape-compact");
  await page.setViewportSize({ width: 1280, height: 800 });
  assert.equal(await page.getByTestId("app-title").isVisible(), true);
  await page.close();
});

test("F11 in the lobby shows its toast", async () => {
  const page = await openLobby();
  await page.keyboard.press("F11");
  const toast = page.getByTestId("shell-toast");
  await toast.waitFor();
  assert.match((await toast.textContent()) ?? "", /^当前界面暂无大世界画布可截图，请先进入关都地图后再按 F11。/);
  await page.close();
});

test("a full server queues the entry, which goes in by itself when a seat frees", async () => {
  const page = await openLobby();
  await registerAccount(page, uniqueUsername("queue"), password);
  await createCharacter(page, { name: "排队者" });
  harness.standin.store.world.queueAhead = 3;
  try {
    await characterCard(page, "排队者").getByRole("button", { name: "进入关都大世界" }).click();
    const banner = page.getByRole("status", { name: "登录排队" });
    await banner.waitFor();
    assert.match((await banner.textContent()) ?? "", /服务器当前满载，正在为角色「排队者」排队进服…/);
    await shot(page, "lobby-queue");
    await page.getByTestId("world-view").waitFor({ timeout: 15_000 });
    const entries = harness.standin.control.requests({ route: "postWorldEnter" });
    const last = entries.at(-1)?.body as { queueTicketId?: string } | undefined;
    assert.match(last?.queueTicketId ?? "", /^ticket-/);
  } finally {
    harness.standin.store.world.queueAhead = 0;
  }
  await page.close();
});

test("a 4001 kick with a reason brings back the refreshed lobby with its notice", async () => {
  const page = await openLobby();
  await registerAccount(page, uniqueUsername("kick"), password);
  await createCharacter(page, { name: "被顶号" });
  await enterWorld(page, "被顶号");
  const character = [...harness.standin.store.characters.values()].find((entry) => entry.name === "被顶号");
  assert.ok(character);
  const listsBefore = harness.standin.control.requests({ route: "listCharacters" }).length;
  harness.standin.rooms.realtime.closeWorldConnection(character.id, 4001, "DUPLICATE_LOGIN_KICKED");
  const notice = page.getByTestId("duplicate-login-notice");
  await notice.waitFor();
  assert.match((await notice.textContent()) ?? "", /^\[顶号下线保护 Code 4001\]/);
  await page.getByTestId("account-lobby").waitFor();
  assert.ok(harness.standin.control.requests({ route: "listCharacters" }).length > listsBefore);
  await page.close();
});

