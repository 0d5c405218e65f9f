// Drives the online tab in the page: the stand-in's address in the endpoint editor,
// registration, a character, the world, and signing out. FIXTURES (defined before
// this script) holds `httpBaseUrl`, `username` and `password`.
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
const button = (text) => [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === text);
const field = (labelStart) => {
  const label = [...document.querySelectorAll("label")].find((l) => l.textContent.trim().startsWith(labelStart));
  return label?.querySelector("input") ?? null;
};
// React reads the value through the prototype's setter, then the input event.
const type = (input, value) => {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, value);
  input.dispatchEvent(new Event("input", { bubbles: true }));
};
const banner = () => q('[data-testid="error-banner"]')?.textContent ?? null;

const result = { steps: [] };
const step = (name, ok) => {
  result.steps.push(name + ":" + (ok ? "ok" : "failed"));
  return ok;
};

try {
  result.openedOnLobby = step("lobby", Boolean(await waitFor(() => q('[data-testid="account-lobby"]'))));
  if (!result.openedOnLobby) return result;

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
  const line = await waitFor(() => q('[data-testid="account-line"]') || banner());
  result.accountLine = q('[data-testid="account-line"]')?.textContent ?? null;
  if (!step("registered", result.accountLine !== null)) {
    result.banner = banner();
    return result;
  }
  void line;

  type(field("角色昵称"), "桌面小赤");
  await sleep(0);
  button("创建角色").click();
  const card = await waitFor(() => q('article[aria-label="Slot 1 · 桌面小赤"]') || banner());
  if (!step("created", card?.tagName === "ARTICLE")) {
    result.banner = banner();
    return result;
  }

  card.querySelector("button").click();
  const world = await waitFor(() => q('[data-testid="world-view"]') || banner(), 20000);
  result.worldText = q('[data-testid="world-view"]')?.innerText ?? null;
  if (!step("entered", result.worldText !== null)) {
    result.banner = banner();
    return result;
  }
  void world;
  result.overworldCanvas = step(
    "overworld",
    Boolean(await waitFor(() => q('[data-testid="overworld-canvas-host"] canvas'), 20000)),
  );

  button("存盘返回选角").click();
  await waitFor(() => q('[data-testid="account-lobby"]'));
  button("退出账号").click();
  result.signedOut = step("signed-out", Boolean(await waitFor(() => button("登录进入角色大厅") || button("注册并签发 JWT"))));
} catch (error) {
  result.error = String(error?.stack ?? error);
}
return result;
