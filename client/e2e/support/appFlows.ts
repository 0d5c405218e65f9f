// Browser flows through the application's own page, shared by the end-to-end tests:
// open the online tab, register, create a character, enter the world, sign out.
import type { Page } from "playwright-core";

const timeout = 15_000;

/** Opens the online tab (the account lobby, or the world while one is held). */
export async function goToLobby(page: Page): Promise<void> {
  await page.getByRole("button", { name: "关都大世界联机" }).click();
  await page.getByTestId("account-lobby").or(page.getByTestId("world-view")).first().waitFor({ timeout });
}

async function submitCredentials(page: Page, username: string, password: string, submit: string): Promise<void> {
  await page.getByLabel(/^账号用户名/).fill(username);
  await page.getByLabel(/^登录密码/).fill(password);
  await page.getByRole("button", { name: submit }).click();
}

/** Registers a new account from the signed-out lobby and waits for the signed-in account line. */
export async function registerAccount(page: Page, username: string, password: string): Promise<void> {
  await page.getByRole("button", { name: "注册新账号" }).click();
  await submitCredentials(page, username, password, "注册并签发 JWT");
  await page.getByTestId("account-line").waitFor({ timeout });
}

/** Signs in from the signed-out lobby and waits for the account line. */
export async function signIn(page: Page, username: string, password: string): Promise<void> {
  await page.getByRole("button", { name: "登录已有账号" }).click();
  await submitCredentials(page, username, password, "登录进入角色大厅");
  await page.getByTestId("account-line").waitFor({ timeout });
}

export interface NewCharacter {
  readonly name: string;
  /** Left as the form has it (青绿) when absent; "" empties the field. */
  readonly rival?: string;
  readonly avatar?: "red" | "leaf";
}

/** Creates a character from the create card and waits for its card. */
export async function createCharacter(page: Page, character: NewCharacter): Promise<void> {
  const form = page.getByRole("form", { name: "新建角色" });
  await form.getByLabel(/^角色昵称/).fill(character.name);
  if (character.rival !== undefined) await form.getByLabel(/^宿敌名称/).fill(character.rival);
  if (character.avatar === "leaf") await form.getByLabel("叶子 (Leaf)").check();
  await form.getByRole("button", { name: "创建角色" }).click();
  await characterCard(page, character.name).waitFor({ timeout });
}

/** The card of the character of that name. */
export function characterCard(page: Page, name: string) {
  return page.getByRole("article", { name: new RegExp(`^Slot \\d · ${escapeRegExp(name)}$`) });
}

/** Presses the character's enter button and waits for the world view. */
export async function enterWorld(page: Page, name: string): Promise<void> {
  await characterCard(page, name).getByRole("button", { name: "进入关都大世界" }).click();
  await page.getByTestId("world-view").waitFor({ timeout });
}

/** Registers a new account from the signed-out lobby, creates the character and enters the world with it. */
export async function enterWorldAsNewAccount(page: Page, usernamePrefix: string, character: NewCharacter): Promise<void> {
  await goToLobby(page);
  await registerAccount(page, uniqueUsername(usernamePrefix), "correct-horse-1");
  await createCharacter(page, character);
  await enterWorld(page, character.name);
}

/** Leaves the world by "存盘返回选角" when in it, then signs out; waits for the sign-in form. */
export async function signOut(page: Page): Promise<void> {
  const leave = page.getByRole("button", { name: "存盘返回选角" });
  if (await leave.isVisible()) {
    await leave.click();
    await page.getByTestId("account-lobby").waitFor({ timeout });
  }
  await page.getByRole("button", { name: "退出账号" }).click();
  await page.getByRole("button", { name: "登录进入角色大厅" }).or(page.getByRole("button", { name: "注册并签发 JWT" })).first().waitFor({ timeout });
}

/** A user name no earlier test of the run has taken (3 to 24 characters of [A-Za-z0-9_]). */
export function uniqueUsername(prefix: string): string {
  return `${prefix}_${Date.now().toString(36)}${Math.floor(Math.random() * 1296).toString(36)}`.slice(0, 24);
}

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}
