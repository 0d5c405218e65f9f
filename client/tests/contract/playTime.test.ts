import { describe, expect, it } from "vitest";
import { formatPlayTime } from "../../src/contract/playTime";

describe("formatPlayTime", () => {
  it.each([
    [0, "0 秒"],
    [59, "59 秒"],
    [59.9, "59 秒"],
    [60, "1 分 0 秒"],
    [3599, "59 分 59 秒"],
    [3600, "1 小时 0 分"],
    [3661, "1 小时 1 分"],
    [360_000 + 59 * 60 + 59, "100 小时 59 分"],
    [-5, "0 秒"],
    [Number.NaN, "0 秒"],
    [Number.POSITIVE_INFINITY, "0 秒"],
  ])("%d seconds read %s", (seconds, text) => {
    expect(formatPlayTime(seconds)).toBe(text);
  });
});
