import { act, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { pendingSendTimeoutMs } from "../../../src/ui/hub/pendingSend";
import { mon, monId, pc, rpg } from "./hubFixtures";
import { renderHub } from "./renderHub";

const center = "MAP_VIRIDIAN_CITY_POKEMON_CENTER_1F";
afterEach(() => {
  vi.useRealTimers();
});

const hub = renderHub;

const row = (name: string) => screen.getByRole("listitem", { name });
const dialog = (name: string) => screen.queryByRole("dialog", { name });

describe("party rows", () => {
  const twoMembers = rpg({ party: [mon(1), mon(2, { speciesId: 1 })] });

  it.each([
    ["Shift+Ctrl+click opens the release dialog", { shiftKey: true, ctrlKey: true }, "MAP_PALLET_TOWN", "release"],
    ["Shift+click selects", { shiftKey: true }, "MAP_PALLET_TOWN", "select"],
    ["Ctrl+click at a Pokemon Center deposits", { ctrlKey: true }, center, "deposit"],
    ["Ctrl+click elsewhere does nothing", { ctrlKey: true }, "MAP_PALLET_TOWN", "nothing"],
  ] as const)("%s", (_case, modifiers, mapId, outcome) => {
    const view = hub({ openTab: "party", rpgState: twoMembers, mapId });
    const notPrevented = fireEvent.click(row("小火龙"), modifiers);
    expect(notPrevented).toBe(false);
    expect(dialog("确认放生宝可梦？") !== null).toBe(outcome === "release");
    expect(screen.queryByText("已多选 1 只") !== null).toBe(outcome === "select");
    if (outcome === "deposit") {
      expect(view.spies.onPcTransfer).toHaveBeenCalledExactlyOnceWith({ operation: "deposit_to_box", pokemonId: monId(1) });
    } else {
      expect(view.spies.onPcTransfer).not.toHaveBeenCalled();
    }
  });

  it("opens the menu on right click, the summary on Ctrl+right click, the menu on Enter and Space", () => {
    hub({ openTab: "party", rpgState: twoMembers });
    expect(fireEvent.contextMenu(row("小火龙"))).toBe(false);
    expect(dialog("宝可梦格子菜单 · 小火龙 (Lv.10)")).not.toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "取消" }));
    expect(fireEvent.contextMenu(row("小火龙"), { ctrlKey: true })).toBe(false);
    expect(dialog("#004 小火龙 ♂")).not.toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "关闭 (Esc)" }));
    for (const key of ["Enter", " "]) {
      expect(fireEvent.keyDown(row("妙蛙种子"), { key })).toBe(false);
      expect(dialog("宝可梦格子菜单 · 妙蛙种子 (Lv.10)")).not.toBeNull();
      fireEvent.click(screen.getByRole("button", { name: "取消" }));
    }
  });

  it("a plain click on a row, or a click on one of its buttons, is left alone", () => {
    const view = hub({ openTab: "party", rpgState: twoMembers });
    expect(fireEvent.click(row("小火龙"))).toBe(true);
    fireEvent.click(within(row("小火龙")).getByRole("button", { name: "↓ 下移" }), { shiftKey: true });
    expect(screen.queryByText("已多选 1 只")).toBeNull();
    expect(view.spies.onReorderParty).toHaveBeenCalledOnce();
  });

  it("opens the menu after a 420 ms touch, not after a shorter one", () => {
    vi.useFakeTimers();
    hub({ openTab: "party", rpgState: twoMembers });
    fireEvent.touchStart(row("小火龙"));
    act(() => void vi.advanceTimersByTime(400));
    fireEvent.touchEnd(row("小火龙"));
    act(() => void vi.advanceTimersByTime(100));
    expect(dialog("宝可梦格子菜单 · 小火龙 (Lv.10)")).toBeNull();
    fireEvent.touchStart(row("小火龙"));
    act(() => void vi.advanceTimersByTime(420));
    expect(dialog("宝可梦格子菜单 · 小火龙 (Lv.10)")).not.toBeNull();
  });

  it("shows the row's details", () => {
    const shiny = mon(1, { isShiny: true, statusCondition: "psn", nickname: "阿火", currentHp: 12, exp: 150 });
    hub({ openTab: "party", rpgState: rpg({ party: [shiny], followerPokemonId: monId(1) }) });
    const item = row("阿火");
    for (const text of ["#1", "★闪光", "Lv.10", "跟随中", "PSN", "HP 12/30 · EXP 150/200 · 性格 adamant", "抓 (30/35)"]) {
      expect(within(item).getByText(text)).toBeInTheDocument();
    }
    expect(within(item).queryByRole("button", { name: "↑ 上移" })).toBeNull();
    expect(within(item).queryByRole("button", { name: "↓ 下移" })).toBeNull();
  });

  it("shows the empty party text without state", () => {
    hub({ openTab: "party" });
    expect(screen.getByText("随身队伍为空。请前往真新镇大木博士研究所领取初始御三家搭档！")).toBeInTheDocument();
    expect(screen.getByText("₽ 0")).toBeInTheDocument();
  });
});

