import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { PvpChallengeInvite } from "../../../src/contract";
import { boxMon, localCharacterId, mon, monId, pc, player, rpg } from "./hubFixtures";
import { renderHub } from "./renderHub";

const center = "MAP_VIRIDIAN_CITY_POKEMON_CENTER_1F";
afterEach(() => {
  vi.unstubAllGlobals();
});

const hub = renderHub;

const button = (name: string | RegExp) => screen.getByRole("button", { name });
const boxSelect = () => screen.getByRole("combobox", { name: "选择存储箱" }) as HTMLSelectElement;
const targetSelect = () => screen.getByRole("combobox", { name: "批量移动目标箱" }) as HTMLSelectElement;
const optionTexts = (select: HTMLSelectElement) => [...select.options].map((option) => option.textContent);
const boxRows = () => within(screen.getByRole("list", { name: "存储箱宝可梦" })).getAllByRole("listitem");

describe("center tab", () => {
  it("asks to go to a Pokemon Center elsewhere", () => {
    hub({ openTab: "center_pc", rpgState: rpg() });
    expect(screen.getByText(/^请先进入常磐市或尼比市的「宝可梦中心 1F」/)).toBeInTheDocument();
  });

  it("sends pc_open before switching to the tab at a Pokemon Center", () => {
    const order: string[] = [];
    const view = hub({ openTab: "party", rpgState: rpg(), mapId: center });
    view.spies.onOpenPcStorage.mockImplementation(() => order.push("pc_open"));
    view.onChangeTab.mockImplementation((tab) => order.push(String(tab)));
    fireEvent.click(screen.getByRole("tab", { name: "乔伊 / PC箱" }));
    expect(order).toEqual(["pc_open", "center_pc"]);
    fireEvent.click(button("一键满状态恢复"));
    expect(view.spies.onNurseJoyHeal).toHaveBeenCalledOnce();
    fireEvent.click(button("刷新箱子"));
    expect(view.spies.onOpenPcStorage).toHaveBeenCalledTimes(2);
  });

  it("offers 8 boxes before a PC state, then the unlocked boxes with their names", () => {
    const view = hub({ openTab: "center_pc", rpgState: rpg(), mapId: center });
    expect(boxSelect().options).toHaveLength(8);
    expect(targetSelect().options).toHaveLength(8);
    expect(screen.getByText("当前存储箱为空（点击右上角“刷新箱子”可同步数据）。")).toBeInTheDocument();
    view.update({ pcState: pc({ unlockedBoxes: 12, boxNames: { "11": "闪光" } }) });
    expect(boxSelect().options).toHaveLength(12);
    expect(optionTexts(boxSelect()).at(-1)).toBe("箱 #12 · 闪光");
    expect(optionTexts(targetSelect()).at(-1)).toBe("移至箱 #12 (闪光)");
    expect(targetSelect().value).toBe("1");
  });

  it("clamps the selected box and the batch target on each PC state", () => {
    const view = hub({ openTab: "center_pc", rpgState: rpg(), mapId: center, pcState: pc({ unlockedBoxes: 12 }) });
    fireEvent.change(boxSelect(), { target: { value: "11" } });
    fireEvent.change(targetSelect(), { target: { value: "10" } });
    view.update({ pcState: pc({ unlockedBoxes: 4 }) });
    expect(boxSelect().value).toBe("3");
    expect(targetSelect().value).toBe("3");
    expect(screen.getByPlaceholderText("自定义箱 #4 名称...")).toBeInTheDocument();
    fireEvent.click(button("持久化排当前箱"));
    expect(view.spies.onSortPcBoxes).toHaveBeenLastCalledWith("single_box", "level", 3);
  });

  it("sends the two persistent sorts with the criterion of the view order", () => {
    const view = hub({ openTab: "center_pc", rpgState: rpg(), mapId: center, pcState: pc() });
    fireEvent.click(button("持久化排当前箱"));
    fireEvent.change(screen.getByRole("combobox", { name: "视图/排序依据" }), { target: { value: "dex" } });
    fireEvent.click(button("持久化排当前箱"));
    fireEvent.click(button("持久化全箱重排"));
    expect(view.spies.onSortPcBoxes.mock.calls).toEqual([
      ["single_box", "level", 0],
      ["single_box", "species_id", 0],
      ["all_boxes", "species_id"],
    ]);
    expect(button("对战箱（三期排位开放）")).toBeDisabled();
  });

  it("renames with the trimmed text and refuses blank names", () => {
    const view = hub({ openTab: "center_pc", rpgState: rpg(), mapId: center, pcState: pc() });
    const field = screen.getByRole("textbox", { name: "自定义箱名" }) as HTMLInputElement;
    fireEvent.change(field, { target: { value: "   " } });
    expect(button("保存箱名")).toBeDisabled();
    fireEvent.change(field, { target: { value: "  草系之家  " } });
    fireEvent.click(button("保存箱名"));
    expect(view.spies.onRenamePcBox).toHaveBeenCalledExactlyOnceWith(0, "草系之家");
    expect(field.value).toBe("");
    expect(field.maxLength).toBe(20);
  });

  const boxed = pc({
    unlockedBoxes: 3,
    pokemon: [boxMon(11, 2, 0, { speciesId: 25 }), boxMon(12, 2, 1, { speciesId: 16 }), boxMon(13, 0, 0, { speciesId: 7 })],
  });

  it("moves the selection in selection order, then empties it", () => {
    const view = hub({ openTab: "center_pc", rpgState: rpg(), mapId: center, pcState: boxed });
    fireEvent.change(boxSelect(), { target: { value: "2" } });
    fireEvent.click(screen.getByRole("checkbox", { name: "多选 波波" }));
    fireEvent.click(within(screen.getByRole("list", { name: "存储箱宝可梦" })).getByRole("listitem", { name: "皮卡丘" }), { shiftKey: true });
    expect(screen.getAllByText("已多选 2 只").length).toBeGreaterThan(0);
    fireEvent.change(targetSelect(), { target: { value: "0" } });
    fireEvent.click(button("批量跨箱移动"));
    expect(view.spies.onBatchMovePcPokemon).toHaveBeenCalledExactlyOnceWith([monId(12), monId(11)], 0);
    expect(button("批量跨箱移动")).toBeDisabled();
    expect(screen.queryByRole("button", { name: "清空选择" })).toBeNull();
  });

  it("box rows: Alt+click wraps to box 1, Ctrl+click withdraws, buttons withdraw and swap with the lead", () => {
    const view = hub({ openTab: "center_pc", rpgState: rpg(), mapId: center, pcState: boxed });
    fireEvent.change(boxSelect(), { target: { value: "2" } });
    expect(screen.getByText("存储箱 #3 中的宝可梦（勾选或 Shift+左键多选 · Ctrl+左键快捷取出）")).toBeInTheDocument();
    expect(boxRows().map((item) => item.textContent)).toEqual(["[格1] 皮卡丘 Lv.10取出换队首", "[格2] 波波 Lv.10取出换队首"]);
    const [first] = boxRows();
    expect(fireEvent.click(first!, { ctrlKey: true })).toBe(false);
    expect(view.spies.onPcTransfer).toHaveBeenLastCalledWith({ operation: "withdraw_to_party", pokemonId: monId(11) });
    fireEvent.click(within(first!).getByRole("button", { name: "换队首" }));
    expect(view.spies.onPcTransfer).toHaveBeenLastCalledWith({ operation: "swap", firstPokemonId: monId(1), secondPokemonId: monId(11) });
    fireEvent.click(first!, { altKey: true, ctrlKey: true, shiftKey: true });
    expect(boxSelect().value).toBe("0");
    expect(boxRows()).toHaveLength(1);
    expect(screen.queryByRole("dialog", { name: "确认放生宝可梦？" })).toBeNull();
  });

  it("party column: Ctrl+click deposits even a lone member while its button is disabled", () => {
    const view = hub({ openTab: "center_pc", rpgState: rpg({ party: [mon(1)] }), mapId: center, pcState: pc() });
    const column = within(screen.getByRole("list", { name: "随身队伍（Ctrl+左键快捷存入）" }));
    expect(column.getByRole("button", { name: "存入箱子 →" })).toBeDisabled();
    fireEvent.click(column.getByRole("listitem"), { ctrlKey: true });
    expect(view.spies.onPcTransfer).toHaveBeenCalledExactlyOnceWith({ operation: "deposit_to_box", pokemonId: monId(1) });
    fireEvent.contextMenu(column.getByRole("listitem"));
    expect(screen.getByRole("dialog", { name: "宝可梦格子菜单 · 小火龙 (Lv.10)" })).toBeInTheDocument();
  });

  it("a box Pokemon's menu withdraws and may be released beside a party of one", () => {
    const view = hub({ openTab: "center_pc", rpgState: rpg({ party: [mon(1)] }), mapId: center, pcState: boxed });
    fireEvent.keyDown(boxRows()[0]!, { key: "Enter" });
    const menu = within(screen.getByRole("dialog", { name: "宝可梦格子菜单 · 杰尼龟 (Lv.10)" }));
    expect(menu.getAllByRole("button").map((entry) => entry.textContent)).toEqual([
      "资料（Ctrl+右键）",
      "取出至队伍首个空格（Ctrl+左键）",
      "放生（Shift+Ctrl+左键）",
      "取消",
    ]);
    expect(menu.getByRole("button", { name: "放生（Shift+Ctrl+左键）" })).toBeEnabled();
    fireEvent.click(menu.getByRole("button", { name: "取出至队伍首个空格（Ctrl+左键）" }));
    expect(view.spies.onPcTransfer).toHaveBeenCalledExactlyOnceWith({ operation: "withdraw_to_party", pokemonId: monId(13) });
  });

  it("keeps the box, view order and typed name across tab changes", () => {
    const view = hub({ openTab: "center_pc", rpgState: rpg(), mapId: center, pcState: boxed });
    fireEvent.change(boxSelect(), { target: { value: "2" } });
    fireEvent.change(screen.getByRole("combobox", { name: "视图/排序依据" }), { target: { value: "name" } });
    fireEvent.change(screen.getByRole("textbox", { name: "自定义箱名" }), { target: { value: "电" } });
    fireEvent.click(screen.getByRole("tab", { name: "背包" }));
    fireEvent.click(button("关闭"));
    expect(screen.queryByRole("dialog", { name: "RPG 中心" })).toBeNull();
    view.update({ openTab: "party" });
    fireEvent.click(screen.getByRole("tab", { name: "乔伊 / PC箱" }));
    expect(boxSelect().value).toBe("2");
    expect((screen.getByRole("combobox", { name: "视图/排序依据" }) as HTMLSelectElement).value).toBe("name");
    expect(screen.getByRole("textbox", { name: "自定义箱名" })).toHaveValue("电");
  });
});

