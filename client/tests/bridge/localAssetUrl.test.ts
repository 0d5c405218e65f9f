import { afterEach, describe, expect, it, vi } from "vitest";
import { toLocalAssetUrl } from "../../src/bridge/localAssetUrl";

const mac = "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_5) AppleWebKit/605.1.15 (KHTML, like Gecko)";
const linux = "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)";
const windows = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Edg/126.0";
const android = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/126.0 Mobile";

describe("toLocalAssetUrl", () => {
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it.each([
    ["/maps/kanto/a_top.webp", mac, "local-asset://localhost/maps/kanto/a_top.webp"],
    ["local-asset://localhost/audio/cries/25.wav", "some android webview", "http://local-asset.localhost/audio/cries/25.wav"],
    ["sprites/battle/25_front.webp", linux, "local-asset://localhost/sprites/battle/25_front.webp"],
    ["sprites/battle/25_front.webp", windows, "http://local-asset.localhost/sprites/battle/25_front.webp"],
    ["sprites/battle/25_front.webp", android, "http://local-asset.localhost/sprites/battle/25_front.webp"],
    ["sprites/battle/25_front.webp", "WINDOWS", "http://local-asset.localhost/sprites/battle/25_front.webp"],
    ["sprites/battle/25_front.webp", "", "local-asset://localhost/sprites/battle/25_front.webp"],
    // trimming, then every leading slash
    ["  \t///icons/items/poke_ball.webp \n", mac, "local-asset://localhost/icons/items/poke_ball.webp"],
    // any host of the scheme form is dropped with its slash
    ["local-asset://some-host/maps/x.webp", mac, "local-asset://localhost/maps/x.webp"],
    ["local-asset://localhost//maps/x.webp", windows, "http://local-asset.localhost/maps/x.webp"],
    ["local-asset://localhost", mac, "local-asset://localhost/"],
    ["http://local-asset.localhost/maps/x.webp", mac, "local-asset://localhost/maps/x.webp"],
    ["http://local-asset.localhost///maps/x.webp", android, "http://local-asset.localhost/maps/x.webp"],
    // unrecognised forms are treated as plain paths
    ["https://local-asset.localhost/maps/x.webp", mac, "local-asset://localhost/https://local-asset.localhost/maps/x.webp"],
    ["LOCAL-ASSET://localhost/maps/x.webp", mac, "local-asset://localhost/LOCAL-ASSET://localhost/maps/x.webp"],
    // nothing is percent-encoded
    ["maps/a b%20c.webp", mac, "local-asset://localhost/maps/a b%20c.webp"],
    ["", mac, "local-asset://localhost/"],
  ])("%j with agent %j answers %j", (path, agent, expected) => {
    expect(toLocalAssetUrl(path, agent)).toBe(expected);
  });

  it("uses the navigator's user agent by default", () => {
    vi.spyOn(window.navigator, "userAgent", "get").mockReturnValue(windows);
    expect(toLocalAssetUrl("audio/cries/1.wav")).toBe("http://local-asset.localhost/audio/cries/1.wav");
    vi.spyOn(window.navigator, "userAgent", "get").mockReturnValue(mac);
    expect(toLocalAssetUrl("audio/cries/1.wav")).toBe("local-asset://localhost/audio/cries/1.wav");
  });
});
