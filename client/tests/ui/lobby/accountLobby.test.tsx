import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { serverEndpointOverrideKey } from "../../../src/net";
import { characterNamed, fakeGameServer, queueTicket } from "../shell/fakeShellServices";
import { click, fill, renderShellOnLobby, settle, signIn } from "../shell/renderShell";

const firstId = "00000000-0000-4000-8000-000000000001";
const secondId = "00000000-0000-4000-8000-000000000002";

beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("signing in and registering", () => {
  it("signs in, empties the password and shows the account line with its slot count", async () => {
    const server = fakeGameServer();
    server.characters = [characterNamed("小赤", 1, firstId)];
    await renderShellOnLobby(server);
    await signIn(server);
    expect(screen.getByTestId("account-line")).toHaveTextContent("已登录账号：red_01（角色权限：player）· 角色槽位 1/3");
    expect(server.services.listCharacters).toHaveBeenCalledWith("token-1");
    expect(screen.getByRole("article", { name: "Slot 1 · 小赤" })).toBeInTheDocument();
    click("退出账号");
    expect(screen.getByLabelText(/^账号用户名/)).toHaveValue("red_01");
    expect(screen.getByLabelText(/^登录密码/)).toHaveValue("");
  });

  it("shows the server's message on a wrong password and keeps both fields", async () => {
    const server = fakeGameServer();
    await renderShellOnLobby(server);
    await signIn(server, "red_01", "wrong-password");
    expect(screen.getByTestId("error-banner")).toHaveTextContent("用户名或密码错误");
    expect(screen.getByLabelText(/^账号用户名/)).toHaveValue("red_01");
    expect(screen.getByLabelText(/^登录密码/)).toHaveValue("wrong-password");
  });

  it("registers in the register mode with the mode's button text", async () => {
    const server = fakeGameServer();
    await renderShellOnLobby(server);
    click("注册新账号");
    fill(/^账号用户名/, "new_trainer");
    fill(/^登录密码/, "long-enough-1");
    click("注册并签发 JWT");
    await settle();
    expect(server.services.registerAccount).toHaveBeenCalledWith({ username: "new_trainer", password: "long-enough-1" });
    expect(screen.getByTestId("account-line")).toHaveTextContent("角色槽位 0/3");
  });
});

describe("server status", () => {
  it("is fetched when the tab opens, and a failed refresh puts the badge back to 检测中", async () => {
    const server = fakeGameServer();
    await renderShellOnLobby(server);
    await signIn(server);
    expect(server.services.fetchServerStatus).toHaveBeenCalledTimes(1);
    expect(screen.getByText("在线畅通")).toBeInTheDocument();
    vi.mocked(server.services.fetchServerStatus).mockRejectedValueOnce(new Error("down"));
    click("刷新分线状态");
    await settle();
    expect(screen.getByText("检测中")).toBeInTheDocument();
    expect(screen.queryByTestId("error-banner")).toBeNull();
  });
});

