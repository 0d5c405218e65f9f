import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { makeDataHome, runProbe } from "./host.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

test("the window shows the embedded page with the bridge, the policy and the grant in force, and loads without a violation", async () => {
  const home = makeDataHome();
  try {
    const { code, result } = await runProbe(join(here, "shell_probe.js"), { dataHome: home.dir });
    assert.equal(code, 0);
    assert.equal(result.origin, "tessarel://localhost");
    assert.equal(result.title, "tessarel Client");
    assert.equal(result.rootRendered, true);
    assert.equal(result.bridgePresent, true);
    assert.deepEqual(result.loadViolations, []);
    assert.equal(result.foreignScript, "refused-by-policy");
    assert.equal(result.inlineStyleWidth, "123px");
    assert.equal(result.unknownCommand, "Command no_such_command not found");
    assert.equal(result.fsWrite, "refused");
    assert.equal(result.appName, "tessarel");
    assert.equal(result.cacheState.cacheProtocolVersion, 1);
    assert.equal(result.cacheState.cacheRootDir, join(home.dir, "com.quenlowe.tessarel", "rom-cache", "v1"));
    assert.equal(result.cacheState.existingLock, null);
    assert.match(result.badSlot, /^invalid args `slotId` for command `verify_single_rom_slot`: /);
    assert.equal(result.listened, true);
  } finally {
    home.cleanup();
  }
});
