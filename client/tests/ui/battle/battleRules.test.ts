import { describe, expect, it } from "vitest";
import type { DamagePercentageLevel, BattleKind } from "../../../src/contract";
import { emptyReplay, type BattleReplay, maxReplayFrames, replayReducer } from "../../../src/ui/battle/battleReplay";
import {
  battlePerspective,
  battleSpriteUrl,
  battleStatusBadge,
  canTargetWithItem,
  countdownSeconds,
  damageBadgeFor,
  displayedBattleState,
  elapsedSeconds,
  formatBattleClock,
  isForfeitLocked,
  isForfeitOffered,
  moveAccentClass,
  shouldShowDamagePercent,
} from "../../../src/ui/battle/battleRules";
import { hpBarTone } from "../../../src/ui/common";
import { moveButtonView, settlementView } from "../../../src/ui/battle/battleTexts";
import { activeSummary, battleState, moveOption, settlement } from "../../../e2e/standin/battleFixtures";

describe("battle status badge", () => {
  it.each([
    [{ fainted: true, statusCondition: "par" }, "fnt", "濒死"],
    [{ fainted: false, statusCondition: "slp" }, "slp", "沉睡"],
    [{ fainted: false, statusCondition: "tox" }, "tox", "中剧毒"],
    [{ fainted: false, statusCondition: "par" }, "par", "麻痹"],
    [{ fainted: false, statusCondition: "confused" }, "alive", "CONFUSED"],
    [{ fainted: false, statusCondition: null }, "alive", "存活"],
  ])("%o is %s %s", (member, code, text) => {
    expect(battleStatusBadge(member)).toMatchObject({ code, text });
  });

  it("is absent without a member", () => {
    expect(battleStatusBadge(null)).toBeNull();
  });
});

describe("small rules", () => {
  it.each([
    [51, "bg-emerald-400"],
    [50, "bg-amber-400"],
    [21, "bg-amber-400"],
    [20, "bg-rose-500"],
    [0, "bg-rose-500"],
  ])("hp %d is %s", (percent, tone) => expect(hpBarTone(percent)).toBe(tone));

  it.each<[DamagePercentageLevel, BattleKind, boolean]>([
    [0, "pvp_duel", false],
    [1, "trainer", false],
    [1, "wild", false],
    [1, "pvp_duel", true],
    [2, "wild", true],
  ])("damage percent at level %d in %s: %s", (level, kind, shown) => {
    expect(shouldShowDamagePercent(level, kind)).toBe(shown);
  });

  it.each([
    [0, "00:00"],
    [59.9, "00:59"],
    [3725, "62:05"],
    [-4, "00:00"],
    [Number.NaN, "00:00"],
  ])("clock of %d reads %s", (seconds, text) => expect(formatBattleClock(seconds)).toBe(text));

  it("sprite urls need the native shell and a ready cache", () => {
    const shiny = activeSummary({ speciesId: 6, isShiny: true });
    expect(battleSpriteUrl(shiny, "front", true, true)).toBe("local-asset://localhost/sprites/battle/6_front_shiny.webp");
    expect(battleSpriteUrl(activeSummary({ speciesId: 25 }), "back", true, true)).toBe(
      "local-asset://localhost/sprites/battle/25_back.webp",
    );
    expect(battleSpriteUrl(shiny, "front", false, true)).toBeNull();
    expect(battleSpriteUrl(shiny, "front", true, false)).toBeNull();
  });

  it.each([
    [1000, 0, 1],
    [10_000, 0, 10],
    [10_001, 0, 11],
    [5000, 9000, 0],
  ])("countdown to %d at %d is %d s", (deadline, now, seconds) => expect(countdownSeconds(deadline, now)).toBe(seconds));

  it("elapsed seconds are floored and never negative", () => {
    expect(elapsedSeconds(1000, 3999)).toBe(2);
    expect(elapsedSeconds(5000, 1000)).toBe(0);
  });

  it("move borders fall back to neutral outside the chart", () => {
    expect(moveAccentClass(2)).toBe("border-red-500");
    expect(moveAccentClass(18)).toBe("border-slate-600");
    expect(moveAccentClass(undefined)).toBe("border-slate-600");
  });

  it.each([
    [28, true, true],
    [28, false, false],
    [29, true, true],
    [17, true, false],
    [17, false, true],
  ])("item %d on a member fainted=%s: %s", (itemId, fainted, allowed) => {
    expect(canTargetWithItem(itemId, { fainted })).toBe(allowed);
  });
});

