// Drives the whole path in the page: the wizard picks, verifies and bakes the five
// images (the file picker answers from the host's scripted list), the shell moves
// on to the lobby, the stand-in's address goes in the endpoint editor, registration,
// a character, the world (a few steps, the bag, the pokedex, the settings, a chat
// line), back to the lobby, and signing out. A snapshot of the window is written
// at each stage. FIXTURES (defined before this script) holds `httpBaseUrl`,
// `username`, `password`, `characterName` and `chatLine`.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const waitFor = async (check, ms = 15000) => {
  const end = Date.now() + ms;
  for (;;) {
    const value = check();
    if (value) return value;
    if (Date.now() > end) return null;
    await sleep(25);
  }
};
const q = (selector) => document.querySelector(selector);
const lines = (element) => (element ? element.innerText.split("\n").map((l) => l.trim()).filter(Boolean) : []);
const button = (text) => [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === text);
const buttonStarting = (text) => [...document.querySelectorAll("button")].find((b) => b.textContent.trim().startsWith(text));
const field = (labelStart) => {
  const label = [...document.querySelectorAll("label")].find((l) => l.textContent.trim().startsWith(labelStart));
  return label?.querySelector("input") ?? null;
};
// React reads the value through the prototype's setter, then the input event.
const type = (input, value) => {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, value);
  input.dispatchEvent(new Event("input", { bubbles: true }));
};
const key = (kind, code) => window.dispatchEvent(new KeyboardEvent(kind, { code, key: code, bubbles: true }));
const banner = () => q('[data-testid="error-banner"]')?.textContent ?? null;
// A window by its label, or by the title it is labelled by.
const dialog = (label) =>
  [...document.querySelectorAll('[role="dialog"]')].find(
    (d) => d.getAttribute("aria-label") === label || document.getElementById(d.getAttribute("aria-labelledby"))?.textContent.includes(label),
  ) ?? null;
const lobby = () => q('[data-testid="account-lobby"]');
const world = () => q('[data-testid="world-view"]');

const result = { steps: [], snapshots: [], cards: {}, windowLines: {} };
const step = (name, ok) => {
  result.steps.push(name + ":" + (ok ? "ok" : "failed"));
  if (!ok) result.banner = banner();
  return ok;
};
// A PNG of the window's page, written by the test host; waits a frame for the layout first.
const snapshot = async (name) => {
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  const answer = JSON.parse(await window.webkit.messageHandlers.tessarelSnapshot.postMessage(name));
  result.snapshots.push(answer.ok ? answer.value : "failed:" + name + ":" + answer.error);
};
// Opens a window with its button, snapshots it and closes it with Escape, as the close key does.
const visitWindow = async (name, label, open) => {
  open();
  const shown = await waitFor(() => dialog(label));
  result.windowLines[name] = lines(shown).slice(0, 3);
  await sleep(400);
  await snapshot(name);
  key("keydown", "Escape");
  key("keyup", "Escape");
  return step(name.replace(/^\d+-/, ""), Boolean(shown) && Boolean(await waitFor(() => !dialog(label), 5000)));
};
const cardPosition = () => {
  const card = q(`article[aria-label="Slot 1 · ${FIXTURES.characterName}"]`);
  return lines(card).find((line) => line.startsWith("位置：")) ?? null;
};

