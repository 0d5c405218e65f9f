import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";

import { generateSlotImages, makeDataHome, probeWithFixtures, runProbe } from "./host.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const expected = {
  slot1_firered: { gameCode: "BPRE", revision: 0, anchorFingerprint: "cfa2650b2c20523a" },
  slot2_emerald: { gameCode: "BPEE", revision: 0, anchorFingerprint: "a20598a9036bc255" },
  slot3_black_white: { gameCode: "IRBO", revision: 0, anchorFingerprint: "bw_narc_13000" },
  slot4_heartgold_soulsilver: { gameCode: "IPKE", revision: 0, anchorFingerprint: "hgss_btx0_846" },
  slot5_platinum: { gameCode: "CPUE", revision: 1, anchorFingerprint: "pt_icons_12" },
};

test("the page verifies a synthetic image for every slot and gets the refusals as error JSON", async () => {
  const home = makeDataHome();
  try {
    const slots = generateSlotImages(home.dir);
    const fixtures = {
      slots,
      emeraldFileUri: pathToFileURL(slots.slot2_emerald).href,
      missing: join(home.dir, "missing.gba"),
    };
    const probe = probeWithFixtures(home.dir, join(here, "verify_probe.js"), fixtures);

    const { code, result } = await runProbe(probe, { dataHome: home.dir });
    assert.equal(code, 0);
    for (const [slot, want] of Object.entries(expected)) {
      const answer = result.slots[slot];
      assert.ok(answer.resolved, `${slot}: ${JSON.stringify(answer)}`);
      const record = answer.resolved;
      assert.deepEqual(answer.keys, [
        "slotId", "gameCode", "revision", "byteLength", "sha1Hex", "tier", "anchorFingerprint",
      ]);
      assert.equal(record.slotId, slot);
      assert.equal(record.gameCode, want.gameCode);
      assert.equal(record.revision, want.revision);
      const bytes = readFileSync(slots[slot]);
      assert.equal(record.byteLength, bytes.length);
      assert.equal(record.sha1Hex, createHash("sha1").update(bytes).digest("hex"));
      assert.equal(record.tier, "verified_compatible");
      assert.equal(record.anchorFingerprint, want.anchorFingerprint);
    }
    assert.deepEqual(result.fileUri.resolved, result.slots.slot2_emerald.resolved);
    assert.deepEqual(result.wrongSlot, {
      rejected: {
        code: "WRONG_SLOT_GAME_CODE",
        message: { actual_code: "BPEE", expected_prefixes: "BPR", slot_id: "slot1_firered" },
      },
    });
    assert.deepEqual(result.missing, {
      rejected: { code: "IO", message: "No such file or directory (os error 2)" },
    });
  } finally {
    home.cleanup();
  }
});