describe("perspective and displayed state", () => {
  it("p2 sees its own side as own, with names and counts swapped", () => {
    const state = battleState({ role: "p2", kind: "pvp_duel", p1Name: "甲", p2Name: "乙", p1RemainingCount: 3, p2RemainingCount: 1 });
    const { own, foe } = battlePerspective(state);
    expect([own.side, own.name, own.remaining, own.active]).toEqual(["p2", "乙", 1, state.p2Active]);
    expect([foe.side, foe.name, foe.remaining, foe.active]).toEqual(["p1", "甲", 3, state.p1Active]);
  });

  it.each(["p1", "spectator"] as const)("%s sees p1 as own", (role) => {
    expect(battlePerspective(battleState({ role })).own.side).toBe("p1");
  });

  it("the displayed state is the replay frame only while the replay is open", () => {
    const live = battleState({ turn: 5 });
    const frames = [battleState({ turn: 1 }), battleState({ turn: 2 })];
    expect(displayedBattleState(live, { open: true, frames, index: 1 }).turn).toBe(2);
    expect(displayedBattleState(live, { open: false, frames, index: 1 }).turn).toBe(5);
    expect(displayedBattleState(live, { open: true, frames, index: 7 }).turn).toBe(5);
  });

  it("damage badges take the side's last event", () => {
    const events = [
      { seq: 1, turn: 2, side: "p2" as const, targetSpeciesId: 16, targetName: "波波", deltaPercent: -12.34, remainingHpPercent: 80 },
      { seq: 2, turn: 2, side: "p1" as const, targetSpeciesId: 25, targetName: "皮卡丘", deltaPercent: 5, remainingHpPercent: 90 },
      { seq: 3, turn: 2, side: "p2" as const, targetSpeciesId: 16, targetName: "波波", deltaPercent: -30, remainingHpPercent: 50 },
    ];
    expect(damageBadgeFor(events, "p2")).toEqual({ text: "-30.0%", negative: true });
    expect(damageBadgeFor(events, "p1")).toEqual({ text: "+5.0%", negative: false });
    expect(damageBadgeFor(events.slice(1, 2), "p2")).toBeNull();
  });
});

describe("forfeit", () => {
  it.each([
    ["wild", 5, undefined, false, false],
    ["trainer", 1, undefined, true, true],
    ["trainer", 2, undefined, true, false],
    ["pvp_duel", 2, 3, true, true],
    ["pvp_duel", 3, 3, true, false],
  ] as const)("%s at turn %d (min %s): offered %s, locked %s", (kind, turn, minForfeitTurn, offered, locked) => {
    const state = battleState({ kind, turn, ...(minForfeitTurn === undefined ? {} : { minForfeitTurn }) });
    expect(isForfeitOffered(state)).toBe(offered);
    if (offered) expect(isForfeitLocked(state)).toBe(locked);
  });
});

describe("move buttons", () => {
  const pack = { packName: "p", locale: "zh-Hans" as const, overrides: { moves: { "84": "十万伏特?" } } };

  it.each([
    // Electric against Normal/Flying: super effective.
    [84, ["Normal", "Flying"], "2× 效果绝佳"],
    // Normal against Rock: resisted.
    [33, ["Rock", "Ground"], "½× 效果不好"],
    [33, ["Ghost"], "0× 没有效果"],
    [33, ["Fire"], "1× 有效果"],
  ])("move %d against %o reads %s", (moveId, types, badge) => {
    const view = moveButtonView(moveOption(1, moveId), types, null);
    expect(view.effectiveness && view.effectiveness.badgeLabel + " " + view.effectiveness.zhHint).toBe(badge);
  });

  it("status moves and foes without types get no badge", () => {
    expect(moveButtonView(moveOption(1, 45), ["Normal"], null).effectiveness).toBeNull();
    expect(moveButtonView(moveOption(1, 84), [], null).effectiveness).toBeNull();
    expect(moveButtonView(moveOption(1, 84), null, null).effectiveness).toBeNull();
  });

  it("names, chips and details come from the dictionary, moves from the string pack", () => {
    expect(moveButtonView(moveOption(1, 84, { currentPp: 7, maxPp: 30 }), null, pack)).toMatchObject({
      name: "十万伏特?",
      typeLabel: "电",
      accentClass: "border-yellow-300",
      detail: "特殊 · 威力 40 · 命中 100",
      pp: "PP 7/30",
    });
    expect(moveButtonView(moveOption(1, 45), null, null).detail).toBe("变化 · 威力 -- · 命中 100");
  });

  it("a move missing from the dictionary shows its id", () => {
    expect(moveButtonView(moveOption(2, 99_999), ["Normal"], null)).toMatchObject({
      name: "99999",
      typeLabel: null,
      accentClass: "border-slate-600",
      effectiveness: null,
      detail: "变化 · 威力 -- · 命中 --",
    });
  });
});

