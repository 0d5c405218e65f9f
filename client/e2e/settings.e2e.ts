// The settings window in the built page: drafts, previewed sound, key capture,
// the keep-or-revert countdown and the social preferences, against the stand-in.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import type { Locator, Page } from "playwright-core";
import { createCharacter, enterWorld, goToLobby, registerAccount, uniqueUsername } from "./support/appFlows";
import { type ProbeHarness, startProbeHarness } from "./support/probeHarness";

let harness: ProbeHarness;
const screenshotDir = process.env.SETTINGS_SCREENSHOT_DIR ?? "";

before(async () => {
  harness = await startProbeHarness();
});

after(async () => {
  await harness?.stop();
});

const settingsKey = "tessarel:settings:v1";
const keybindingsKey = "tessarel:keybindings:v1";

// Records the gain of every interface cue, so a test can read the level it played at.
function recordCueGains() {
  const gains: GainNode[] = [];
  const original = AudioContext.prototype.createGain;
  AudioContext.prototype.createGain = function createGain(this: AudioContext) {
    const node = original.call(this);
    gains.push(node);
    return node;
  };
  Object.assign(window, { cueGains: () => gains.map((node) => node.gain.value) });
}

/** A fresh page with nothing stored. */
async function openFreshApp(): Promise<Page> {
  const page = await harness.openApp();
  await page.evaluate(() => localStorage.clear());
  await page.addInitScript(recordCueGains);
  await page.reload();
  return page;
}

async function stored(page: Page, key: string): Promise<unknown> {
  return page.evaluate((name) => {
    const text = localStorage.getItem(name);
    return text === null ? null : (JSON.parse(text) as unknown);
  }, key);
}

async function openSettings(page: Page): Promise<Locator> {
  await page.getByRole("button", { name: "设置", exact: true }).first().click();
  const window = page.getByRole("dialog", { name: "设置（quillet 同构 10 页签）" });
  await window.waitFor();
  return window;
}

async function showPage(window: Locator, label: string): Promise<void> {
  await window.getByRole("navigation", { name: "设置分类页签" }).getByRole("button", { name: label, exact: true }).click();
  await window.getByRole("heading", { name: label, exact: true }).waitFor();
}

function keyRow(window: Locator, label: string): Locator {
  return window.getByRole("listitem").filter({ has: window.page().getByText(label, { exact: true }) });
}

async function rebind(window: Locator, label: string, cap: string, code: string): Promise<void> {
  const row = keyRow(window, label);
  await row.getByRole("button", { name: cap, exact: true }).click();
  await row.getByRole("button", { name: "按下任意键..." }).waitFor();
  await window.page().keyboard.press(code);
}

async function shoot(page: Page, name: string): Promise<void> {
  if (screenshotDir === "") return;
  mkdirSync(screenshotDir, { recursive: true });
  await page.screenshot({ path: join(screenshotDir, name + ".png") });
}

async function storedBagKeys(page: Page): Promise<unknown> {
  const bindings = (await stored(page, keybindingsKey)) as { bindings: { open_bag: unknown } } | null;
  return bindings?.bindings.open_bag;
}

async function cueGains(page: Page): Promise<number[]> {
  return page.evaluate(() => (window as unknown as { cueGains(): number[] }).cueGains());
}

test("a previewed volume is played and then handed back on 取消, and nothing is stored", async () => {
  const page = await openFreshApp();
  const window = await openSettings(page);
  await shoot(page, "settings-video");
  await showPage(window, "声音");
  await window.getByRole("slider", { name: /主音量/ }).fill("20");
  await window.getByText("20%", { exact: true }).waitFor();
  await window.getByRole("button", { name: "试听提示音" }).click();
  await window.getByRole("button", { name: "取消 (Cancel)" }).click();
  await window.waitFor({ state: "hidden" });
  assert.equal(await stored(page, settingsKey), null);

  const reopened = await openSettings(page);
  await reopened.getByText("75%", { exact: true }).waitFor();
  await reopened.getByRole("button", { name: "试听提示音" }).click();
  const [previewed, restored] = await cueGains(page);
  // The cue's gain is 0.18 of master × effects: 0.2 × 0.7 while previewed, 0.75 × 0.7 once handed back.
  assert.ok(previewed !== undefined && Math.abs(previewed - 0.18 * 0.2 * 0.7) < 1e-4, String(previewed));
  assert.ok(restored !== undefined && Math.abs(restored - 0.18 * 0.75 * 0.7) < 1e-4, String(restored));
  await page.close();
});

async function saveScaleAndBinding(page: Page): Promise<Locator> {
  const window = await openSettings(page);
  await window.getByRole("combobox", { name: "界面缩放比例" }).selectOption({ label: "115%" });
  await showPage(window, "控制");
  await rebind(window, "背包", "B", "KeyK");
  await window.getByText("已将「背包」绑定为 K（点击保存生效）").waitFor();
  await window.getByRole("button", { name: "保存并应用 (Save)" }).click();
  return window;
}

const rootFontSize = (page: Page) => page.evaluate(() => document.documentElement.style.fontSize);