describe("pending sends", () => {
  it("a second 下移 before the next state sends nothing; the new state releases the rows", () => {
    const state = rpg({ party: [mon(1), mon(2, { speciesId: 1 }), mon(3, { speciesId: 7 })] });
    const view = hub({ openTab: "party", rpgState: state });
    const down = within(row("小火龙")).getByRole("button", { name: "↓ 下移" });
    fireEvent.click(down);
    fireEvent.click(down);
    expect(view.spies.onReorderParty).toHaveBeenCalledExactlyOnceWith(monId(1), monId(2));
    expect(within(row("妙蛙种子")).getByRole("button", { name: "↑ 上移" })).toBeDisabled();
    const names = () => screen.getAllByRole("listitem").map((item) => item.getAttribute("aria-label"));
    expect(names()).toEqual(["小火龙", "妙蛙种子", "杰尼龟"]);
    const [first, second, third] = state.party;
    view.update({ rpgState: { ...state, party: [second!, first!, third!] } });
    expect(names()).toEqual(["妙蛙种子", "小火龙", "杰尼龟"]);
    expect(within(row("小火龙")).getByRole("button", { name: "↓ 下移" })).toBeEnabled();
  });

  it("is released by an RPG refusal", () => {
    const view = hub({ openTab: "party", rpgState: rpg(), rpgErrorCount: 0 });
    fireEvent.click(within(row("小火龙")).getByRole("button", { name: "↓ 下移" }));
    expect(within(row("妙蛙种子")).getByRole("button", { name: "↑ 上移" })).toBeDisabled();
    view.update({ rpgErrorCount: 1 });
    expect(within(row("妙蛙种子")).getByRole("button", { name: "↑ 上移" })).toBeEnabled();
  });

  it("is released after 3 s without an answer", () => {
    vi.useFakeTimers();
    const view = hub({ openTab: "party", rpgState: rpg() });
    fireEvent.click(within(row("小火龙")).getByRole("button", { name: "↓ 下移" }));
    act(() => void vi.advanceTimersByTime(pendingSendTimeoutMs - 1));
    expect(within(row("妙蛙种子")).getByRole("button", { name: "↑ 上移" })).toBeDisabled();
    act(() => void vi.advanceTimersByTime(1));
    fireEvent.click(within(row("妙蛙种子")).getByRole("button", { name: "↑ 上移" }));
    expect(view.spies.onReorderParty).toHaveBeenCalledTimes(2);
  });

  it("holds the follower, move-to-front and move learn sends too", () => {
    const learner = mon(2, {
      speciesId: 1,
      pendingLearnMoves: [52],
      moves: [10, 33, 45, 22].map((moveId) => ({ moveId, currentPp: 5, maxPp: 10 })),
    });
    const view = hub({ openTab: "party", rpgState: rpg({ party: [mon(1), learner] }) });
    const learn = screen.getByRole("dialog", { name: "升级习得新招式！" });
    fireEvent.click(within(learn).getByRole("button", { name: /^撞击/ }));
    fireEvent.click(within(learn).getByRole("button", { name: "放弃学习「火花」" }));
    expect(view.spies.onResolveMoveLearn).toHaveBeenCalledExactlyOnceWith(monId(2), 52, "replace", 1);
    fireEvent.click(within(row("妙蛙种子")).getByRole("button", { name: "操作菜单" }));
    expect(screen.getByRole("button", { name: "选为跟随" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "移前（设为队首）" })).toBeDisabled();
  });
});

describe("release", () => {
  it("refuses the last living member with a warning and a disabled confirm", () => {
    const state = rpg({ party: [mon(1), mon(2, { speciesId: 1, currentHp: 0 })] });
    const view = hub({ openTab: "party", rpgState: state, pcState: pc() });
    fireEvent.click(within(row("小火龙")).getByRole("button", { name: "操作菜单" }));
    expect(screen.getByRole("button", { name: "放生（Shift+Ctrl+左键）" })).toBeDisabled();
    fireEvent.click(row("小火龙"), { shiftKey: true, ctrlKey: true });
    expect(screen.getByRole("alert")).toHaveTextContent("无法放生唯一剩余的可战斗宝可梦（服务端同样会硬拦截）。");
    expect(screen.getByRole("button", { name: "确认放生" })).toBeDisabled();
    fireEvent.click(within(screen.getByRole("dialog", { name: "确认放生宝可梦？" })).getByRole("button", { name: "取消" }));
    expect(dialog("确认放生宝可梦？")).toBeNull();
    expect(view.spies.onReleasePokemon).not.toHaveBeenCalled();
  });

  it("releases from the menu and closes the dialog and the menu", () => {
    const view = hub({ openTab: "party", rpgState: rpg() });
    fireEvent.contextMenu(row("妙蛙种子"));
    fireEvent.click(screen.getByRole("button", { name: "放生（Shift+Ctrl+左键）" }));
    expect(screen.getByText("确定要放生 妙蛙种子 (Lv.10) 吗？放生后将无法找回。")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "确认放生" }));
    expect(view.spies.onReleasePokemon).toHaveBeenCalledExactlyOnceWith(monId(2));
    expect(screen.queryByRole("dialog", { name: /确认放生|宝可梦格子菜单/ })).toBeNull();
  });
});

