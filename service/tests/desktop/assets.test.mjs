import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { makeDataHome, runProbe } from "./host.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const pixel = Buffer.from("UklGRhoAAABXRUJQVlA4TA0AAAAvAAAAEAcQERGIiP4HAA==", "base64");

test("baked files are served through local-asset and the image policy holds", async () => {
  const home = makeDataHome();
  try {
    const cache = join(home.dir, "com.quenlowe.tessarel", "rom-cache", "v1");
    mkdirSync(join(cache, "probe"), { recursive: true });
    writeFileSync(join(cache, "probe", "hello.json"), JSON.stringify({ hello: "世界" }));
    writeFileSync(join(cache, "probe", "pixel.webp"), pixel);
    writeFileSync(join(home.dir, "com.quenlowe.tessarel", "secret.json"), "{}");

    const { code, result } = await runProbe(join(here, "asset_probe.js"), { dataHome: home.dir });
    assert.equal(code, 0);
    assert.equal(result.jsonStatus, 200);
    assert.equal(result.jsonType, "application/json");
    assert.deepEqual(result.json, { hello: "世界" });
    assert.equal(result.missing, "not readable");
    assert.equal(result.traversal, "not readable");
    assert.equal(result.localImage, "loaded 1x1");
    assert.equal(result.dataImage, "loaded 1x1");
    assert.equal(result.foreignImage, "refused-by-policy");
  } finally {
    home.cleanup();
  }
});