try {
  // ---- the wizard: pick and verify five images, bake them ----
  if (!step("wizard", Boolean(await waitFor(() => q('[data-testid="rom-import-view"]'))))) return result;
  await snapshot("01-rom-import");
  const slots = ["slot1_firered", "slot2_emerald", "slot3_black_white", "slot4_heartgold_soulsilver", "slot5_platinum"];
  for (const slot of slots) {
    const card = () => q('[data-testid="rom-slot-' + slot + '"]');
    const pick = () => card().querySelector("button");
    pick().click();
    await waitFor(() => !pick().disabled && (pick().textContent === "重新选择 ROM" || card().querySelector('[role="alert"]')), 60000);
    result.cards[slot] = lines(card());
  }
  step("verified", slots.every((slot) => result.cards[slot].includes("重新选择 ROM")));
  await snapshot("02-verified");
  const bake = buttonStarting("一键烘焙") ?? [...document.querySelectorAll("button")].find((b) => /烘焙/.test(b.textContent));
  bake.click();
  await sleep(300);
  await snapshot("03-baking");
  result.openedOnLobby = step("lobby", Boolean(await waitFor(lobby, 240000)));
  if (!result.openedOnLobby) return result;
  await snapshot("04-lobby");

  // ---- the lobby: the stand-in's address, an account, a character ----
  button("切换服务器地址").click();
  await waitFor(() => field("HTTP API 地址"));
  type(field("HTTP API 地址"), FIXTURES.httpBaseUrl);
  await sleep(0);
  button("保存并切换地址").click();
  result.endpointNotice = (await waitFor(() => q('[data-testid="endpoint-notice"]')))?.textContent ?? null;

  button("注册新账号").click();
  await sleep(0);
  type(field("账号用户名"), FIXTURES.username);
  type(field("登录密码"), FIXTURES.password);
  await sleep(0);
  button("注册并签发 JWT").click();
  await waitFor(() => q('[data-testid="account-line"]') || banner());
  result.accountLine = q('[data-testid="account-line"]')?.textContent ?? null;
  if (!step("registered", result.accountLine !== null)) return result;

  type(field("角色昵称"), FIXTURES.characterName);
  await sleep(0);
  button("创建角色").click();
  const card = await waitFor(() => q(`article[aria-label="Slot 1 · ${FIXTURES.characterName}"]`) || banner());
  if (!step("created", card?.tagName === "ARTICLE")) return result;
  result.positionBefore = cardPosition();
  await snapshot("05-character");

  // ---- the world ----
  card.querySelector("button").click();
  await waitFor(() => world() || banner(), 20000);
  result.worldText = world()?.innerText ?? null;
  if (!step("entered", result.worldText !== null)) return result;
  if (!step("overworld", Boolean(await waitFor(() => q('[data-testid="overworld-canvas-host"] canvas'), 20000)))) return result;
  await sleep(800);
  await snapshot("06-world");

  // A few steps down: the keys go to the window, as a user's would.
  key("keydown", "ArrowDown");
  await sleep(700);
  key("keyup", "ArrowDown");
  await sleep(800);
  await snapshot("07-walked");

  await visitWindow("08-bag", "RPG 中心", () => buttonStarting("背包").click());
  await visitWindow("09-pokedex", "全国图鉴", () => button("图鉴").click());
  await visitWindow("10-settings", "设置", () => [...document.querySelectorAll("header button")].find((b) => b.textContent.trim() === "设置").click());

  const draft = await waitFor(() => q('input[aria-label="聊天消息"]'));
  draft.closest("form").scrollIntoView({ block: "center" });
  type(draft, FIXTURES.chatLine);
  await sleep(0);
  draft.closest("form").requestSubmit();
  step("chat", Boolean(await waitFor(() => draft.value === "", 5000)));
  await sleep(300);
  await snapshot("11-chat");

  // ---- back to the lobby, where the card shows the stored position; sign out ----
  button("存盘返回选角").click();
  step("left", Boolean(await waitFor(lobby)));
  await waitFor(() => cardPosition() !== null && cardPosition() !== result.positionBefore, 5000);
  result.positionAfter = cardPosition();
  await snapshot("12-back-in-lobby");
  button("退出账号").click();
  result.signedOut = step("signed-out", Boolean(await waitFor(() => button("登录进入角色大厅") || button("注册并签发 JWT"))));
  await snapshot("13-signed-out");
} catch (error) {
  result.error = String(error?.stack ?? error);
}
result.policyViolations = window.__policyViolations ?? null;
return result;
