// @vitest-environment node
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { romSlotCatalog } from "../../src/contract/romSlotCatalog";

const serviceSourceDir = fileURLToPath(new URL("../../../service/src", import.meta.url));
const sha1Pattern = /\b[0-9a-f]{40}\b/g;

function serviceDigests(): Set<string> {
  const found = new Set<string>();
  const visit = (dir: string): void => {
    for (const name of readdirSync(dir)) {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) visit(path);
      else if (/\.(hpp|cpp|h|json)$/.test(name)) for (const match of readFileSync(path, "utf8").matchAll(sha1Pattern)) found.add(match[0]);
    }
  };
  visit(serviceSourceDir);
  return found;
}

describe("romSlotCatalog", () => {
  it("lists the five slots with their digests and bounds", () => {
    expect(romSlotCatalog.map((row) => [row.slotIndex, row.slotId, row.format, row.knownExactSha1s.length])).toEqual([
      [1, "slot1_firered", "gba", 2],
      [2, "slot2_emerald", "gba", 1],
      [3, "slot3_black_white", "nds", 2],
      [4, "slot4_heartgold_soulsilver", "nds", 3],
      [5, "slot5_platinum", "nds", 3],
    ]);
    for (const row of romSlotCatalog) {
      for (const digest of row.knownExactSha1s) expect(digest).toMatch(/^[0-9a-f]{40}$/);
      expect(row.gameCodePrefixes.every((prefix) => /^[A-Z]{3}$/.test(prefix))).toBe(true);
      expect(row.minSizeBytes).toBeLessThan(row.maxSizeBytes);
      expect(row.requiredInPhase1).toBe(true);
    }
    expect(new Set(romSlotCatalog.flatMap((row) => row.knownExactSha1s)).size).toBe(11);
  });

  const digestsInService = serviceDigests();
  it.skipIf(digestsInService.size === 0)("shows the same digests as the service's expected-digest list", () => {
    expect([...digestsInService].sort()).toEqual(romSlotCatalog.flatMap((row) => row.knownExactSha1s).sort());
  });
});
