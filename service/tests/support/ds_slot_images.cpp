/*
 * Builds small in-memory DS images from a spec for each game slot. A build function sets the
 * header code and revision, fills an archive with empty members plus one checked member at a fixed
 * index, compresses that member when the spec asks for it, and adds the archive under a fixed
 * path. The spec also controls presence, so an empty optional or a false flag leaves the file out.
 * A separate step writes an image to disk and pads it to the wanted size.
 */
#include "support/ds_slot_images.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "support/byte_writer.hpp"
#include "support/ds_image_builder.hpp"
#include "support/lz_compressor.hpp"
#include "support/narc_builder.hpp"

namespace tessarel::testing_support {
namespace {

std::vector<std::uint8_t> stored(const std::vector<std::uint8_t>& bytes, MemberStorage storage) {
  switch (storage) {
    case MemberStorage::kLz10:
      return compress_lz10(bytes);
    case MemberStorage::kLz11:
      return compress_lz11(bytes);
    case MemberStorage::kRaw:
      break;
  }
  return bytes;
}

// An archive of `count` empty members, with `checked` at index `at` when it fits.
std::vector<std::uint8_t> archive_with_member(std::size_t count, std::size_t at,
                                              const std::vector<std::uint8_t>& checked) {
  NarcBuilder narc;
  // With count = 20 and at = 20 the indexes stop at 19, so the checked bytes are left out and
  // every member is empty.
  for (std::size_t i = 0; i < count; ++i) narc.add_member(i == at ? checked : std::vector<std::uint8_t>{});
  return narc.build();
}

// A file with a magic and some bytes; enough for an existence check.
std::vector<std::uint8_t> sound_archive_file() { return text_padded_to("SDAT", 64); }

// A Nitro file of `size` bytes: the 16-byte common header with one block, then zeros.
std::vector<std::uint8_t> nitro_file(std::string_view magic, std::uint16_t version, std::uint32_t size) {
  // The header fields below reach byte 15, so size has to be 16 or more. The buffer length and the
  // stored size agree as long as the magic is not longer than size.
  std::vector<std::uint8_t> out = text_padded_to(magic, size);
  put_le16(out, 4, 0xFEFF);
  put_le16(out, 6, version);
  put_le32(out, 8, size);
  put_le16(out, 12, 16);  // header size
  put_le16(out, 14, 1);   // block count
  return out;
}

DsImageBuilder slot_image(std::string_view game_code, std::uint8_t revision) {
  DsImageBuilder builder;
  builder.set_game_code(game_code).set_revision(revision);
  return builder;
}

}  // namespace

std::vector<std::uint8_t> text_padded_to(std::string_view text, std::size_t size) {
  // Text longer than size is kept whole; taking the larger length keeps the copy inside the
  // buffer.
  std::vector<std::uint8_t> out(std::max(size, text.size()), 0);
  std::copy(text.begin(), text.end(), out.begin());
  return out;
}

// One species gives 40 members, enough to include index 20; 649 species give 12980 + 20 = 13000.
std::size_t bw_battle_sprite_members_for(std::size_t species) { return 20 * species + 20; }

// 492 species give 789 members, while 493 and every larger count give 846.
std::size_t hgss_follower_members_for(std::size_t species) { return species <= 492 ? species + 297 : 846; }

std::vector<std::uint8_t> minimal_ncgr_file() { return nitro_file("RGCN", 0x0101, 48); }

std::vector<std::uint8_t> minimal_btx0_file() {
  std::vector<std::uint8_t> out = nitro_file("BTX0", 1, 32);
  put_le32(out, 16, 20);  // offset of the texture block
  return out;
}

std::vector<std::uint8_t> build_black_white_image(const BlackWhiteImageSpec& spec) {
  DsImageBuilder image = slot_image(spec.game_code, spec.revision);
  // This tests the optional, not the number: a value of 0 still adds an archive, one without
  // members.
  if (spec.battle_sprite_members) {
    image.add_file("/a/0/0/4", archive_with_member(*spec.battle_sprite_members, 20,
                                                   stored(spec.first_species_sprite,
                                                          spec.first_species_sprite_storage)));
  }
  if (spec.sound_archive) image.add_file("/wb_sound_data.sdat", sound_archive_file());
  return image.build();
}

std::vector<std::uint8_t> build_heartgold_soulsilver_image(const HeartGoldSoulSilverImageSpec& spec) {
  DsImageBuilder image = slot_image(spec.game_code, spec.revision);
  if (spec.follower_members) {
    image.add_file("/a/0/8/1", archive_with_member(*spec.follower_members, 297,
                                                   stored(spec.first_species_follower,
                                                          spec.first_species_follower_storage)));
  }
  return image.build();
}

std::vector<std::uint8_t> build_platinum_image(const PlatinumImageSpec& spec) {
  DsImageBuilder image = slot_image(spec.game_code, spec.revision);
  const std::vector<std::uint8_t> icon = bytes_of("RGCN icon");
  // The icon sits at index 0, so a single member is enough to carry it. The two archives are
  // independent, and a spec may ask for both, either or neither.
  if (spec.icon_members) {
    image.add_file("/poketool/icongra/pl_poke_icon.narc", archive_with_member(*spec.icon_members, 0, icon));
  }
  if (spec.fallback_icon_members) {
    image.add_file("/poketool/icongra/poke_icon.narc", archive_with_member(*spec.fallback_icon_members, 0, icon));
  }
  if (spec.sound_archive) image.add_file("/data/sound/pl_sound_data.sdat", sound_archive_file());
  return image.build();
}

void write_padded_image(const std::filesystem::path& path, const std::vector<std::uint8_t>& head,
                        std::uint64_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  std::vector<char> chunk(1 << 20);
  // The multiplier is odd, so the pattern has a period of 256 bytes, starting 7, 138, 13. The
  // chunk length is a multiple of 256, so the pattern runs on evenly from one chunk to the next.
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>((i * 131 + 7) & 0xFF);
  // A head of size bytes or more skips the loop and is kept uncut. Inside the loop written is
  // below size, so the unsigned subtraction cannot wrap, and the last chunk shrinks to what
  // remains.
  for (std::uint64_t written = head.size(); written < size;) {
    const std::uint64_t n = std::min<std::uint64_t>(chunk.size(), size - written);
    out.write(chunk.data(), static_cast<std::streamsize>(n));
    written += n;
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace tessarel::testing_support
