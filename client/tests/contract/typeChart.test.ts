// @vitest-environment node
import { describe, expect, it } from "vitest";
import { computeTypeEffectiveness, typeChart } from "../../src/contract/typeChart";
import { hasSourceData, readSourceCsv } from "./sourceData";

function chartCell(attackingId: number, defendingId: number): number {
  const attacking = typeChart.types[attackingId - 1];
  const defending = typeChart.types[defendingId - 1];
  if (!attacking || !defending) throw new Error(`no type ${attackingId} or ${defendingId}`);
  return typeChart.multipliers[attacking.name][defending.name] ?? 1;
}

const ids = Array.from({ length: 17 }, (_, i) => i + 1);

describe("type chart", () => {
  it.skipIf(!hasSourceData)("equals the dataset's chart with the generation-5 corrections", () => {
    const factors = new Map<string, number>();
    for (const row of readSourceCsv("pokeapi", "type_efficacy.csv")) {
      factors.set(`${row.damage_type_id}>${row.target_type_id}`, Number(row.damage_factor));
    }
    for (const row of readSourceCsv("pokeapi", "type_efficacy_past.csv")) {
      if (Number(row.generation_id) >= 5) factors.set(`${row.damage_type_id}>${row.target_type_id}`, Number(row.damage_factor));
    }
    const expected = ids.map((a) => ids.map((d) => (factors.get(`${a}>${d}`) ?? Number.NaN) / 100));
    expect(ids.map((a) => ids.map((d) => chartCell(a, d)))).toEqual(expected);
  });

  it.skipIf(!hasSourceData)("names the types as the dataset does", () => {
    const names = readSourceCsv("pokeapi", "type_names.csv");
    const nameOf = (id: number, language: string) =>
      names.find((row) => row.type_id === String(id) && row.local_language_id === language)?.name;
    expect(typeChart.types.map((type) => [type.id, type.name, type.labelZh])).toEqual(
      ids.map((id) => [id, nameOf(id, "9"), nameOf(id, "12")]),
    );
  });

  it.each([
    ["Ghost", "Steel", 0.5],
    ["Dark", "Steel", 0.5],
    ["Normal", "Ghost", 0],
    ["Fire", "Grass", 2],
    ["Dragon", "Dragon", 2],
    ["Water", "Electric", 1],
  ])("%s against %s is %d", (attacking, defending, multiplier) => {
    const a = typeChart.types.find((type) => type.name === attacking)?.id ?? 0;
    const d = typeChart.types.find((type) => type.name === defending)?.id ?? 0;
    expect(chartCell(a, d)).toBe(multiplier);
  });
});

describe("computeTypeEffectiveness", () => {
  it.each([
    ["Ground vs Flying/Electric", "physical", 5, ["Flying", "Electric"], 0, "0×", "没有效果", "immune"],
    ["Ice vs Grass/Flying", "special", 15, ["Grass", "Flying"], 4, "4×", "效果绝佳", "super"],
    ["Fire vs Grass", "special", 10, ["Grass"], 2, "2×", "效果绝佳", "super"],
    ["Fire vs Fire listed twice", "special", 10, ["Fire", "Fire"], 0.5, "½×", "效果不好", "resist"],
    ["Fighting vs Poison/Flying", "physical", 2, ["Poison", "Flying"], 0.25, "¼×", "效果不好", "resist"],
    ["Fire vs Grass/Water (2 × 0.5)", "special", 10, ["Grass", "Water"], 1, "1×", "有效果", "neutral"],
    ["lower-case type ignored", "special", 10, ["grass", "Water"], 0.5, "½×", "效果不好", "resist"],
    ["empty texts skipped", "physical", 1, ["", "Rock"], 0.5, "½×", "效果不好", "resist"],
    ["only unknown types", "physical", 1, ["Fairy"], 1, "1×", "有效果", "neutral"],
    ["three types clamp to 4×", "special", 11, ["Fire", "Rock", "Ground"], 4, "4×", "效果绝佳", "super"],
  ])("%s", (_label, damageClass, moveTypeId, defenders, multiplier, badgeLabel, zhHint, tone) => {
    expect(computeTypeEffectiveness(damageClass, moveTypeId, defenders)).toEqual({ multiplier, badgeLabel, zhHint, tone });
  });

  it.each([
    ["a status move", "status", 10, ["Grass"]],
    ["type 18", "special", 18, ["Dragon"]],
    ["type 0", "physical", 0, ["Normal"]],
    ["a fractional type id", "physical", 1.5, ["Normal"]],
    ["no defender types", "physical", 1, []],
  ])("answers nothing for %s", (_label, damageClass, moveTypeId, defenders) => {
    expect(computeTypeEffectiveness(damageClass, moveTypeId, defenders)).toBeNull();
  });
});
