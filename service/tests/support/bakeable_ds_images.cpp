/*
 * Builds DS images by wrapping generated archive members in a small file system at fixed paths,
 * with a game code set for each. Black/White gets a battle archive and a sound archive of cries,
 * HeartGold/SoulSilver a follower archive, and Platinum an icon archive with a padded sound file.
 */
#include "support/bakeable_ds_images.hpp"

#include "support/ds_image_builder.hpp"
#include "support/ds_slot_images.hpp"
#include "support/sdat_builder.hpp"
#include "support/swar_builder.hpp"

namespace tessarel::testing_support {
namespace {

using Bytes = std::vector<std::uint8_t>;

}  // namespace

Bytes cry_swar(std::uint32_t seed, std::size_t adpcm_bytes) {
  std::vector<std::uint8_t> codes;
  // Two 4-bit codes fill one data byte, hence twice as many codes as bytes. Seed 1 starts 1, 6,
  // 11, 0; the i / 7 term shifts the pattern every seven steps.
  for (std::size_t i = 0; i < 2 * adpcm_bytes; ++i) codes.push_back(static_cast<std::uint8_t>((seed + i * 5 + i / 7) % 16));
  const SwavSpec wave{.wave_type = 2, .sample_rate = 22050, .data = ima_adpcm_data(static_cast<std::int16_t>(seed), 20, codes)};
  return build_swar(std::span<const SwavSpec>(&wave, 1));
}

Bytes build_bakeable_black_white_image(const BakeableBlackWhiteSpec& spec) {
  SdatSpec sound;
  // The bound is inclusive: 649 species give 650 wave archives, so archive numbers run from 0 up
  // to the last species number.
  for (std::uint32_t j = 0; j <= spec.species; ++j) sound.wave_archives.push_back({.bytes = cry_swar(j, spec.cry_adpcm_bytes)});
  return DsImageBuilder()
      .set_game_code("IRBO")
      .add_file("/a/0/0/4", pack_narc(battle_archive_members(spec.species, spec.sheets_of)))
      .add_file("/wb_sound_data.sdat", build_sdat(sound))
      .build();
}

Bytes build_bakeable_heartgold_soulsilver_image(const BakeableHeartGoldSoulSilverSpec& spec) {
  return DsImageBuilder()
      .set_game_code("IPKE")
      .add_file("/a/0/8/1", pack_narc(follower_archive_members(spec.follower_members, spec.frames, spec.size_code)))
      .build();
}

Bytes build_bakeable_platinum_image(const BakeablePlatinumSpec& spec) {
  return DsImageBuilder()
      .set_game_code("CPUE")
      .set_revision(spec.revision)
      .add_file("/poketool/icongra/pl_poke_icon.narc", pack_narc(icon_archive_members(spec.icon_members)))
      .add_file("/data/sound/pl_sound_data.sdat", text_padded_to("SDAT", 64))
      .build();
}

}  // namespace tessarel::testing_support
