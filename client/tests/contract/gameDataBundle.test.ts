// @vitest-environment node
import { fileURLToPath } from "node:url";
import { build, type Rolldown } from "vite";
import { describe, expect, it } from "vitest";

const clientDir = fileURLToPath(new URL("../..", import.meta.url));

describe("bundled game data", () => {
  it("is compiled into the script, not fetched", async () => {
    const result = await build({
      configFile: false,
      root: clientDir,
      logLevel: "silent",
      build: {
        write: false,
        minify: false,
        lib: { entry: "src/contract/gameData.ts", formats: ["es"], fileName: "game-data" },
      },
    });
    const outputs = (Array.isArray(result) ? result : [result]) as Rolldown.RolldownOutput[];
    const chunks = outputs.flatMap((output) => output.output).filter((file) => file.type === "chunk");
    expect(chunks).toHaveLength(1);
    const code = chunks[0]?.type === "chunk" ? chunks[0].code : "";
    expect(code).toContain("盖诺赛克特");
    expect(code).toContain("MAP_PEWTER_CITY_GYM");
    expect(code).not.toMatch(/\bfetch\(|XMLHttpRequest|import\(/);
  }, 60_000);
});