test("a scale change with a rebinding reverts after 15 s, while a change made meanwhile survives", async () => {
  const page = await openFreshApp();
  const window = await saveScaleAndBinding(page);
  const dialog = page.getByRole("alertdialog", { name: "影像模式已更新，请确认是否保留这些设置" });
  await dialog.waitFor();
  assert.equal(await rootFontSize(page), "115%");
  assert.match((await dialog.textContent()) ?? "", /将在 1[45] 秒后自动还原/);
  await shoot(page, "settings-revert-dialog");
  assert.deepEqual(await storedBagKeys(page), ["KeyK"]);

  // Closing the window leaves the countdown running; F12 hides the HUD meanwhile.
  await page.keyboard.press("Escape");
  await window.waitFor({ state: "hidden" });
  await page.keyboard.press("F12");
  await page.waitForFunction(() => document.documentElement.style.fontSize === "100%", null, { timeout: 20_000 });
  const settings = (await stored(page, settingsKey)) as { video: { uiScale: number }; interface: { hideGui: boolean } };
  assert.equal(settings.video.uiScale, 1);
  assert.equal(settings.interface.hideGui, true);
  assert.deepEqual(await storedBagKeys(page), ["KeyB"]);
  await page.close();
});

test("保留设置 keeps the scale and the binding", async () => {
  const page = await openFreshApp();
  const window = await saveScaleAndBinding(page);
  await page.getByRole("button", { name: /^保留设置 \(\d+s\)$/ }).click();
  await window.waitFor({ state: "hidden" });
  await page.waitForTimeout(16_000);
  assert.equal(await rootFontSize(page), "115%");
  const settings = (await stored(page, settingsKey)) as { video: { uiScale: number } };
  assert.equal(settings.video.uiScale, 1.15);
  assert.deepEqual(await storedBagKeys(page), ["KeyK"]);
  await page.close();
});

test("Digit5 on the bag is refused, and an unbound move action is not saved", async () => {
  const page = await openFreshApp();
  const window = await openSettings(page);
  await showPage(window, "控制");
  await rebind(window, "背包", "B", "Digit5");
  await window.getByRole("alert").filter({ hasText: "「背包」属于功能键，不可改绑为数字快捷键 5（1–9 保留给通用热键栏）。" }).waitFor();
  await keyRow(window, "背包").getByRole("button", { name: "B", exact: true }).waitFor();
  await shoot(page, "settings-control");

  // Shift alone captures nothing: the cap keeps waiting for a key.
  const bagRow = keyRow(window, "背包");
  await bagRow.getByRole("button", { name: "B", exact: true }).click();
  await page.keyboard.press("Shift");
  await page.waitForTimeout(100);
  await bagRow.getByRole("button", { name: "按下任意键..." }).waitFor();
  await page.keyboard.press("KeyL");
  await bagRow.getByRole("button", { name: "L", exact: true }).waitFor();

  // Space and Enter on the focused cap are captured, not taken as a click that starts a new capture.
  for (const key of ["Space", "Enter"]) {
    await rebind(window, "X 键", key === "Space" ? "S" : "Space", key);
    await window.getByText("已将「X 键」绑定为 " + key + "（点击保存生效）").waitFor();
    await page.waitForTimeout(100);
    assert.equal(await window.getByRole("button", { name: "按下任意键..." }).count(), 0);
  }

  await window.getByRole("button", { name: "清除 向上移动 绑定" }).click();
  await showPage(window, "游戏");
  await shoot(page, "settings-gameplay");
  await window.getByRole("button", { name: "保存并应用 (Save)" }).click();
  await window.getByRole("alert").filter({ hasText: '无法保存设置, "向上移动"键未绑定.' }).waitFor();
  await window.getByRole("heading", { name: "控制", exact: true }).waitFor();
  assert.equal(await stored(page, settingsKey), null);
  assert.equal(await stored(page, keybindingsKey), null);
  await page.close();
});

test("Escape typed in a text field of the window closes it", async () => {
  const page = await openFreshApp();
  const window = await openSettings(page);
  await showPage(window, "聊天");
  await window.getByRole("textbox", { name: "勿扰自动回复文案" }).click();
  await page.keyboard.press("Escape");
  await window.waitFor({ state: "hidden" });
  await page.close();
});

test("a social toggle is sent at once, and a refused one rolls back with a warning", async () => {
  const page = await openFreshApp();
  await goToLobby(page);
  await registerAccount(page, uniqueUsername("prefs"), "correct-horse");
  await createCharacter(page, { name: "设置测试" });
  await enterWorld(page, "设置测试");
  const window = await openSettings(page);
  await showPage(window, "游戏");
  await window.getByText("切换后立即同步至服务端当前角色记录").waitFor();
  const toast = page.getByTestId("shell-toast");

  const duel = window.getByRole("checkbox", { name: "自动拒绝 1v1 切磋请求" });
  await duel.check();
  await toast.filter({ hasText: "已更新角色级防打扰拦截偏好（服务端持久化生效）" }).waitFor();
  assert.deepEqual(harness.standin.control.lastRequest("updateSocialPreferences").body, { autoRejectDuelRequests: true });

  harness.standin.control.scriptNext("updateSocialPreferences", {
    status: 500,
    json: { error: { code: "INTERNAL_ERROR", message: "偏好服务暂不可用" } },
  });
  const friends = window.getByRole("checkbox", { name: "自动拒绝好友申请" });
  await friends.click();
  await toast.filter({ hasText: "偏好服务暂不可用" }).waitFor();
  assert.equal(await toast.getAttribute("data-tone"), "warning");
  assert.equal(await friends.isChecked(), false);
  await shoot(page, "settings-gameplay-world");
  assert.equal(await duel.isChecked(), true);
  assert.deepEqual(harness.standin.control.lastRequest("updateSocialPreferences").body, { autoRejectFriendRequests: true });
  await page.close();
});
