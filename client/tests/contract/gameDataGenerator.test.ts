// @vitest-environment node
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { generatedDir, parseCsv, renderGeneratedFiles } from "../../scripts/generate-game-data.mjs";
import { hasSourceData, sourceDataDir } from "./sourceData";

describe("game data generator", () => {
  it.skipIf(!hasSourceData)("committed tables match a fresh run over the source data", () => {
    const files = renderGeneratedFiles(sourceDataDir);
    expect(Object.keys(files).sort()).toEqual(["goldenMapCatalog.json", "offlineDexData.json"]);
    for (const [name, content] of Object.entries(files)) {
      expect(readFileSync(join(generatedDir, name), "utf8"), name).toBe(content);
    }
  });

  it.each([
    ["plain rows", "id,name\n1,a\n2,b\n", [{ id: "1", name: "a" }, { id: "2", name: "b" }]],
    ["CRLF, BOM and no final newline", "\ufeffid,name\r\n1,a\r\n2,b", [{ id: "1", name: "a" }, { id: "2", name: "b" }]],
    ["empty fields", "id,power,pp\n7,,35\n", [{ id: "7", power: "", pp: "35" }]],
    ["quoted comma, quote and line break", 'id,genus\n1,"Seed, ""big""\nPokémon"\n', [{ id: "1", genus: 'Seed, "big"\nPokémon' }]],
  ])("reads CSV: %s", (_label, text, rows) => {
    expect(parseCsv(text)).toEqual(rows);
  });

  it("refuses a CSV row whose field count differs from the header", () => {
    expect(() => parseCsv("id,name\n1,a,extra\n")).toThrow(/row 2 has 3 fields/);
  });
});
