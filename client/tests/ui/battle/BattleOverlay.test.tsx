import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { type BattleAction, type BattleState, keybindingPreset } from "../../../src/contract";
import { audioManager } from "../../../src/media";
import { BattleOverlay, type BattleOverlayProps } from "../../../src/ui/battle";
import { createModalLayerStack, ModalLayerProvider, type ModalLayerStack } from "../../../src/ui/common";
import { activeSummary, battleState, partyMember, settlement } from "../../../e2e/standin/battleFixtures";

const now = new Date("2026-12-19T08:00:00Z").getTime();

interface Harness {
  sent: BattleAction[];
  left: number;
  stack: ModalLayerStack;
  rerender(state: BattleState, change?: Partial<BattleOverlayProps>): void;
  unmount(): void;
}

function mount(state: BattleState, change: Partial<BattleOverlayProps> = {}): Harness {
  const sent: BattleAction[] = [];
  const harness = { sent, left: 0 } as Harness;
  const stack = createModalLayerStack();
  const element = (battle: BattleState, extra: Partial<BattleOverlayProps>) => (
    <ModalLayerProvider stack={stack}>
      <BattleOverlay
        battle={battle}
        nativeRuntime={false}
        cacheReady={false}
        fastText={false}
        keybindings={keybindingPreset("quillet_classic")}
        onSendAction={(action) => sent.push(action)}
        onCloseOrLeave={() => (harness.left += 1)}
        {...extra}
      />
    </ModalLayerProvider>
  );
  const view = render(element(state, change));
  harness.stack = stack;
  harness.rerender = (next, extra = change) => view.rerender(element(next, extra));
  harness.unmount = view.unmount;
  return harness;
}

function button(name: string | RegExp): HTMLButtonElement {
  return screen.getByRole("button", { name });
}

