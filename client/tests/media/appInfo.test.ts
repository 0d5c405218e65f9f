import { describe, expect, it } from "vitest";
import { buildAppInfo } from "../../src/media/appInfo";

describe("buildAppInfo", () => {
  it("counts the embedded tables and names the starters in Chinese by default", () => {
    expect(buildAppInfo()).toEqual({
      cacheProtocolVersion: 1,
      romSlotCount: 5,
      goldenMapCount: 16,
      speciesCount: 649,
      starterPreviewNames: ["妙蛙种子", "小火龙", "杰尼龟"],
    });
  });

  it("names the starters in the given locale", () => {
    expect(buildAppInfo("en").starterPreviewNames).toEqual(["Bulbasaur", "Charmander", "Squirtle"]);
  });
});
