import { act, fireEvent, render, screen } from "@testing-library/react";
import { ClientApp } from "../../../src/ui/shell";
import { characterNamed, type FakeGameServer, fakeGameServer, snapshotFor } from "./fakeShellServices";

/** Lets pending promises and the renders they cause run. */
export async function settle(): Promise<void> {
  await act(async () => {
    for (let round = 0; round < 5; round += 1) await Promise.resolve();
  });
}

export function fill(label: string | RegExp, value: string): void {
  fireEvent.change(screen.getByLabelText(label), { target: { value } });
}

export function click(name: string | RegExp): void {
  fireEvent.click(screen.getByRole("button", { name }));
}

/** The shell on its online tab against a fake game server. */
export async function renderShellOnLobby(server: FakeGameServer = fakeGameServer()) {
  const view = render(<ClientApp services={server.services} />);
  click("关都大世界联机");
  await settle();
  return { server, view };
}

export async function signIn(server: FakeGameServer, username = "red_01", password = "correct-horse"): Promise<void> {
  fill(/^账号用户名/, username);
  fill(/^登录密码/, password);
  click("登录进入角色大厅");
  await settle();
  void server;
}

/** Signs in with one character and enters the world; the fake session's first snapshot arrives. */
export async function renderShellInWorld(server: FakeGameServer = fakeGameServer()) {
  const who = characterNamed("小赤", 1, "00000000-0000-4000-8000-000000000001");
  server.characters = [who];
  await renderShellOnLobby(server);
  await signIn(server);
  click("进入关都大世界");
  await settle();
  act(() => server.callbacks().onSnapshotChange(snapshotFor(who)));
  // The world view loads apart from the first screen.
  await screen.findByTestId("world-view", {}, { timeout: 15_000 });
  return { server, who, session: server.sessions[0]! };
}
