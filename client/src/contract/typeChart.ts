// The type chart (17 types) and the effectiveness badge of a move against a defender.

export type TypeName =
  | "Normal"
  | "Fighting"
  | "Flying"
  | "Poison"
  | "Ground"
  | "Rock"
  | "Bug"
  | "Ghost"
  | "Steel"
  | "Fire"
  | "Water"
  | "Grass"
  | "Electric"
  | "Psychic"
  | "Ice"
  | "Dragon"
  | "Dark";

export interface TypeChartType {
  readonly id: number;
  readonly name: TypeName;
  readonly labelZh: string;
}

export interface TypeChart {
  /** The types in id order, ids 1-17. */
  readonly types: readonly TypeChartType[];
  /** Attacking type -> defending type -> multiplier; absent pairs are 1. */
  readonly multipliers: Readonly<Record<TypeName, Readonly<Partial<Record<TypeName, number>>>>>;
}

function row(double: readonly TypeName[], half: readonly TypeName[] = [], none: readonly TypeName[] = []) {
  const entries: Partial<Record<TypeName, number>> = {};
  for (const name of double) entries[name] = 2;
  for (const name of half) entries[name] = 0.5;
  for (const name of none) entries[name] = 0;
  return entries;
}

export const typeChart: TypeChart = {
  types: [
    { id: 1, name: "Normal", labelZh: "一般" },
    { id: 2, name: "Fighting", labelZh: "格斗" },
    { id: 3, name: "Flying", labelZh: "飞行" },
    { id: 4, name: "Poison", labelZh: "毒" },
    { id: 5, name: "Ground", labelZh: "地面" },
    { id: 6, name: "Rock", labelZh: "岩石" },
    { id: 7, name: "Bug", labelZh: "虫" },
    { id: 8, name: "Ghost", labelZh: "幽灵" },
    { id: 9, name: "Steel", labelZh: "钢" },
    { id: 10, name: "Fire", labelZh: "火" },
    { id: 11, name: "Water", labelZh: "水" },
    { id: 12, name: "Grass", labelZh: "草" },
    { id: 13, name: "Electric", labelZh: "电" },
    { id: 14, name: "Psychic", labelZh: "超能力" },
    { id: 15, name: "Ice", labelZh: "冰" },
    { id: 16, name: "Dragon", labelZh: "龙" },
    { id: 17, name: "Dark", labelZh: "恶" },
  ],
  multipliers: {
    Normal: row([], ["Rock", "Steel"], ["Ghost"]),
    Fighting: row(["Normal", "Rock", "Steel", "Ice", "Dark"], ["Flying", "Poison", "Bug", "Psychic"], ["Ghost"]),
    Flying: row(["Fighting", "Bug", "Grass"], ["Rock", "Steel", "Electric"]),
    Poison: row(["Grass"], ["Poison", "Ground", "Rock", "Ghost"], ["Steel"]),
    Ground: row(["Poison", "Rock", "Steel", "Fire", "Electric"], ["Bug", "Grass"], ["Flying"]),
    Rock: row(["Flying", "Bug", "Fire", "Ice"], ["Fighting", "Ground", "Steel"]),
    Bug: row(["Grass", "Psychic", "Dark"], ["Fighting", "Flying", "Poison", "Ghost", "Steel", "Fire"]),
    Ghost: row(["Ghost", "Psychic"], ["Steel", "Dark"], ["Normal"]),
    Steel: row(["Rock", "Ice"], ["Steel", "Fire", "Water", "Electric"]),
    Fire: row(["Bug", "Steel", "Grass", "Ice"], ["Rock", "Fire", "Water", "Dragon"]),
    Water: row(["Ground", "Rock", "Fire"], ["Water", "Grass", "Dragon"]),
    Grass: row(["Ground", "Rock", "Water"], ["Flying", "Poison", "Bug", "Steel", "Fire", "Grass", "Dragon"]),
    Electric: row(["Flying", "Water"], ["Grass", "Electric", "Dragon"], ["Ground"]),
    Psychic: row(["Fighting", "Poison"], ["Steel", "Psychic"], ["Dark"]),
    Ice: row(["Flying", "Ground", "Grass", "Dragon"], ["Steel", "Fire", "Water", "Ice"]),
    Dragon: row(["Dragon"], ["Steel"]),
    Dark: row(["Ghost", "Psychic"], ["Fighting", "Steel", "Dark"]),
  },
};

export type EffectivenessTone = "immune" | "super" | "resist" | "neutral";

export interface TypeEffectiveness {
  readonly multiplier: number;
  readonly badgeLabel: string;
  readonly zhHint: string;
  readonly tone: EffectivenessTone;
}

const typeNames: ReadonlySet<string> = new Set(typeChart.types.map((type) => type.name));

function isTypeName(text: string): text is TypeName {
  return typeNames.has(text);
}

function classify(product: number): TypeEffectiveness {
  if (product === 0) return { multiplier: 0, badgeLabel: "0×", zhHint: "没有效果", tone: "immune" };
  if (product >= 4) return { multiplier: 4, badgeLabel: "4×", zhHint: "效果绝佳", tone: "super" };
  if (product >= 2) return { multiplier: 2, badgeLabel: "2×", zhHint: "效果绝佳", tone: "super" };
  if (product <= 0.25) return { multiplier: 0.25, badgeLabel: "¼×", zhHint: "效果不好", tone: "resist" };
  if (product <= 0.5) return { multiplier: 0.5, badgeLabel: "½×", zhHint: "效果不好", tone: "resist" };
  return { multiplier: 1, badgeLabel: "1×", zhHint: "有效果", tone: "neutral" };
}

/**
 * The badge of a damaging move of type `moveTypeId` against the defender's types
 * (English names, exactly capitalised). Null for status moves, type ids outside 1-17
 * and an empty defender list.
 */
export function computeTypeEffectiveness(
  damageClass: string,
  moveTypeId: number,
  defenderTypes: readonly string[],
): TypeEffectiveness | null {
  if (damageClass === "status") return null;
  const attacking = typeChart.types.find((type) => type.id === moveTypeId);
  if (!attacking || defenderTypes.length === 0) return null;
  const row = typeChart.multipliers[attacking.name];
  const seen = new Set<string>();
  let product = 1;
  for (const defender of defenderTypes) {
    if (seen.has(defender) || !isTypeName(defender)) continue;
    seen.add(defender);
    product *= row[defender] ?? 1;
  }
  return classify(product);
}
