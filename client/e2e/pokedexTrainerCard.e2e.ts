// The species index and the trainer card on the built page in headless Chromium
// against the stand-in: both open from the toolbar; search, a detail and an
// evolution node; saving the card with a trimmed motto and a favourite, and the
// favourites that are refused before anything is sent.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import type { Locator, Page } from "playwright-core";
import type { CharacterSummary, PokedexEntry } from "../src/contract";
import { speciesDetail } from "../tests/ui/pokedex/fixtures";
import { errorEnvelope } from "./standin/refusal";
import { enterWorldAsNewAccount } from "./support/appFlows";
import { type LocalAssetServer, serveLocalAssets } from "./support/localAssets";
import { policyViolations } from "./support/policyViolations";
import { type ProbeHarness, startProbeHarness } from "./support/probeHarness";
import { battleFrontSprite, silentCry } from "./support/syntheticSheets";
import { until } from "./support/worldMessages";

const shotDir = process.env.TESSAREL_SCREENSHOT_DIR ?? "/tmp/community-shots";
const timeout = 15_000;
const favoriteError = "展示精灵编号须为 1–649 之间的整数，或留空";
let harness: ProbeHarness;

before(async () => {
  mkdirSync(shotDir, { recursive: true });
  harness = await startProbeHarness();
});

after(async () => {
  await harness?.stop();
});

interface Entered {
  readonly page: Page;
  readonly character: CharacterSummary;
  readonly errors: Error[];
}

/** The cache files the page finds: Pikachu's front sprite and cry; every other asset answers 404. */
const cacheFiles = new Map<string, Buffer>([
  ["sprites/battle/25_front.webp", battleFrontSprite([250, 210, 40, 255])],
  ["audio/cries/25.wav", silentCry()],
]);

async function enterAsNewPlayer(prefix: string, name: string): Promise<Entered & LocalAssetServer> {
  const page = await harness.browser.context.newPage();
  const assets = await serveLocalAssets(page, cacheFiles);
  await page.goto(`${harness.site.origin}/`);
  const errors: Error[] = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.setViewportSize({ width: 1280, height: 900 });
  await enterWorldAsNewAccount(page, prefix, { name });
  const character = harness.standin.store.characterByName(name);
  assert.ok(character, `no character ${name}`);
  return { page, character, errors, ...assets };
}

function dexEntry(speciesId: number, caught: boolean, extra: Partial<PokedexEntry> = {}): PokedexEntry {
  return {
    speciesId,
    seenAtIso: "2026-05-01T09:00:00.000Z",
    caughtAtIso: caught ? "2026-05-01T09:05:00.000Z" : null,
    seenCount: 1,
    caughtCount: caught ? 1 : 0,
    caughtShiny: false,
    ...extra,
  };
}

const toolbarButton = (page: Page, name: string) =>
  page.getByRole("navigation", { name: "大世界工具栏" }).getByRole("button", { name });

async function spriteLoaded(image: Locator): Promise<boolean> {
  await image.waitFor({ timeout });
  return image.evaluate((element) => (element as HTMLImageElement).decode().then(() => (element as HTMLImageElement).naturalWidth === 64));
}

async function shot(page: Page, name: string): Promise<void> {
  await page.screenshot({ path: join(shotDir, `${name}.png`) });
}