function advance(ms: number) {
  act(() => {
    vi.advanceTimersByTime(ms);
  });
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(now);
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("turn actions", () => {
  it("a move sends its slot once per turn, even on a double click", () => {
    const view = mount(battleState());
    fireEvent.click(button(/电击/));
    fireEvent.click(button(/电击/));
    fireEvent.click(button(/撞击/));
    expect(view.sent).toEqual([{ actionType: "move", moveSlotIndex: 1 }]);
    expect(button(/撞击/)).toBeDisabled();
    // The same turn and request again: still one action.
    view.rerender(battleState({ spectatorCount: 2 }));
    expect(button(/撞击/)).toBeDisabled();
    view.rerender(battleState({ turn: 2 }));
    fireEvent.click(button(/撞击/));
    expect(view.sent).toEqual([
      { actionType: "move", moveSlotIndex: 1 },
      { actionType: "move", moveSlotIndex: 2 },
    ]);
  });

  it("move buttons show effectiveness, type, class and PP; disabled moves cannot be used", () => {
    mount(battleState());
    const thunder = button(/电击/);
    expect(within(thunder).getByText("2× 效果绝佳")).toHaveAttribute("title", "2× (效果绝佳)");
    expect(thunder).toHaveTextContent("特殊 · 威力 40 · 命中 100");
    expect(thunder).toHaveTextContent("PP 30/35");
    expect(within(button(/撞击/)).getByText("1× 有效果")).toBeInTheDocument();
    expect(button(/叫声/).textContent).not.toMatch(/×/);
    expect(button(/水枪/)).toBeDisabled();
  });

  it("a forced switch opens the required switch tab with active and fainted members disabled", () => {
    const view = mount(battleState());
    view.rerender(battleState({ turn: 2, requestState: "switch" }));
    expect(screen.queryByRole("button", { name: "战斗" })).toBeNull();
    expect(button("切换（必选）")).toHaveAttribute("aria-pressed", "true");
    expect(button(/皮卡丘.*\(场上\)/)).toBeDisabled();
    expect(button(/种子/)).toBeDisabled();
    fireEvent.click(button(/小火龙/));
    expect(view.sent).toEqual([{ actionType: "switch", partySlotIndex: 3 }]);
    view.rerender(battleState({ turn: 2, requestState: "move" }));
    expect(button("战斗")).toHaveAttribute("aria-pressed", "true");
    expect(button(/电击/)).toBeEnabled();
  });

  it("a voluntary switch can be sent during a move request", () => {
    const view = mount(battleState());
    fireEvent.click(button("切换"));
    expect(button(/小火龙/)).toHaveTextContent("HP 20/39");
    expect(button(/小火龙/)).toHaveTextContent("灼伤");
    fireEvent.click(button(/小火龙/));
    expect(view.sent).toEqual([{ actionType: "switch", partySlotIndex: 3 }]);
  });

  it("bag items: revives only on fainted members, potions on standing ones, battle items without a target", () => {
    const view = mount(battleState());
    fireEvent.click(button("背包 (6)"));
    fireEvent.click(button("活力块 ×1"));
    expect(screen.getByText("选择要使用「活力块」的宝可梦：")).toBeInTheDocument();
    expect(button(/皮卡丘/)).toBeDisabled();
    expect(button(/小火龙/)).toBeDisabled();
    expect(button(/种子/)).toBeEnabled();
    fireEvent.click(button("返回列表"));
    fireEvent.click(button("伤药 ×3"));
    expect(button(/种子/)).toBeDisabled();
    expect(button(/小火龙/)).toHaveTextContent("HP 20/39 [brn]");
    fireEvent.click(button(/小火龙/));
    expect(view.sent).toEqual([{ actionType: "bag_item", itemId: 17, targetPartySlotIndex: 3 }]);
    view.rerender(battleState({ turn: 2 }));
    expect(screen.queryByText(/选择要使用/)).toBeNull();
    fireEvent.click(button("力量强化 ×2"));
    expect(view.sent.at(-1)).toEqual({ actionType: "bag_item", itemId: 57 });
  });

  it("balls, bag and hotbar tabs follow the battle kind and canUseBag", () => {
    const view = mount(battleState());
    fireEvent.click(button("精灵球 (5)"));
    fireEvent.click(button("投掷 精灵球 (剩余 ×5)"));
    expect(view.sent).toEqual([{ actionType: "bag_item", itemId: 4 }]);
    view.rerender(battleState({ kind: "trainer", turn: 2 }));
    expect(screen.queryByRole("button", { name: /精灵球 \(/ })).toBeNull();
    expect(button("背包 (6)")).toBeInTheDocument();
    view.rerender(battleState({ kind: "trainer", turn: 2, canUseBag: false }));
    expect(screen.queryByRole("button", { name: /背包/ })).toBeNull();
    expect(screen.queryByRole("button", { name: /对战快捷键/ })).toBeNull();
  });

  it("the battle hotbar shows key labels and sends the slot with the active member as target", () => {
    const keybindings = keybindingPreset("quillet_classic");
    const view = mount(battleState(), {
      keybindings: { ...keybindings, bindings: { ...keybindings.bindings, hotbar_1: ["KeyQ"], hotbar_2: [] } },
    });
    fireEvent.click(button("对战快捷键 (1)"));
    const filled = button(/伤药/);
    expect(filled).toHaveTextContent(/^Q伤药×3$/);
    expect(screen.getAllByRole("button", { name: /空槽/ })[0]).toHaveTextContent(/^2空槽$/);
    expect(screen.getAllByRole("button", { name: /空槽/ })).toHaveLength(8);
    for (const empty of screen.getAllByRole("button", { name: /空槽/ })) expect(empty).toBeDisabled();
    fireEvent.click(filled);
    expect(view.sent).toEqual([{ actionType: "hotbar_slot", slotIndex: 1, targetPartySlotIndex: 1 }]);
  });

  it("without an own active member the moves grid and the summary button are hidden", () => {
    const party = battleState().ownParty!.map((member) => ({ ...member, active: false }));
    mount(battleState({ ownParty: party }));
    expect(screen.queryByRole("button", { name: /电击/ })).toBeNull();
    expect(screen.queryByRole("button", { name: "资料" })).toBeNull();
  });

  it("run sends run when escape is allowed", () => {
    const view = mount(battleState());
    fireEvent.click(button("逃跑"));
    expect(view.sent).toEqual([{ actionType: "run" }]);
    view.rerender(battleState({ turn: 2, canEscape: false }));
    expect(screen.queryByRole("button", { name: "逃跑" })).toBeNull();
  });
});

describe("forfeit", () => {
  it("is locked in the first turn of a trainer battle and confirmed from turn 2", () => {
    const view = mount(battleState({ kind: "trainer" }));
    const locked = button("投降（需第2回合）");
    expect(locked).toBeDisabled();
    expect(locked).toHaveAttribute("title", "第 1 回合结束前无法投降（词条 5038）");
    view.rerender(battleState({ kind: "trainer", turn: 2 }));
    expect(button("投降此对战")).toHaveAttribute("title", "投降此对战（词条 5116）");
    fireEvent.click(button("投降此对战"));
    const dialog = screen.getByRole("dialog", { name: "确认投降此对战？（词条 5039）" });
    expect(dialog).toHaveTextContent("训练家对战投降将按战败处理，队伍恢复满状态并送回最近宝可梦中心。");
    fireEvent.click(within(dialog).getByRole("button", { name: "继续战斗" }));
    expect(view.sent).toEqual([]);
    fireEvent.click(button("投降此对战"));
    fireEvent.click(button("确认投降"));
    expect(view.sent).toEqual([{ actionType: "forfeit" }]);
    expect(screen.queryByRole("dialog", { name: /确认投降/ })).toBeNull();
  });

  it("is not offered in a wild battle", () => {
    mount(battleState());
    expect(screen.queryByRole("button", { name: /投降/ })).toBeNull();
  });

  it("Escape closes the dialog first, through the layers and from the keyboard", () => {
    const view = mount(battleState({ kind: "pvp_duel", turn: 3 }));
    fireEvent.click(button("投降此对战"));
    expect(screen.getByRole("dialog", { name: /确认投降/ })).toHaveTextContent("投降后本场 1v1 切磋将立即判定对手获胜。");
    act(() => {
      view.stack.closeTop();
    });
    expect(screen.queryByRole("dialog", { name: /确认投降/ })).toBeNull();
    fireEvent.click(button("投降此对战"));
    fireEvent.keyDown(window, { key: "Escape", code: "Escape" });
    expect(screen.queryByRole("dialog", { name: /确认投降/ })).toBeNull();
    // With the dialog gone the battle view stays: Escape closes nothing beneath it.
    act(() => {
      view.stack.closeTop();
    });
    expect(screen.getByRole("dialog", { name: /1v1 玩家实时切磋/ })).toBeInTheDocument();
    expect(view.sent).toEqual([]);
    expect(view.left).toBe(0);
  });

  it("the waiting bar keeps the forfeit button", () => {
    mount(battleState({ kind: "trainer", turn: 2, requestState: "wait" }));
    expect(screen.getByText("已提交本回合行动，正在等待对手选择…")).toBeInTheDocument();
    expect(button("投降此对战")).toHaveAttribute("title", "投降此对战");
  });
});

describe("sides and badges", () => {
  const damage = [
    { seq: 1, turn: 2, side: "p1" as const, targetSpeciesId: 25, targetName: "皮卡丘", deltaPercent: -25, remainingHpPercent: 61 },
    { seq: 2, turn: 2, side: "p2" as const, targetSpeciesId: 16, targetName: "波波", deltaPercent: 12.5, remainingHpPercent: 88 },
  ];

  it("the second player sees its own combatant, name and counts on the own panel", () => {
    mount(
      battleState({
        kind: "pvp_duel",
        role: "p2",
        p1Name: "小赤",
        p2Name: "小青",
        p1RemainingCount: 3,
        p2RemainingCount: 1,
        p2TotalCount: 2,
        lastTurnDamageEvents: damage,
        p2Active: activeSummary({ speciesId: 16, displayName: "波波", hpPercent: 88 }),
        ownParty: [partyMember(1, { speciesId: 16, active: true, currentHp: 15, maxHp: 17 })],
      }),
    );
    const own = screen.getByRole("region", { name: "己方" });
    const foe = screen.getByRole("region", { name: "对手" });
    expect(own).toHaveTextContent("波波");
    expect(own).toHaveTextContent("小青 (1/2)");
    expect(own).toHaveTextContent("HP 15 / 17");
    expect(within(own).getByTestId("damage-badge")).toHaveTextContent("+12.5%");
    expect(foe).toHaveTextContent("皮卡丘");
    expect(foe).toHaveTextContent("小赤 (3/3)");
    expect(foe).toHaveTextContent("HP 86%");
    expect(within(foe).getByTestId("damage-badge")).toHaveTextContent("-25.0%");
  });

  it.each([
    [1, "trainer", 0],
    [1, "pvp_duel", 2],
    [0, "pvp_duel", 0],
    [2, "wild", 2],
  ] as const)("damage level %d in a %s battle shows %d badges", (level, kind, count) => {
    mount(battleState({ kind, turn: 2, lastTurnDamageEvents: damage }), { showDamagePercentageLevel: level });
    expect(screen.queryAllByTestId("damage-badge")).toHaveLength(count);
  });

  it("a missing combatant shows the waiting placeholder", () => {
    mount(battleState({ p2Active: null }));
    const foe = screen.getByRole("region", { name: "对手" });
    expect(foe).toHaveTextContent("等待派宠");
    expect(foe).toHaveTextContent("---");
    expect(foe).toHaveTextContent("Lv.--");
  });
});

describe("clocks", () => {
  it("the countdown ticks every 500 ms and turns red at 10 seconds", () => {
    mount(battleState({ turnDeadlineAtMs: now + 12_000 }));
    const countdown = screen.getByTestId("turn-countdown");
    expect(countdown).toHaveTextContent("12s");
    expect(countdown).toHaveAttribute("data-urgent", "false");
    advance(2000);
    expect(countdown).toHaveTextContent("10s");
    expect(countdown).toHaveAttribute("data-urgent", "true");
    expect(countdown.className).toContain("text-rose-400");
    advance(20_000);
    expect(countdown).toHaveTextContent("0s");
  });

  it("a finished battle shows no countdown and its clock stops", () => {
    const view = mount(battleState({ startedAtEpochMs: now - 65_000, turnDeadlineAtMs: now + 8000 }));
    expect(screen.getByTitle("战斗总耗时（词条 5201）")).toHaveTextContent("01:05");
    advance(3000);
    expect(screen.getByTitle("战斗总耗时（词条 5201）")).toHaveTextContent("01:08");
    view.rerender(battleState({ startedAtEpochMs: now - 65_000, phase: "finished", requestState: "finished", settlement: settlement() }));
    expect(screen.queryByTestId("turn-countdown")).toBeNull();
    advance(5000);
    expect(screen.getByTitle("战斗总耗时（词条 5201）")).toHaveTextContent("01:08");
  });

  it("without a start time the clock runs from the first state of the room", () => {
    const view = mount(battleState());
    advance(4000);
    view.rerender(battleState({ turn: 2 }));
    advance(3000);
    expect(screen.getByTitle("战斗总耗时（词条 5201）")).toHaveTextContent("00:07");
  });

  it("every timer is cleared on unmount", () => {
    const view = mount(battleState({ turnDeadlineAtMs: now + 30_000 }));
    expect(vi.getTimerCount()).toBeGreaterThan(0);
    view.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("settlement and replay", () => {
  function playBattle(change: Partial<BattleOverlayProps> = {}): Harness {
    const view = mount(battleState({ turnDeadlineAtMs: now + 20_000 }), change);
    view.rerender(battleState({ turn: 2, eventsLog: ["a", "b", "c"], p2Active: activeSummary({ hpPercent: 50 }) }));
    view.rerender(
      battleState({
        turn: 3,
        phase: "finished",
        requestState: "finished",
        eventsLog: ["a", "b", "c", "d"],
        p2Active: activeSummary({ hpPercent: 0, fainted: true }),
        settlement: settlement({ outcome: "p1_win", goldAwarded: 80 }),
      }),
    );
    return view;
  }

  it("shows the settlement and leaves from both buttons", () => {
    const view = playBattle();
    expect(screen.getByText("小赤 获胜！")).toBeInTheDocument();
    expect(screen.getByText("战利品奖金：+₽80")).toBeInTheDocument();
    fireEvent.click(button("确认并返回大世界"));
    fireEvent.click(button("返回大世界"));
    expect(view.left).toBe(2);
  });

  it("replays the recorded frames over the live state, one step every 1,100 ms", () => {
    playBattle();
    fireEvent.click(button("快速回放 (3 帧)"));
    expect(screen.getByText("快速回放帧 1/3")).toBeInTheDocument();
    expect(screen.getByText("第 1 回合")).toBeInTheDocument();
    expect(screen.getByText("帧 1 / 3（仅内存安全脱敏帧）")).toBeInTheDocument();
    // The bottom area follows the live state.
    expect(button("确认并返回大世界")).toBeInTheDocument();
    advance(1099);
    expect(screen.getByText("第 1 回合")).toBeInTheDocument();
    advance(1);
    expect(screen.getByText("第 2 回合")).toBeInTheDocument();
    advance(1100);
    expect(screen.getByText("第 3 回合")).toBeInTheDocument();
    expect(button("播放回放")).toBeInTheDocument();
    expect(button("下一帧")).toBeDisabled();
    fireEvent.click(button("上一帧"));
    expect(screen.getByText("帧 2 / 3（仅内存安全脱敏帧）")).toBeInTheDocument();
    fireEvent.click(button("关闭回放"));
    expect(screen.queryByText(/快速回放帧/)).toBeNull();
    expect(screen.getByText("第 3 回合")).toBeInTheDocument();
  });

  it("steps every 550 ms with fast replay; the step timer goes with the view", () => {
    const view = playBattle({ fastBattleReplay: true });
    fireEvent.click(button("快速回放 (3 帧)"));
    advance(550);
    expect(screen.getByText("第 2 回合")).toBeInTheDocument();
    expect(vi.getTimerCount()).toBeGreaterThan(0);
    view.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it("a one-frame battle offers no replay", () => {
    mount(battleState({ phase: "finished", requestState: "finished", settlement: settlement() }));
    expect(screen.getByText("已安全脱离野生战斗")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: /快速回放/ })).toBeNull();
  });
});

describe("spectating, log, cries and summary", () => {
  it("a spectator gets a read-only view and leaves from the bar or the header", () => {
    const view = mount(battleState({ role: "spectator", kind: "pvp_duel", spectatorCount: 3 }));
    expect(screen.getByText("只读观战视角（迷雾防透视保护中）")).toBeInTheDocument();
    expect(screen.getByText("观战 3")).toBeInTheDocument();
    expect(screen.getByText("正在实时同步双方权威回合演出…")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: /电击/ })).toBeNull();
    fireEvent.click(button("离开观战"));
    fireEvent.click(button("退出观战"));
    expect(view.left).toBe(2);
  });

  it("in the desktop shell a foe cries once for each species it shows in a battle", () => {
    const play = vi.spyOn(audioManager, "playCryAudio").mockReturnValue(undefined);
    const view = mount(battleState(), { nativeRuntime: true, cacheReady: true });
    view.rerender(battleState({ turn: 2 }), { nativeRuntime: true, cacheReady: true });
    expect(play.mock.calls).toEqual([["local-asset://localhost/audio/cries/16.wav"]]);
    view.rerender(battleState({ turn: 3, p2Active: activeSummary({ speciesId: 19, displayName: "小拉达" }) }), {
      nativeRuntime: true,
      cacheReady: true,
    });
    expect(play).toHaveBeenCalledTimes(2);
    expect(play).toHaveBeenLastCalledWith("local-asset://localhost/audio/cries/19.wav");
  });

  it("no cry and no sprite without a ready cache", () => {
    const play = vi.spyOn(audioManager, "playCryAudio").mockReturnValue(undefined);
    mount(battleState());
    expect(play).not.toHaveBeenCalled();
    expect(screen.queryByRole("img", { name: "波波" })).toBeNull();
  });

  it("a sprite that fails to load falls back to the placeholder card; the next species tries again", () => {
    vi.spyOn(audioManager, "playCryAudio").mockReturnValue(undefined);
    const shinyFoe = activeSummary({ isShiny: true });
    const view = mount(battleState({ p2Active: shinyFoe }), { nativeRuntime: true, cacheReady: true });
    const image = screen.getByRole("img", { name: "波波" });
    expect(image).toHaveAttribute("src", "local-asset://localhost/sprites/battle/16_front_shiny.webp");
    fireEvent.error(image);
    const card = within(screen.getByRole("region", { name: "对手" })).getByTestId("battle-sprite-placeholder");
    expect(card).toHaveTextContent("#016");
    expect(card.className).toContain("amber");
    view.rerender(battleState({ turn: 2, p2Active: activeSummary({ speciesId: 19, displayName: "小拉达" }) }), {
      nativeRuntime: true,
      cacheReady: true,
    });
    expect(screen.getByRole("img", { name: "小拉达" })).toBeInTheDocument();
  });

  it("the log shows every line and scrolls to its end", () => {
    const scrollTo = vi.fn();
    Element.prototype.scrollTo = scrollTo as unknown as typeof Element.prototype.scrollTo;
    const view = mount(battleState(), { fastText: true });
    view.rerender(battleState({ turn: 2, eventsLog: ["一", "二", "三"] }), { fastText: true });
    expect(within(screen.getByRole("log")).getAllByText(/./)).toHaveLength(3);
    expect(scrollTo).toHaveBeenLastCalledWith(expect.objectContaining({ behavior: "instant" }));
  });

  it("the summary opens above the view from the switch list and closes before the view", () => {
    const view = mount(battleState());
    fireEvent.click(button("切换"));
    fireEvent.click(screen.getAllByRole("button", { name: "查看资料" })[2]!);
    expect(screen.getAllByRole("dialog")).toHaveLength(2);
    expect(screen.getAllByRole("dialog")[1]).toHaveTextContent("#004");
    act(() => {
      view.stack.closeTop();
    });
    expect(screen.getAllByRole("dialog")).toHaveLength(1);
    fireEvent.click(button("资料"));
    expect(screen.getAllByRole("dialog")[1]).toHaveTextContent("#025");
  });
});
