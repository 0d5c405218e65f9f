import { describe, expect, it, vi } from "vitest";
import { capturePngBlob, dataUrlToBlob } from "../../../src/ui/overworld/capturePng";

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

describe("capturePngBlob", () => {
  it("falls back to the canvas when the snapshot request throws or nothing arrives within 600 ms", async () => {
    vi.useFakeTimers();
    try {
      const canvasAsked = vi.fn(() => null);
      const thrown = capturePngBlob({
        requestSnapshot: () => {
          throw new Error("context lost");
        },
        canvas: canvasAsked,
      });
      expect(await thrown).toBeNull();
      expect(canvasAsked).toHaveBeenCalledTimes(1);

      let deliver: (snapshot: unknown) => void = () => undefined;
      const silent = capturePngBlob({ requestSnapshot: (callback) => (deliver = callback), canvas: canvasAsked });
      await vi.advanceTimersByTimeAsync(599);
      expect(canvasAsked).toHaveBeenCalledTimes(1);
      await vi.advanceTimersByTimeAsync(1);
      expect(await silent).toBeNull();
      expect(canvasAsked).toHaveBeenCalledTimes(2);
      // A late snapshot changes nothing: the promise settled once.
      deliver(new Image());
    } finally {
      vi.useRealTimers();
    }
  });

  it("answers nothing when the renderer delivers something other than an image", async () => {
    const canvas = vi.fn(() => null);
    expect(await capturePngBlob({ requestSnapshot: (deliver) => deliver({ r: 0, g: 0, b: 0 }), canvas })).toBeNull();
    expect(canvas).not.toHaveBeenCalled();
  });
});