describe("slot menu", () => {
  it("offers the entries of a party member and sends each once", () => {
    const view = hub({ openTab: "party", rpgState: rpg({ followerPokemonId: monId(1) }), mapId: center });
    fireEvent.contextMenu(row("小火龙"));
    const menu = screen.getByRole("dialog", { name: "宝可梦格子菜单 · 小火龙 (Lv.10)" });
    expect(within(menu).getAllByRole("button").map((button) => button.textContent)).toEqual([
      "资料（Ctrl+右键）",
      "收回跟随",
      "移至 PC 首个空格（Ctrl+左键）",
      "放生（Shift+Ctrl+左键）",
      "取消",
    ]);
    fireEvent.click(within(menu).getByRole("button", { name: "收回跟随" }));
    expect(view.spies.onHideFollowerPokemon).toHaveBeenCalledOnce();
    view.update({ rpgState: rpg({ followerPokemonId: monId(1) }) });
    fireEvent.contextMenu(row("妙蛙种子"));
    fireEvent.click(screen.getByRole("button", { name: "移前（设为队首）" }));
    expect(view.spies.onReorderParty).toHaveBeenCalledExactlyOnceWith(monId(2), monId(1));
  });
});

describe("layers", () => {
  it("Escape closes the summary, then the release dialog, then the menu, then the window", () => {
    const view = hub({ openTab: "party", rpgState: rpg() });
    fireEvent.contextMenu(row("小火龙"));
    fireEvent.click(screen.getByRole("button", { name: "放生（Shift+Ctrl+左键）" }));
    fireEvent.contextMenu(row("妙蛙种子"), { ctrlKey: true });
    const open = () =>
      ["#001 妙蛙种子 ♂", "确认放生宝可梦？", "宝可梦格子菜单 · 小火龙 (Lv.10)", "RPG 中心"].filter((name) => dialog(name) !== null);
    expect(open()).toEqual(["#001 妙蛙种子 ♂", "确认放生宝可梦？", "宝可梦格子菜单 · 小火龙 (Lv.10)", "RPG 中心"]);
    const escape = () => act(() => void fireEvent.keyDown(document.body, { key: "Escape" }));
    escape();
    expect(open()).toEqual(["确认放生宝可梦？", "宝可梦格子菜单 · 小火龙 (Lv.10)", "RPG 中心"]);
    escape();
    expect(open()).toEqual(["宝可梦格子菜单 · 小火龙 (Lv.10)", "RPG 中心"]);
    escape();
    expect(open()).toEqual(["RPG 中心"]);
    expect(view.onChangeTab).not.toHaveBeenCalled();
    escape();
    expect(open()).toEqual([]);
    expect(view.onChangeTab).toHaveBeenCalledExactlyOnceWith(null);
    expect(view.stack.size).toBe(0);
  });

  it("a click on the window's backdrop keeps it open; a menu's backdrop closes the menu", () => {
    hub({ openTab: "party", rpgState: rpg() });
    fireEvent.contextMenu(row("小火龙"));
    const menuBackdrop = screen.getByRole("dialog", { name: "宝可梦格子菜单 · 小火龙 (Lv.10)" }).parentElement!;
    fireEvent.mouseDown(menuBackdrop);
    expect(dialog("宝可梦格子菜单 · 小火龙 (Lv.10)")).toBeNull();
    fireEvent.mouseDown(screen.getByRole("dialog", { name: "RPG 中心" }).parentElement!);
    expect(dialog("RPG 中心")).not.toBeNull();
  });

  it("the move learn dialog shows with the window closed and advances on each new state", () => {
    const four = [10, 33, 45, 22].map((moveId) => ({ moveId, currentPp: 5, maxPp: 10 }));
    const state = rpg({
      party: [mon(1, { pendingLearnMoves: [52], moves: four }), mon(2, { speciesId: 1, pendingLearnMoves: [73], moves: four })],
    });
    const view = hub({ rpgState: state });
    expect(dialog("RPG 中心")).toBeNull();
    const learn = screen.getByRole("dialog", { name: "升级习得新招式！" });
    expect(learn).toHaveTextContent("小火龙 想要学习新招式 「火花」，但已经记住了 4 个招式。请选择一个招式遗忘并替换，或放弃学习：");
    expect(within(learn).getAllByText(/^PP /).map((node) => node.textContent)).toEqual(["PP 5/10", "PP 5/10", "PP 5/10", "PP 5/10"]);
    fireEvent.click(within(learn).getByRole("button", { name: "放弃学习「火花」" }));
    expect(view.spies.onResolveMoveLearn).toHaveBeenCalledExactlyOnceWith(monId(1), 52, "skip");
    const [first, second] = state.party;
    view.update({ rpgState: { ...state, party: [{ ...first!, pendingLearnMoves: [] }, second!] } });
    expect(screen.getByRole("dialog", { name: "升级习得新招式！" })).toHaveTextContent("妙蛙种子 想要学习新招式 「寄生种子」");
  });
});