describe("players tab", () => {
  const others = [
    player(1, { characterId: localCharacterId, name: "我自己" }),
    player(2, { name: "小茂", leadSpeciesId: 25 }),
    player(3, { name: "小霞", battleMode: "pve", battleRoomId: "" }),
    player(4, { name: "小刚", battleMode: "pvp", battleRoomId: "battle-9" }),
  ];
  const row = (name: string) => screen.getByRole("listitem", { name });

  it("lists the other players with their battle chips and actions", () => {
    const view = hub({ openTab: "players_pvp", onlinePlayers: others });
    expect(screen.getAllByRole("listitem").map((item) => item.getAttribute("aria-label"))).toEqual(["小茂", "小霞", "小刚"]);
    expect(within(row("小茂")).getByText("坐标 (3, 4) · 跟随 #25 皮卡丘")).toBeInTheDocument();
    expect(within(row("小霞")).getByText("PvE 对战中")).toBeInTheDocument();
    expect(within(row("小刚")).getByText("PvP 切磋中")).toBeInTheDocument();
    fireEvent.click(button("当前真实等级"));
    fireEvent.click(within(row("小霞")).getByRole("button", { name: "切磋" }));
    expect(view.spies.onSendPvpChallenge).toHaveBeenCalledExactlyOnceWith(others[2]!.characterId, "unscaled");
    fireEvent.click(within(row("小刚")).getByRole("button", { name: "观战" }));
    expect(view.spies.onSpectateBattle).toHaveBeenCalledExactlyOnceWith(others[3]!.characterId);
    expect(view.onChangeTab).toHaveBeenCalledWith(null);
  });

  it("shows the empty text without other players", () => {
    hub({ openTab: "players_pvp", onlinePlayers: [others[0]!] });
    expect(screen.getByText("当前地图分线暂无其他同屏在线玩家。")).toBeInTheDocument();
  });

  it("the menu of a player in a PvE battle without a room offers neither challenge nor spectating", () => {
    hub({ openTab: "players_pvp", onlinePlayers: others });
    fireEvent.contextMenu(row("小霞"));
    const menu = within(screen.getByRole("dialog", { name: "玩家菜单 · 小霞" }));
    expect(menu.getByRole("button", { name: "挑战（1v1 PvP）" })).toBeDisabled();
    expect(menu.getByRole("button", { name: "观战" })).toBeDisabled();
    expect(menu.getByRole("button", { name: /邀请加入公会/ })).toBeDisabled();
    expect(menu.getByText("需会长/副会长")).toBeInTheDocument();
    expect(menu.getByRole("button", { name: /交易/ })).toBeDisabled();
  });

  it("social entries follow the friend and block lists", () => {
    const friend = others[1]!;
    const view = hub({
      openTab: "players_pvp",
      onlinePlayers: others,
      friendCharacterIds: new Set([friend.characterId]),
      blockedCharacterIds: new Set([friend.characterId]),
      canInviteToGuild: true,
    });
    fireEvent.keyDown(row("小茂"), { key: " " });
    fireEvent.click(button("移除好友"));
    fireEvent.contextMenu(row("小茂"));
    fireEvent.click(button("解除拉黑"));
    fireEvent.contextMenu(row("小茂"));
    fireEvent.click(button("邀请加入公会"));
    fireEvent.contextMenu(row("小茂"));
    fireEvent.click(button("私聊 / 私聊窗口"));
    expect(view.spies.onRemoveFriendPlayer).toHaveBeenCalledExactlyOnceWith(friend.characterId, "小茂");
    expect(view.spies.onUnblockPlayer).toHaveBeenCalledExactlyOnceWith(friend.characterId, "小茂");
    expect(view.spies.onInviteGuildPlayer).toHaveBeenCalledExactlyOnceWith(friend.characterId, "小茂");
    expect(view.spies.onStartWhisperPlayer).toHaveBeenCalledExactlyOnceWith("小茂");
    expect(view.onChangeTab).toHaveBeenLastCalledWith(null);
  });

  it.each([
    ["the clipboard takes the name", () => Promise.resolve(), true],
    ["the clipboard refuses", () => Promise.reject(new Error("denied")), false],
  ])("copy name when %s", async (_case, writeText, copied) => {
    vi.stubGlobal("navigator", { ...navigator, clipboard: { writeText: vi.fn(writeText) } });
    const view = hub({ openTab: "players_pvp", onlinePlayers: others });
    fireEvent.contextMenu(row("小茂"));
    await act(async () => void fireEvent.click(button("复制名字")));
    if (copied) {
      await waitFor(() => expect(view.spies.onCopyPlayerName).toHaveBeenCalledExactlyOnceWith("小茂"));
      expect(screen.queryByRole("alert")).toBeNull();
    } else {
      await waitFor(() => expect(screen.getByRole("alert")).toHaveTextContent("小茂"));
      expect(view.spies.onCopyPlayerName).not.toHaveBeenCalled();
    }
  });
});

