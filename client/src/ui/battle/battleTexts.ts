// The battle view's texts built from state: names, move buttons, titles and the settlement.
import {
  type BattleKind,
  type BattleMoveOption,
  type BattlePartyMember,
  type BattleSettlement,
  type BattleState,
  computeTypeEffectiveness,
  type CustomStringPack,
  type DexMoveEntry,
  lookupLocalizedString,
  type TypeEffectiveness,
  typeChart,
} from "../../contract";
import { offlineDexData } from "../../contract/gameData";
import type { HudIconKind } from "../../media";
import { moveAccentClass } from "./battleRules";

export function speciesName(speciesId: number): string {
  return lookupLocalizedString(offlineDexData, "species", speciesId, "zh-Hans");
}

export function itemName(itemId: number): string {
  return lookupLocalizedString(offlineDexData, "items", itemId, "zh-Hans");
}

export function memberName(member: Pick<BattlePartyMember, "nickname" | "speciesId">): string {
  return member.nickname !== null && member.nickname !== "" ? member.nickname : speciesName(member.speciesId);
}

export interface MoveButtonView {
  readonly name: string;
  /** The type's Chinese label; none without dictionary data or for a type outside the chart. */
  readonly typeLabel: string | null;
  readonly accentClass: string;
  readonly effectiveness: TypeEffectiveness | null;
  readonly detail: string;
  readonly pp: string;
}

function dexMove(moveId: number): DexMoveEntry | undefined {
  const key = String(moveId);
  return Object.hasOwn(offlineDexData.moves, key) ? offlineDexData.moves[key] : undefined;
}

function damageClassLabel(damageClass: string | undefined): string {
  if (damageClass === "physical") return "物理";
  if (damageClass === "special") return "特殊";
  return "变化";
}

export function moveButtonView(
  move: BattleMoveOption,
  foeTypes: readonly string[] | null,
  customStringPack: CustomStringPack | null | undefined,
): MoveButtonView {
  const entry = dexMove(move.moveId);
  const name = lookupLocalizedString(offlineDexData, "moves", move.moveId, "zh-Hans", customStringPack ?? null);
  const typeLabel = entry ? (typeChart.types.find((type) => type.id === entry.typeId)?.labelZh ?? null) : null;
  const effectiveness =
    entry && foeTypes && foeTypes.length > 0 ? computeTypeEffectiveness(entry.damageClass, entry.typeId, foeTypes) : null;
  const power = entry?.power ?? null;
  const accuracy = entry?.accuracy ?? null;
  return {
    name,
    typeLabel,
    accentClass: moveAccentClass(entry?.typeId),
    effectiveness,
    detail:
      damageClassLabel(entry?.damageClass) +
      " · 威力 " +
      (power === null ? "--" : String(power)) +
      " · 命中 " +
      (accuracy === null ? "--" : String(accuracy)),
    pp: "PP " + move.currentPp + "/" + move.maxPp,
  };
}

export const effectivenessToneClass: Readonly<Record<TypeEffectiveness["tone"], string>> = {
  super: "bg-emerald-500/85 text-white",
  resist: "bg-amber-500/85 text-slate-950",
  immune: "bg-rose-600/85 text-white",
  neutral: "bg-slate-500/80 text-white",
};

export function battleTitle(state: Pick<BattleState, "kind" | "levelMode">): { readonly icon: HudIconKind; readonly text: string } {
  switch (state.kind) {
    case "wild":
      return { icon: "encounter", text: "野生草丛遭遇" };
    case "trainer":
      return { icon: "trophy", text: "关都训练家对战" };
    case "pvp_duel":
      return { icon: "pvp", text: "1v1 玩家实时切磋 (" + (state.levelMode === "unscaled" ? "真实等级" : "平级 Lv.50") + ")" };
  }
}

export function forfeitDialogText(kind: BattleKind): string {
  return kind === "pvp_duel"
    ? "投降后本场 1v1 切磋将立即判定对手获胜。"
    : "训练家对战投降将按战败处理，队伍恢复满状态并送回最近宝可梦中心。";
}

export interface SettlementView {
  readonly icon: HudIconKind;
  readonly headline: string;
  readonly lines: readonly { readonly text: string; readonly trophy: boolean }[];
}

export const firstBadgeFlag = "FLAG_BADGE01_GET";

function settlementHeadline(settlement: BattleSettlement, state: Pick<BattleState, "p1Name" | "p2Name">): string {
  switch (settlement.outcome) {
    case "wild_captured":
      return "捕获成功！宝可梦已原子落库";
    case "p1_win":
      return state.p1Name + " 获胜！";
    case "p2_win":
      return state.p2Name + " 获胜！";
    case "escaped":
      return "已安全脱离野生战斗";
    case "blackout_respawn":
      return "战斗失利，已免扣金送回最近宝可梦中心满血复活";
    case "tie":
    case "aborted":
      return "对战已结束";
  }
}

function settlementIcon(settlement: BattleSettlement): HudIconKind {
  switch (settlement.outcome) {
    case "wild_captured":
      return "check";
    case "p1_win":
    case "p2_win":
      return "trophy";
    case "escaped":
      return "back";
    default:
      return "shield";
  }
}

export function settlementView(settlement: BattleSettlement, state: Pick<BattleState, "p1Name" | "p2Name">): SettlementView {
  const lines: { text: string; trophy: boolean }[] = [];
  const captured = settlement.capturedPokemon;
  if (captured) {
    const place =
      captured.locationType === "party"
        ? "随身队伍 第 " + captured.partySlot + " 槽位"
        : "随身队伍已满 6 只 → 自动存入 PC 存储箱 #" + ((captured.boxIndex ?? 0) + 1) + "（格位 " + ((captured.boxSlot ?? 0) + 1) + "）";
    lines.push({ text: "去向：" + place, trophy: false });
  }
  if (settlement.goldAwarded > 0) lines.push({ text: "战利品奖金：+₽" + settlement.goldAwarded, trophy: false });
  if (settlement.badgeAwarded === firstBadgeFlag) {
    lines.push({ text: "获得「灰色徽章」与「招式学习器３９（岩石封锁）」！", trophy: true });
  }
  for (const evolution of settlement.evolutions) {
    lines.push({
      text:
        "进化完成：" + speciesName(evolution.fromSpeciesId) + " → " + speciesName(evolution.toSpeciesId) + " (Lv." + evolution.level + ")",
      trophy: false,
    });
  }
  return { icon: settlementIcon(settlement), headline: settlementHeadline(settlement, state), lines };
}
