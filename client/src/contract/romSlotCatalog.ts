// The five ROM slots as the import wizard shows them. Display data only: the service
// decides verification with its own copy of the prefixes, bounds and digests.
import type { RomFormat, RomSlotId } from "./enums";
import knownRomDigests from "./knownRomDigests.json";

export type { RomFormat };
export type RomSlotKey = RomSlotId;

export interface RomSlotCatalogRow {
  readonly slotIndex: number;
  readonly slotId: RomSlotKey;
  readonly titleZhHans: string;
  readonly titleEn: string;
  readonly format: RomFormat;
  readonly gameCodePrefixes: readonly string[];
  readonly knownExactSha1s: readonly string[];
  readonly minSizeBytes: number;
  readonly maxSizeBytes: number;
  readonly requiredInPhase1: boolean;
  readonly extractedDomains: readonly string[];
  readonly excludedDomains: readonly string[];
}

const MIB = 1024 * 1024;
const digests: Readonly<Record<RomSlotKey, readonly string[]>> = knownRomDigests;

export const romSlotCatalog: readonly RomSlotCatalogRow[] = [
  {
    slotIndex: 1,
    slotId: "slot1_firered",
    titleZhHans: "宝可梦 火红 (FireRed)",
    titleEn: "Pokemon FireRed",
    format: "gba",
    gameCodePrefixes: ["BPR"],
    knownExactSha1s: digests.slot1_firered,
    minSizeBytes: 16 * MIB,
    maxSizeBytes: 32 * MIB,
    requiredInPhase1: true,
    extractedDomains: [
      "kanto_golden_12_tilesets_dual_layer_webp",
      "kanto_npc_overworld_sprites_webp",
      "kanto_phase1_item_icons_webp",
    ],
    excludedDomains: ["rom_narrow_charset_text", "phase2_unopened_city_tilesets"],
  },
  {
    slotIndex: 2,
    slotId: "slot2_emerald",
    titleZhHans: "宝可梦 绿宝石 (Emerald)",
    titleEn: "Pokemon Emerald",
    format: "gba",
    gameCodePrefixes: ["BPE"],
    knownExactSha1s: digests.slot2_emerald,
    minSizeBytes: 16 * MIB,
    maxSizeBytes: 32 * MIB,
    requiredInPhase1: true,
    extractedDomains: ["hoenn_primary_tileset_webp", "weather_and_field_effect_samples_webp"],
    excludedDomains: ["rom_narrow_charset_text", "phase2_hoenn_secondary_tilesets"],
  },
  {
    slotIndex: 3,
    slotId: "slot3_black_white",
    titleZhHans: "宝可梦 黑 / 白 (Black / White)",
    titleEn: "Pokemon Black / White",
    format: "nds",
    gameCodePrefixes: ["IRB", "IRA"],
    knownExactSha1s: digests.slot3_black_white,
    minSizeBytes: 64 * MIB,
    maxSizeBytes: 512 * MIB,
    requiredInPhase1: true,
    extractedDomains: [
      "gen1_to_5_battle_sprites_649_webp",
      "gen1_to_5_ncer_nanr_oam_json",
      "pokemon_cries_649_pcm_wav",
    ],
    excludedDomains: ["unova_nsbmd_3d_terrain", "nmcr_nmar_skeletal_affine_deferred_p2"],
  },
  {
    slotIndex: 4,
    slotId: "slot4_heartgold_soulsilver",
    titleZhHans: "宝可梦 心金 / 魂银 (HeartGold / SoulSilver)",
    titleEn: "Pokemon HeartGold / SoulSilver",
    format: "nds",
    gameCodePrefixes: ["IPK", "IPG"],
    knownExactSha1s: digests.slot4_heartgold_soulsilver,
    minSizeBytes: 64 * MIB,
    maxSizeBytes: 256 * MIB,
    requiredInPhase1: true,
    extractedDomains: ["gen1_to_4_overworld_follower_sprites_493_btx0_webp"],
    excludedDomains: ["johto_nsbmd_3d_terrain"],
  },
  {
    slotIndex: 5,
    slotId: "slot5_platinum",
    titleZhHans: "宝可梦 白金 (Platinum)",
    titleEn: "Pokemon Platinum",
    format: "nds",
    gameCodePrefixes: ["CPU"],
    knownExactSha1s: digests.slot5_platinum,
    minSizeBytes: 64 * MIB,
    maxSizeBytes: 256 * MIB,
    requiredInPhase1: true,
    extractedDomains: ["sinnoh_reserve_icon_samples_webp"],
    excludedDomains: ["sinnoh_nsbmd_3d_terrain", "dppt_text_bank"],
  },
];
