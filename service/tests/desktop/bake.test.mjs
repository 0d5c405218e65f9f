import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { generateSlotImages, makeDataHome, probeWithFixtures, runProbe, slotImageFiles } from "./host.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

test("the page bakes five synthetic images with progress in order and then reads the same lock", async () => {
  const home = makeDataHome();
  try {
    const slots = generateSlotImages(join(home.dir, "roms"));
    const probe = probeWithFixtures(home.dir, join(here, "bake_probe.js"), { slots });

    const { code, result } = await runProbe(probe, { dataHome: home.dir });
    assert.equal(code, 0);
    assert.equal(result.bakeError, undefined, JSON.stringify(result.bakeError));
    const manifest = result.manifest;
    assert.equal(manifest.extractorVersion, 1);
    assert.equal(manifest.ready, true);
    // Members reach the page in the order the service writes them.
    assert.deepEqual(Object.keys(manifest), ["extractorVersion", "ready", "slots", "assetCounts", "samplePreviewAssets"]);
    assert.deepEqual(Object.keys(manifest.slots), Object.keys(slotImageFiles));
    assert.deepEqual(Object.keys(result.events[0]), ["slotId", "phase", "completedUnits", "totalUnits", "overallPercent"]);
    assert.equal(manifest.assetCounts.kantoTilesets, 10);
    assert.equal(manifest.assetCounts.kantoOverworldSprites, 11);
    assert.equal(manifest.assetCounts.kantoItemIcons, 11);
    assert.equal(manifest.assetCounts.hoennTilesets, 1);
    assert.equal(manifest.assetCounts.battleSpritesSpecies, 649);
    assert.equal(manifest.assetCounts.followerSpritesSpecies, 493);
    assert.equal(manifest.assetCounts.criesWavCount, 649);
    assert.equal(manifest.assetCounts.sinnohReserveIcons, 3);
    assert.equal(manifest.samplePreviewAssets.kantoGeneralBottomUrl,
      "local-asset://localhost/maps/kanto/general__pallet_town_bottom.webp");

    // Every event in order, the percentages never going down, the last at 100.
    assert.equal(result.sawFinalEvent, true);
    const percents = result.events.map((e) => e.overallPercent);
    assert.deepEqual(percents, [
      4, 16, 20, 28, 30, 32, 35, 37, 40, 42, 45, 47, 50, 52, 55, 57, 60, 62, 72, 74, 76, 78, 81, 83, 85, 87, 90, 92,
      95, 100,
    ]);
    for (let i = 1; i < percents.length; i++) assert.ok(percents[i] >= percents[i - 1], percents.join(","));
    assert.deepEqual(result.events[0], {
      slotId: "slot1_firered",
      phase: "校验火红卡带并烘焙关都黄金动线双层瓦片/NPC/道具图集",
      completedUnits: 0,
      totalUnits: 1,
      overallPercent: 4,
    });
    assert.equal(result.events.at(-1).phase, "5 卡带全量 2D 资产烘焙完成，cache-lock.json 已锁定");

    // The cache state answers the manifest the bake returned.
    assert.deepEqual(result.state.existingLock, manifest);
    const cache = result.state.cacheRootDir;
    for (const file of [
      "cache-lock.json",
      "maps/kanto/general__pallet_town_bottom.webp",
      "maps/kanto/building__generic_building_2_top.webp",
      "maps/hoenn/general_bottom.webp",
      "maps/hoenn/general_top.webp",
      "sprites/overworld/kanto/player_red.webp",
      "icons/items/poke_ball.webp",
      "sprites/battle/25_front.webp",
      "sprites/battle/25_front_shiny.webp",
      "sprites/battle/25_back_female_shiny.webp",
      "sprites/battle/oam-metadata.json",
      "sprites/follower/25_normal.webp",
      "sprites/follower/25_female_shiny.webp",
      "sprites/follower/493_shiny.webp",
      "icons/sinnoh_reserve/icon_9.webp",
      "audio/cries/25.wav",
      "audio/cries/649.wav",
    ]) {
      assert.ok(existsSync(join(cache, file)), file);
    }
    assert.deepEqual(JSON.parse(readFileSync(join(cache, "cache-lock.json"), "utf8")), manifest);
    const metadata = JSON.parse(readFileSync(join(cache, "sprites/battle/oam-metadata.json"), "utf8"));
    assert.equal(Object.keys(metadata).length, 649);
    assert.equal(metadata["25"].hasFemaleVariant, true);
  } finally {
    home.cleanup();
  }
});
