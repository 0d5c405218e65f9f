import { describe, expect, it } from "vitest";
import { dataUrlToBlob } from "../../../src/ui/overworld/capturePng";

describe("dataUrlToBlob", () => {
  it("decodes a base64 PNG data URL without a request", async () => {
    const bytes = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0xff, 0x00];
    const url = `data:image/png;base64,${btoa(String.fromCharCode(...bytes))}`;
    const blob = dataUrlToBlob(url);
    expect(blob?.type).toBe("image/png");
    expect([...new Uint8Array(await blob!.arrayBuffer())]).toEqual(bytes);
  });

  it("answers nothing for what is not a data URL or not base64", () => {
    expect(dataUrlToBlob("blob:http://x/1")).toBeNull();
    expect(dataUrlToBlob("data:image/png;base64,@@@")).toBeNull();
  });
});
