/*
 * Decides whether a DS image holds the graphics that its slot needs, and sums it up in a short
 * anchor text. ds_slot_anchor picks the check for the slot; each check opens the image's file
 * table and one archive through open_slot_archive, compares the member count with a minimum, and
 * builds the text from that count. Black/White and HeartGold/SoulSilver also look at the first
 * species' graphics. An image that lacks something needed ends in a tampered error naming the
 * slot, while read and parse errors are passed on.
 */
#include "pipeline/ds_slot_anchors.hpp"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "codecs/lz/lz.hpp"
#include "containers/nitrofs/narc_index.hpp"
#include "containers/nitrofs/nitrofs_index.hpp"

namespace tessarel::pipeline {
namespace {

namespace nitrofs = containers::nitrofs;

constexpr std::string_view kBwBattleSprites = "/a/0/0/4";
constexpr std::string_view kBwSoundArchive = "/wb_sound_data.sdat";
constexpr std::string_view kHgssFollowers = "/a/0/8/1";
constexpr std::string_view kPtIcons = "/poketool/icongra/pl_poke_icon.narc";
constexpr std::string_view kPtIconsFallback = "/poketool/icongra/poke_icon.narc";
constexpr std::string_view kPtSoundArchive = "/data/sound/pl_sound_data.sdat";

// Member 20 is species #001's first battle sprite; member 297 its follower sheet.
constexpr std::size_t kBwFirstSpeciesSprite = 20;
constexpr std::size_t kHgssFirstSpeciesFollower = 297;
// The icon bake reads members 0, 7, 8 and 9, so ten members are just enough.
constexpr std::uint64_t kPtMinIcons = 10;

RomExtractorError tampered(RomSlotId slot, std::string reason) {
  return RomExtractorError::hack_rom_graphics_tampered(std::string(slot.name()), std::move(reason));
}

std::string below_threshold(std::string_view path, std::uint64_t count, std::uint64_t threshold) {
  return std::string(path) + " entry count " + std::to_string(count) + " below required threshold " +
         std::to_string(threshold);
}

bool starts_with_magic(codecs::ByteSpan bytes, std::string_view magic, std::size_t min_size) {
  // The length is tested first so that the view stays inside the bytes: the minimums passed here,
  // 16 and 24, both exceed the four-character magics.
  return bytes.size() >= min_size &&
         std::string_view(reinterpret_cast<const char*>(bytes.data()), magic.size()) == magic;
}

// A DS image's file table and the slot's graphics archive in it.
struct SlotArchive {
  // Kept beside the archive so that a check can look up further files, such as a sound archive,
  // without indexing the image again.
  nitrofs::NitroFsIndex index;
  nitrofs::NarcIndex narc;
  [[nodiscard]] std::uint64_t member_count() const { return narc.members.size(); }
};

// Indexes the image and parses the first of `paths` present in it; when none
// is, the slot's `missing_reason`.
Result<SlotArchive> open_slot_archive(nitrofs::RomImage& image, RomSlotId slot,
                                      std::initializer_list<std::string_view> paths,
                                      std::string_view missing_reason) {
  auto index = nitrofs::NitroFsIndex::open(image);
  if (!index) return fail(std::move(index.error()));
  for (std::string_view path : paths) {
    auto entry = index->find(path);
    // Only an absent path moves on to the next one; an archive that is present but does not parse
    // fails at once.
    if (!entry) continue;
    auto narc = nitrofs::NarcIndex::parse(image, *entry);
    if (!narc) return fail(std::move(narc.error()));
    return SlotArchive{std::move(*index), std::move(*narc)};
  }
  return fail(tampered(slot, std::string(missing_reason)));
}

Result<std::string> black_white_anchor(nitrofs::RomImage& image, const ExtractionConfig& config) {
  constexpr RomSlotId slot = RomSlotId::slot3_black_white;
  auto archive = open_slot_archive(image, slot, {kBwBattleSprites},
                                   "missing /a/0/0/4 battle sprite NARC in NitroFS");
  if (!archive) return fail(std::move(archive.error()));
  const std::uint64_t count = archive->member_count();
  const std::uint64_t threshold = bw_battle_sprite_min_members(config);
  // For 649 species the minimum is 20 * 649 + 20 = 13000, so the last species' members, 12980 to
  // 12999, all exist.
  if (count < threshold) return fail(tampered(slot, below_threshold(kBwBattleSprites, count, threshold)));
  auto member = archive->narc.read_member(image, kBwFirstSpeciesSprite);
  if (!member) return fail(std::move(member.error()));
  // The sprite may be stored compressed, so the magic is looked for in the unpacked bytes.
  auto unpacked = codecs::lz::unpack_nitro_if_compressed(*member);
  if (!unpacked) return fail(std::move(unpacked.error()));
  if (!starts_with_magic(*unpacked, "RGCN", 16)) {
    return fail(tampered(slot, "species #001 sprite entry does not unpack to RGCN (NCGR)"));
  }
  // Required whatever the strictness: the cries come from this archive.
  if (!archive->index.contains(kBwSoundArchive)) {
    return fail(tampered(slot, "missing /wb_sound_data.sdat sound archive in NitroFS"));
  }
  return "bw_narc_" + std::to_string(count);
}

Result<std::string> heartgold_soulsilver_anchor(nitrofs::RomImage& image,
                                                const ExtractionConfig& config) {
  constexpr RomSlotId slot = RomSlotId::slot4_heartgold_soulsilver;
  auto archive = open_slot_archive(image, slot, {kHgssFollowers},
                                   "missing /a/0/8/1 follower BTX0 NARC in NitroFS");
  if (!archive) return fail(std::move(archive.error()));
  const std::uint64_t count = archive->member_count();
  const std::uint64_t threshold = hgss_follower_min_members(config);
  // Up to 492 species the minimum is the count plus 297, so 100 species need 397 members; from 493
  // on it stays at 846.
  if (count < threshold) return fail(tampered(slot, below_threshold(kHgssFollowers, count, threshold)));
  // Checked as stored: a compressed follower sheet does not pass.
  auto member = archive->narc.read_member(image, kHgssFirstSpeciesFollower);
  if (!member) return fail(std::move(member.error()));
  if (!starts_with_magic(*member, "BTX0", 24)) {
    return fail(tampered(slot, "follower entry [297] does not start with BTX0 magic"));
  }
  return "hgss_btx0_" + std::to_string(count);
}

Result<std::string> platinum_anchor(nitrofs::RomImage& image, const ExtractionConfig& config) {
  constexpr RomSlotId slot = RomSlotId::slot5_platinum;
  auto archive = open_slot_archive(image, slot, {kPtIcons, kPtIconsFallback},
                                   "missing /poketool/icongra/pl_poke_icon.narc in Platinum NitroFS");
  if (!archive) return fail(std::move(archive.error()));
  const std::uint64_t count = archive->member_count();
  if (count < kPtMinIcons) return fail(tampered(slot, "Platinum icon NARC has insufficient entries"));
  // The sound archive matters only under the strict check; otherwise its absence does not reject
  // the image.
  if (config.strict_anchor_check && !archive->index.contains(kPtSoundArchive)) {
    return fail(tampered(slot, "missing /data/sound/pl_sound_data.sdat in Platinum NitroFS"));
  }
  // The count comes from whichever archive was found, so one with 600 members gives "pt_icons_600"
  // under either path.
  return "pt_icons_" + std::to_string(count);
}

}  // namespace

Result<std::string> ds_slot_anchor(RomSlotId slot, containers::nitrofs::RomImage& image,
                                   const ExtractionConfig& config) {
  switch (slot) {
    case RomSlotId::slot3_black_white:
      return black_white_anchor(image, config);
    case RomSlotId::slot4_heartgold_soulsilver:
      return heartgold_soulsilver_anchor(image, config);
    case RomSlotId::slot5_platinum:
      return platinum_anchor(image, config);
    // These slots have no NitroFS check and reach the error below; without a default label, a
    // compiler can warn when a new slot is not handled.
    case RomSlotId::slot1_firered:
    case RomSlotId::slot2_emerald:
      break;
  }
  return fail(RomExtractorError::corrupt_container("NitroFS", "slot holds no DS image"));
}

}  // namespace tessarel::pipeline