test("the pokedex opens from the toolbar, searches by English name, shows a detail and follows an evolution node", async () => {
  const { page, character, errors, requests } = await enterAsNewPlayer("dex", "图鉴测试");
  const entries = harness.standin.store.pokedexOf(character.id);
  for (const entry of [
    dexEntry(16, false),
    dexEntry(25, true, { seenCount: 3, caughtShiny: true }),
    dexEntry(172, false, { caughtAtIso: "" }),
  ]) {
    entries.set(entry.speciesId, entry);
  }

  await toolbarButton(page, "图鉴").click();
  const dex = page.getByRole("dialog", { name: "全国图鉴" });
  await dex.getByText("已遇 3 / 649 · 已捕获 1 · 闪光 1").waitFor({ timeout });
  // The first entry of the server's order is selected.
  await dex.getByRole("heading", { name: "波波" }).waitFor({ timeout });
  // Its sprite is not in the cache and is hidden once it fails to load.
  await dex.getByRole("img", { name: "波波" }).waitFor({ state: "detached", timeout });
  const list = dex.getByRole("list", { name: "物种列表" });
  assert.equal(await list.getByRole("listitem").count(), 200);
  await dex.getByText("共 649 条结果，已显示前 200 条，请用搜索或世代筛选定位").waitFor();

  // An entry whose caught time is empty counts as seen, under its badge and its filter.
  await dex.getByRole("button", { name: "仅遇过" }).click();
  assert.deepEqual(await list.getByRole("button").allTextContents(), ["#016波波Pidgey已遇", "#172皮丘Pichu已遇"]);
  await dex.getByRole("button", { name: "全部", exact: true }).click();

  harness.standin.control.scriptNext("fetchSpeciesDetail", {
    json: speciesDetail(25, "皮卡丘", {
      nameEn: "Pikachu",
      wildHabitats: [{ mapId: "MAP_ROUTE2", mapNameZh: "2号道路", minLevel: 3, maxLevel: 5, ratePercent: 5 }],
      levelUpMoves: [
        { moveId: 84, moveNameZh: "电击", moveNameEn: "Thunder Shock", moveType: "电", learnLevel: 1 },
        { moveId: 45, moveNameZh: "叫声", moveNameEn: "Growl", moveType: "一般", learnLevel: 1 },
        { moveId: 39, moveNameZh: "摇尾巴", moveNameEn: "Tail Whip", moveType: "一般", learnLevel: 5 },
        { moveId: 86, moveNameZh: "电磁波", moveNameEn: "Thunder Wave", moveType: "电", learnLevel: 10 },
        { moveId: 98, moveNameZh: "电光一闪", moveNameEn: "Quick Attack", moveType: "一般", learnLevel: 13 },
      ],
    }),
  });
  await dex.getByRole("searchbox").fill("  PIKA ");
  assert.deepEqual(await list.getByRole("button").allTextContents(), ["#025皮卡丘Pikachu★已捕获"]);
  await list.getByRole("button", { name: /#025/ }).click();
  await dex.getByRole("heading", { name: "皮卡丘" }).waitFor({ timeout });
  assert.match(harness.standin.control.lastRequest("fetchSpeciesDetail").url, /\/species\/25$/);
  await dex.getByText("遇过 3 次 · 捕获 1 次").waitFor();
  await dex.getByText("性别比：♂ 50% / ♀ 50% · 捕获率：190").waitFor();
  await dex.getByText("皮丘 → 皮卡丘（亲密度）").waitFor();
  assert.ok(await spriteLoaded(dex.getByRole("img", { name: "皮卡丘" })), "the cached front sprite shows");
  await dex.getByRole("button", { name: "试听叫声" }).click();
  await until(() => requests.get("audio/cries/25.wav"), "the cry");
  await shot(page, "pokedex-detail");
  await dex.getByText("代表升级招式").scrollIntoViewIfNeeded();
  await shot(page, "pokedex-detail-lower");
  await page.setViewportSize({ width: 720, height: 600 });
  await shot(page, "pokedex-narrow");
  await page.setViewportSize({ width: 1280, height: 900 });

  // An evolution node selects its species; the list keeps its filter.
  await dex.getByRole("button", { name: "#172 皮丘" }).click();
  await dex.getByRole("heading", { name: "皮丘" }).waitFor({ timeout });
  assert.equal(await dex.getByRole("searchbox").inputValue(), "  PIKA ");
  await dex.getByText("性别比：♂ 50% / ♀ 50% · 捕获率：190").waitFor();

  // Letters typed into the search are text, not window keys (C opens the trainer card, N toggles this window).
  await dex.getByRole("searchbox").fill("");
  await dex.getByRole("searchbox").pressSequentially("pichu n");
  assert.deepEqual(await list.getByRole("button").allTextContents(), []);
  await dex.getByText("无匹配物种").waitFor();
  await dex.getByRole("searchbox").fill("");
  await dex.getByRole("searchbox").pressSequentially("pichu");
  assert.deepEqual(await list.getByRole("button").allTextContents(), ["#172皮丘Pichu已遇"]);
  assert.equal(await page.getByRole("dialog", { name: "训练家名片" }).count(), 0);

  await page.keyboard.press("Escape");
  await dex.waitFor({ state: "detached", timeout });
  assert.deepEqual(errors, []);
  assert.deepEqual(await policyViolations(page), []);
  await page.close();
});

test("the trainer card saves a trimmed motto with favourite 25, refuses 0, 650 and 2e before sending, and sends an empty favourite as none", async () => {
  const { page, character, errors } = await enterAsNewPlayer("card", "名片测试");
  harness.standin.rooms.realtime.updateCharacter(character.id, { playTimeSeconds: 3725, badgeCount: 2 });
  await toolbarButton(page, "训练家名片").click();
  const card = page.getByRole("dialog", { name: "训练家名片" });
  await card.getByText("未设置展示精灵").waitFor({ timeout });
  await card.getByText("已获得 2 / 8").waitFor();
  await card.getByText("游戏时长：1 小时 2 分").waitFor();

  const motto = card.getByRole("textbox", { name: "个性签名" });
  const favorite = card.getByRole("spinbutton", { name: "展示精灵编号" });
  const saveButton = card.getByRole("button", { name: "保存名片" });
  const saves = () => harness.standin.control.requests({ route: "updateTrainerCard" });

  await motto.fill("  我要成为宝可梦大师！  ");
  await favorite.fill("25");
  harness.standin.control.injectDelay("updateTrainerCard", 400);
  await saveButton.click();
  const saving = card.getByRole("button", { name: "保存中..." });
  assert.equal(await saving.isDisabled(), true);
  await saving.click({ force: true });
  await card.getByText("名片签名与展示精灵已保存").waitFor({ timeout });
  harness.standin.control.injectDelay("updateTrainerCard", 0);
  await card.getByText("展示：#025 皮卡丘").waitFor();
  assert.ok(await spriteLoaded(card.getByRole("img", { name: "皮卡丘" })), "the favourite's sprite shows");
  assert.equal(saves().length, 1, "one save while saving");
  assert.deepEqual(saves()[0]?.body, { motto: "我要成为宝可梦大师！", favoriteSpeciesId: 25 });
  assert.equal(saves()[0]?.issues, null);
  assert.equal(await motto.inputValue(), "我要成为宝可梦大师！");
  await shot(page, "trainer-card");
  await page.setViewportSize({ width: 720, height: 600 });
  await shot(page, "trainer-card-narrow");
  await page.setViewportSize({ width: 1280, height: 900 });

  for (const typed of ["0", "650"]) {
    await favorite.fill(typed);
    await saveButton.click();
    await card.getByText(favoriteError).waitFor({ timeout });
    assert.equal(saves().length, 1, `${typed} is refused before sending`);
  }
  // A number field holding "2e" reads as empty to the page; it is refused too, not sent as none.
  await favorite.fill("");
  await favorite.pressSequentially("2e");
  await saveButton.click();
  await card.getByText(favoriteError).waitFor({ timeout });
  assert.equal(saves().length, 1, "2e is refused before sending");
  await card.getByText("展示：#025 皮卡丘").waitFor();
  await shot(page, "trainer-card-refused");

  // A failed save keeps the fields as typed and the card as it was.
  harness.standin.control.scriptNext("updateTrainerCard", { status: 500, text: "boom" });
  await motto.fill("新的签名");
  await favorite.fill("150");
  await saveButton.click();
  await card.getByText("服务端请求失败 (HTTP 500)").waitFor({ timeout });
  assert.deepEqual([await motto.inputValue(), await favorite.inputValue()], ["新的签名", "150"]);
  await card.getByText("展示：#025 皮卡丘").waitFor();
  assert.equal(saves().length, 2);
  await motto.fill("我要成为宝可梦大师！");

  await favorite.fill("");
  await saveButton.click();
  await card.getByText("未设置展示精灵").waitFor({ timeout });
  assert.deepEqual(saves()[2]?.body, { motto: "我要成为宝可梦大师！", favoriteSpeciesId: null });

  await card.getByRole("button", { name: "关闭 (Esc)" }).click();
  await card.waitFor({ state: "detached", timeout });
  assert.deepEqual(errors, []);
  assert.deepEqual(await policyViolations(page), []);
  await page.close();
});

test("N and C open and close the pokedex and the trainer card; the B key and Escape close the world's windows together", async () => {
  const { page, errors } = await enterAsNewPlayer("keys", "按键测试");
  const dex = page.getByRole("dialog", { name: "全国图鉴" });
  const card = page.getByRole("dialog", { name: "训练家名片" });
  // A failed progress read leaves the list, search and details working without marks.
  harness.standin.control.scriptNext("fetchPokedex", { status: 500, text: "boom" });
  await page.keyboard.press("KeyN");
  await dex.getByRole("heading", { name: "妙蛙种子" }).waitFor({ timeout });
  await dex.getByRole("alert").getByText("服务端请求失败 (HTTP 500)").waitFor({ timeout });
  await dex.getByText("已遇 0 / 649 · 已捕获 0 · 闪光 0").waitFor();
  // A failed detail shows its error and keeps the detail shown before.
  harness.standin.control.scriptNext("fetchSpeciesDetail", { status: 404, json: errorEnvelope("SPECIES_NOT_FOUND", "未找到该宝可梦") });
  await dex.getByRole("list", { name: "物种列表" }).getByRole("button", { name: /#004/ }).click();
  await dex.getByRole("alert").getByText("未找到该宝可梦").waitFor({ timeout });
  await dex.getByRole("heading", { name: "妙蛙种子" }).waitFor();
  // A slow answer for a species no longer selected is dropped.
  harness.standin.control.scriptNext("fetchSpeciesDetail", { delayMs: 800, json: speciesDetail(5, "火恐龙") });
  const rows = dex.getByRole("list", { name: "物种列表" });
  await rows.getByRole("button", { name: /#005/ }).click();
  await rows.getByRole("button", { name: /#007/ }).click();
  await dex.getByRole("heading", { name: "杰尼龟" }).waitFor({ timeout });
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.equal(await dex.getByRole("heading", { name: "火恐龙" }).count(), 0, "the stale detail is dropped");
  await dex.getByRole("heading", { name: "杰尼龟" }).waitFor();
  await page.keyboard.press("KeyN");
  await dex.waitFor({ state: "detached", timeout });

  await page.keyboard.press("KeyC");
  await card.getByText("未设置展示精灵").waitFor({ timeout });
  await page.keyboard.press("KeyX");
  await card.waitFor({ state: "detached", timeout });

  // With the card open over the pokedex, the B key and Escape alike close both: the hub and the
  // four community windows are one level for the close keys.
  for (const key of ["KeyX", "Escape"]) {
    await page.keyboard.press("KeyN");
    await dex.getByRole("heading", { name: "妙蛙种子" }).waitFor({ timeout });
    await page.keyboard.press("KeyC");
    await card.getByText("未设置展示精灵").waitFor({ timeout });
    await page.keyboard.press(key);
    await card.waitFor({ state: "detached", timeout });
    await dex.waitFor({ state: "detached", timeout });
  }
  assert.deepEqual(errors, []);
  assert.deepEqual(await policyViolations(page), []);
  await page.close();
});
