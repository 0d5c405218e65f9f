import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { forgetFailedAssetImages, loadAssetImage } from "../../../src/ui/overworld/overworldImages";

/** An image element that records how its request was made and loads when told. */
class FakeImage {
  static made: FakeImage[] = [];
  crossOrigin: string | null = null;
  decoding = "auto";
  naturalWidth = 0;
  crossOriginWhenSourceSet: string | null = null;
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;
  private source = "";

  constructor() {
    FakeImage.made.push(this);
  }

  get src(): string {
    return this.source;
  }

  set src(value: string) {
    this.crossOriginWhenSourceSet = this.crossOrigin;
    this.source = value;
  }

  load(width: number): void {
    this.naturalWidth = width;
    this.onload?.();
  }

  fail(): void {
    this.onerror?.();
  }
}

beforeEach(() => {
  FakeImage.made = [];
  vi.stubGlobal("Image", FakeImage);
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("loadAssetImage", () => {
  it("loads through the local-asset URL in cross-origin mode set before the source, once for all callers", async () => {
    const first = loadAssetImage("sprites/overworld/kanto/youngster.webp");
    const second = loadAssetImage("/sprites/overworld/kanto/youngster.webp");
    expect(FakeImage.made).toHaveLength(1);
    const [image] = FakeImage.made;
    expect(image!.src).toBe("local-asset://localhost/sprites/overworld/kanto/youngster.webp");
    expect(image!.crossOriginWhenSourceSet).toBe("anonymous");
    expect(image!.decoding).toBe("async");
    image!.load(144);
    expect(await first).toBe(image);
    expect(await second).toBe(image);
    expect(await loadAssetImage("sprites/overworld/kanto/youngster.webp")).toBe(image);
    expect(FakeImage.made).toHaveLength(1);
  });

  it("remembers a failure, and an empty image, until failed loads are forgotten", async () => {
    const failed = loadAssetImage("maps/kanto/a_bottom.webp");
    const empty = loadAssetImage("maps/kanto/a_top.webp");
    const good = loadAssetImage("maps/kanto/b_bottom.webp");
    FakeImage.made[0]!.fail();
    FakeImage.made[1]!.load(0);
    FakeImage.made[2]!.load(256);
    expect(await failed).toBeNull();
    expect(await empty).toBeNull();
    expect(await loadAssetImage("maps/kanto/a_bottom.webp")).toBeNull();
    expect(FakeImage.made).toHaveLength(3);

    // A bake finished: the failed paths are asked for again, the loaded one is kept.
    forgetFailedAssetImages();
    const retried = loadAssetImage("maps/kanto/a_bottom.webp");
    expect(await loadAssetImage("maps/kanto/b_bottom.webp")).toBe(FakeImage.made[2]);
    expect(FakeImage.made).toHaveLength(4);
    FakeImage.made[3]!.load(256);
    expect(await retried).toBe(FakeImage.made[3]);
  });
});