describe("settlement texts", () => {
  const names = { p1Name: "小赤", p2Name: "小青" };
  const captured = {
    pokemonId: "6f1f7a52-3f0e-4c64-9a57-3a1f0a4d2c11",
    speciesId: 16,
    level: 5,
    isShiny: false,
  };

  it.each([
    [settlement({ outcome: "p2_win" }), "trophy", "小青 获胜！"],
    [settlement({ outcome: "escaped" }), "back", "已安全脱离野生战斗"],
    [settlement({ outcome: "aborted" }), "shield", "对战已结束"],
    [settlement({ outcome: "wild_captured" }), "check", "捕获成功！宝可梦已原子落库"],
  ])("%o", (value, icon, headline) => {
    expect(settlementView(value, names)).toMatchObject({ icon, headline });
  });

  it("a capture into a box reads one-based, with gold, the first badge and evolutions", () => {
    const view = settlementView(
      settlement({
        outcome: "wild_captured",
        capturedPokemon: { ...captured, locationType: "pc_box", partySlot: null, boxIndex: 0, boxSlot: null },
        goldAwarded: 120,
        badgeAwarded: "FLAG_BADGE01_GET",
        evolutions: [{ pokemonId: captured.pokemonId, fromSpeciesId: 4, toSpeciesId: 5, level: 16 }],
      }),
      names,
    );
    expect(view.lines.map((line) => line.text)).toEqual([
      "去向：随身队伍已满 6 只 → 自动存入 PC 存储箱 #1（格位 1）",
      "战利品奖金：+₽120",
      "获得「灰色徽章」与「招式学习器３９（岩石封锁）」！",
      "进化完成：小火龙 → 火恐龙 (Lv.16)",
    ]);
  });

  it("a capture into the party names the slot; other badges add nothing", () => {
    const view = settlementView(
      settlement({
        outcome: "wild_captured",
        capturedPokemon: { ...captured, locationType: "party", partySlot: 4, boxIndex: null, boxSlot: null },
        badgeAwarded: "FLAG_BADGE02_GET",
      }),
      names,
    );
    expect(view.lines.map((line) => line.text)).toEqual(["去向：随身队伍 第 4 槽位"]);
  });
});

describe("replay", () => {
  function recordAll(states: ReturnType<typeof battleState>[], start: BattleReplay = emptyReplay): BattleReplay {
    return states.reduce((replay, state) => replayReducer(replay, { type: "record", state }), start);
  }

  it("keeps changed states and drops repeats", () => {
    const replay = recordAll([
      battleState({ turn: 1 }),
      battleState({ turn: 1, spectatorCount: 4 }),
      battleState({ turn: 1, eventsLog: ["a", "b", "c"] }),
      battleState({ turn: 1, eventsLog: ["a", "b", "c"], p2Active: activeSummary({ hpPercent: 40 }) }),
      battleState({ turn: 1, eventsLog: ["a", "b", "c"], p2Active: null }),
      battleState({ turn: 1, eventsLog: ["a", "b", "c"], p2Active: null }),
      battleState({ turn: 1, eventsLog: ["a", "b", "c"], p2Active: null, phase: "finished" }),
    ]);
    expect(replay.frames).toHaveLength(5);
  });

  it("records nothing after turn 100 and at most 300 frames", () => {
    const turns = Array.from({ length: 120 }, (_, index) => battleState({ turn: index + 1 }));
    expect(recordAll(turns).frames.map((frame) => frame.turn).at(-1)).toBe(100);
    const many = Array.from({ length: 400 }, (_, index) => battleState({ turn: 1, eventsLog: Array(index).fill("x") }));
    expect(recordAll(many).frames).toHaveLength(maxReplayFrames);
  });

  it("a new battle room restarts the frames and closes the replay", () => {
    const first = replayReducer(recordAll([battleState({ turn: 1 }), battleState({ turn: 2 })]), { type: "start" });
    const next = replayReducer(first, { type: "record", state: battleState({ battleRoomId: "battle-2", turn: 1 }) });
    expect(next).toMatchObject({ roomId: "battle-2", open: false, index: 0, playing: false });
    expect(next.frames).toHaveLength(1);
  });

  it("steps, stops on the last frame and plays again from the start", () => {
    let replay = replayReducer(recordAll([1, 2, 3, 4].map((turn) => battleState({ turn }))), { type: "start" });
    expect(replay).toMatchObject({ open: true, index: 0, playing: true });
    replay = replayReducer(replay, { type: "tick" });
    replay = replayReducer(replay, { type: "tick" });
    expect(replay).toMatchObject({ index: 2, playing: true });
    replay = replayReducer(replay, { type: "tick" });
    expect(replay).toMatchObject({ index: 3, playing: false });
    replay = replayReducer(replay, { type: "tick" });
    expect(replay.index).toBe(3);
    replay = replayReducer(replay, { type: "next" });
    expect(replay.index).toBe(3);
    replay = replayReducer(replay, { type: "toggle_play" });
    expect(replay).toMatchObject({ index: 0, playing: true });
    replay = replayReducer(replay, { type: "next" });
    expect(replay).toMatchObject({ index: 1, playing: false });
    replay = replayReducer(replay, { type: "previous" });
    replay = replayReducer(replay, { type: "previous" });
    expect(replay.index).toBe(0);
    replay = replayReducer(replayReducer(replay, { type: "toggle_play" }), { type: "close" });
    expect(replay).toMatchObject({ open: false, playing: false });
  });
});