describe("invite card", () => {
  const invite = (levelMode: "flat_50" | "unscaled"): PvpChallengeInvite => ({
    challengeId: "challenge-0001",
    challengerCharacterId: "33333333-3333-4333-8333-000000000002",
    targetCharacterId: localCharacterId,
    challengerName: "小茂",
    targetName: "小赤",
    levelMode,
    expiresAtMs: 1_900_000_000_000,
  });

  it.each([
    ["flat_50", "平级 Lv.50 标准赛", "婉拒", false],
    ["unscaled", "当前真实等级赛", "接受对战", true],
  ] as const)("%s with the window closed reads %s; %s answers %s", (mode, rule, choice, accept) => {
    const view = hub({ incomingInvite: invite(mode) });
    const card = screen.getByRole("alertdialog", { name: "收到同屏 1v1 切磋挑战！" });
    expect(card).toHaveTextContent(`玩家 小茂 邀请你进行实时对战（赛制：${rule}，无损沙盒模式）。`);
    fireEvent.click(within(card).getByRole("button", { name: choice }));
    expect(view.spies.onRespondPvpChallenge).toHaveBeenCalledExactlyOnceWith("challenge-0001", accept);
    expect(view.spies.onDismissInvite).toHaveBeenCalledOnce();
  });
});