describe("characters", () => {
  it("creates with the default rival when the rival field is emptied, and hides the create card at three", async () => {
    const server = fakeGameServer();
    server.characters = [characterNamed("一号", 1, firstId), characterNamed("二号", 2, secondId)];
    await renderShellOnLobby(server);
    await signIn(server);
    expect(screen.getByText("+ 新建角色（空余槽位 1 个）")).toBeInTheDocument();
    fill(/^角色昵称/, "小蓝");
    fill(/^宿敌名称/, "   ");
    click("创建角色");
    await settle();
    expect(server.services.createCharacter).toHaveBeenCalledWith("token-1", {
      name: "小蓝",
      avatarPreset: "red_male",
      rivalName: "青绿",
      startingRegion: "kanto",
    });
    expect(screen.getByTestId("account-line")).toHaveTextContent("角色槽位 3/3");
    expect(screen.queryByRole("form", { name: "新建角色" })).toBeNull();
  });

  it("disables the active character's delete button", async () => {
    const server = fakeGameServer();
    server.characters = [characterNamed("一号", 1, firstId), characterNamed("二号", 2, secondId)];
    server.activeCharacterId = firstId;
    await renderShellOnLobby(server);
    await signIn(server);
    const active = screen.getByRole("article", { name: "Slot 1 · 一号" });
    expect(within(active).getByText("该角色当前持有活跃会话租约（进入将原子存盘并顶下旧窗口）")).toBeInTheDocument();
    expect(within(active).getByRole("button", { name: "删除" })).toBeDisabled();
    expect(within(screen.getByRole("article", { name: "Slot 2 · 二号" })).getByRole("button", { name: "删除" })).toBeEnabled();
  });

  it("confirms a deletion by the name with blanks around it, not by another letter case", async () => {
    const server = fakeGameServer();
    server.characters = [characterNamed("Ash", 1, firstId)];
    await renderShellOnLobby(server);
    await signIn(server);
    click("删除");
    const dialog = screen.getByRole("dialog", { name: "永久删除角色确认" });
    const confirm = within(dialog).getByRole("button", { name: "确认永久删除" });
    const field = within(dialog).getByPlaceholderText("Ash");
    fireEvent.change(field, { target: { value: "ash" } });
    expect(confirm).toBeDisabled();
    fireEvent.change(field, { target: { value: "  Ash  " } });
    expect(confirm).toBeEnabled();
    fireEvent.click(confirm);
    await settle();
    expect(server.services.deleteCharacter).toHaveBeenCalledWith("token-1", firstId, "Ash");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByTestId("shell-toast")).toHaveTextContent("角色已永久删除并释放槽位与昵称。");
    expect(screen.getByTestId("account-line")).toHaveTextContent("角色槽位 0/3");
  });

  it("closes the deletion dialog with Escape while its field has the focus", async () => {
    const server = fakeGameServer();
    server.characters = [characterNamed("Ash", 1, firstId)];
    await renderShellOnLobby(server);
    await signIn(server);
    click("删除");
    const field = within(screen.getByRole("dialog")).getByPlaceholderText("Ash");
    field.focus();
    fireEvent.keyDown(field, { key: "Escape", code: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("clamps the preferred channel and sends it with the entry", async () => {
    const server = fakeGameServer();
    server.characters = [characterNamed("小赤", 1, firstId)];
    await renderShellOnLobby(server);
    await signIn(server);
    const field = screen.getByLabelText("首选分线");
    for (const [typed, read] of [["250", "99"], ["0", "1"], ["abc", "1"], ["7", "7"]] as const) {
      fireEvent.change(field, { target: { value: typed } });
      expect(field).toHaveValue(Number(read));
    }
    click("进入关都大世界");
    await settle();
    expect(server.entries[0]).toMatchObject({ accessToken: "token-1", preferredChannelId: 7 });
    expect(server.entries[0]).not.toHaveProperty("queueTicketId");
  });
});

describe("the login queue", () => {
  async function queued(pollAfterMs: number) {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const server = fakeGameServer();
    server.characters = [characterNamed("小赤", 1, firstId)];
    server.entryOutcomes = [queueTicket({ pollAfterMs })];
    await renderShellOnLobby(server);
    await signIn(server);
    click("进入关都大世界");
    await settle();
    return server;
  }

  async function advance(ms: number) {
    await act(async () => {
      await vi.advanceTimersByTimeAsync(ms);
    });
    await settle();
  }

  it("updates the banner while waiting and enters with the ticket when ready", async () => {
    const server = await queued(1000);
    expect(screen.getByText("服务器当前满载，正在为角色「小赤」排队进服…")).toBeInTheDocument();
    expect(screen.getByText("当前排位：第 3 位 / 队列共 5 人 · 预计等待约 15 秒（就绪后自动进入）")).toBeInTheDocument();
    server.queueAnswers = [
      { ticketId: "ticket-0001", status: "waiting", position: 2, queueLength: 4, estimatedWaitSeconds: 10, pollAfterMs: 5000 },
      { ticketId: "ticket-0001", status: "ready", position: 0, queueLength: 4, estimatedWaitSeconds: 0, pollAfterMs: 5000 },
    ];
    await advance(1000);
    expect(screen.getByText("当前排位：第 2 位 / 队列共 4 人 · 预计等待约 10 秒（就绪后自动进入）")).toBeInTheDocument();
    // The interval of the status answer is not used: the next poll follows a second later.
    await advance(1000);
    expect(server.services.fetchQueueTicket).toHaveBeenCalledTimes(2);
    expect(server.entries).toHaveLength(2);
    expect(server.entries[1]).toMatchObject({ queueTicketId: "ticket-0001" });
    expect(screen.queryByRole("status", { name: "登录排队" })).toBeNull();
  });

  it("polls a 200 ms ticket every second", async () => {
    const server = await queued(200);
    server.queueAnswers = [
      { ticketId: "ticket-0001", status: "waiting", position: 3, queueLength: 5, estimatedWaitSeconds: 15, pollAfterMs: 200 },
    ];
    await advance(999);
    expect(server.services.fetchQueueTicket).not.toHaveBeenCalled();
    await advance(1);
    expect(server.services.fetchQueueTicket).toHaveBeenCalledTimes(1);
    await advance(2000);
    expect(server.services.fetchQueueTicket).toHaveBeenCalledTimes(3);
  });

  it("shows the expiry text when the ticket expires", async () => {
    const server = await queued(1000);
    server.queueAnswers = [
      { ticketId: "ticket-0001", status: "expired", position: 0, queueLength: 0, estimatedWaitSeconds: 0, pollAfterMs: 1000 },
    ];
    await advance(1000);
    expect(screen.getByTestId("error-banner")).toHaveTextContent("登录排队票据已过期，请重新进入。");
    expect(screen.queryByText(/正在为角色/)).toBeNull();
  });

  it("signing out while queued cancels the ticket with the old token and stops polling", async () => {
    const server = await queued(1000);
    click("退出账号");
    expect(server.services.cancelQueueTicket).toHaveBeenCalledWith("token-1", "ticket-0001");
    await advance(5000);
    expect(server.services.fetchQueueTicket).not.toHaveBeenCalled();
    await signIn(server);
    expect(screen.queryByText(/正在为角色/)).toBeNull();
  });
});

describe("the endpoint editor", () => {
  it("derives an empty WebSocket field, shows both in the notice and clears the field when the HTTP address is typed", async () => {
    await renderShellOnLobby();
    click("切换服务器地址");
    const wsField = screen.getByLabelText(/^Colyseus WS 地址/);
    fill("HTTP API 地址", "https://game.example.test/");
    expect(wsField).toHaveValue("");
    click("保存并切换地址");
    expect(screen.getByTestId("endpoint-notice")).toHaveTextContent(
      "已切换服务器地址：https://game.example.test（wss://game.example.test）",
    );
    expect(JSON.parse(localStorage.getItem(serverEndpointOverrideKey) ?? "null")).toEqual({
      httpBaseUrl: "https://game.example.test",
      wsBaseUrl: "wss://game.example.test",
    });
    expect(screen.getByText("自定义联调地址")).toBeInTheDocument();
    click("恢复默认");
    expect(screen.getByTestId("endpoint-notice")).toHaveTextContent(/^已恢复默认服务器地址：http/);
    expect(localStorage.getItem(serverEndpointOverrideKey)).toBeNull();
  });

  it("asks the new server for its status after a switch", async () => {
    const { server } = await renderShellOnLobby();
    expect(server.services.fetchServerStatus).toHaveBeenCalledTimes(1);
    click("切换服务器地址");
    fill("HTTP API 地址", "https://game.example.test");
    click("保存并切换地址");
    expect(server.services.fetchServerStatus).toHaveBeenCalledTimes(2);
  });

  it("says which address stays in use when the override cannot be stored", async () => {
    await renderShellOnLobby();
    const setItem = vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    try {
      click("切换服务器地址");
      fill("HTTP API 地址", "https://game.example.test");
      click("保存并切换地址");
      const notice = screen.getByTestId("endpoint-notice");
      expect(notice).toHaveTextContent(/^无法在本机保存服务器地址，后续请求仍将连接：http:\/\/127\.0\.0\.1:34001/);
      expect(notice).not.toHaveTextContent("已切换");
      expect(screen.queryByText("自定义联调地址")).toBeNull();
    } finally {
      setItem.mockRestore();
    }
  });

  it("puts an invalid address into the error banner", async () => {
    await renderShellOnLobby();
    click("切换服务器地址");
    fill("HTTP API 地址", "ftp://nowhere");
    click("保存并切换地址");
    expect(screen.getByTestId("error-banner")).not.toBeEmptyDOMElement();
    expect(screen.queryByTestId("endpoint-notice")).toBeNull();
  });
});
