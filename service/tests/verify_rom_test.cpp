/*
 * Builds synthetic GBA and DS images, runs them through slot verification and compares the result
 * as text: the accepted anchor or the JSON of the refusal. Parameterised tables cover the header
 * checks, each slot's graphics anchor and container errors, and share one test body that writes
 * the image to a temporary file first. Separate tests cover the full record, the digest tiers, the
 * GBA loader's size limits and the command that opens a path or URI. Many rows sit on either side
 * of a limit, so a changed threshold or check order shows up as a changed text.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include <openssl/sha.h>

#include <span>

#include "containers/nitrofs/rom_image.hpp"
#include "pipeline/verify_rom.hpp"
#include "pipeline/verify_slot.hpp"
#include "support/byte_writer.hpp"
#include "support/ds_image_builder.hpp"
#include "support/ds_slot_images.hpp"
#include "support/fake_app.hpp"
#include "support/gba_slot_images.hpp"
#include "support/narc_builder.hpp"
#include "support/special_files.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace ts = tessarel::testing_support;
using tessarel::Result;
using tessarel::RomExtractorError;
using tessarel::containers::nitrofs::FileRomImage;
using tessarel::containers::nitrofs::MemoryRomImage;
using tessarel::pipeline::ExtractionConfig;
using tessarel::pipeline::KnownDumpDigests;
using tessarel::pipeline::kKnownDumpDigests;
using tessarel::pipeline::RomSlotId;
using tessarel::pipeline::VerificationTier;
using tessarel::pipeline::VerifiedSlotRecord;
using Bytes = std::vector<std::uint8_t>;

constexpr RomSlotId kFireRed = RomSlotId::slot1_firered;
constexpr RomSlotId kEmerald = RomSlotId::slot2_emerald;
constexpr RomSlotId kBlackWhite = RomSlotId::slot3_black_white;
constexpr RomSlotId kHgss = RomSlotId::slot4_heartgold_soulsilver;
constexpr RomSlotId kPlatinum = RomSlotId::slot5_platinum;

// The anchor of an accepted image, or the JSON form of the refusal.
template <class T>
std::string outcome(const Result<T>& result) {
  // A refusal is compared as its whole JSON text, so a test pins the code and the message
  // together.
  if (!result) return result.error().to_json_text();
  // Must be a compile-time branch: the GBA loader's result holds bytes and has no
  // anchorFingerprint, so an ordinary if would not compile for it.
  if constexpr (std::is_same_v<T, VerifiedSlotRecord>) {
    return "accepted " + result->anchorFingerprint;
  } else {
    return "accepted";
  }
}

// Goes through the real error type, so a row states the slot and the reason while the JSON layout
// and escaping come from the production code.
std::string tampered(std::string_view slot, std::string_view reason) {
  return RomExtractorError::hack_rom_graphics_tampered(std::string(slot), std::string(reason)).to_json_text();
}

std::string lower_hex(std::span<const unsigned char> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    // High half first, so the byte 0xCF becomes "cf". Both halves are always written, which keeps
    // leading zeros and gives two digits per byte.
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0x0F];
  }
  return hex;
}

std::string sha1_of(const Bytes& bytes) {
  std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
  SHA1(bytes.data(), bytes.size(), digest.data());
  return lower_hex(digest);
}

// The tile-set anchor of the 128 bytes: the first 8 bytes of their SHA-256.
std::string anchor_of(const ts::AnchorBytes& bytes) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(bytes.data(), bytes.size(), digest.data());
  // Eight bytes make 16 hex digits, the length of the anchors written out below, such as
  // cfa2650b2c20523a.
  return lower_hex(std::span(digest).first(8));
}

// Bytes with `code` at `offset` and nothing else.
Bytes header_only(std::size_t size, std::size_t offset, std::string_view code) {
  // The caller must keep offset plus code length within size, since the copy has no bounds check.
  // The zero fill matters too: a header field left unset reads as NUL bytes.
  Bytes bytes(size, 0);
  std::copy(code.begin(), code.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return bytes;
}
// 512 bytes is the shortest image that gets past the length check, so such an image is judged on
// its game code, which a GBA header holds at 0xAC.
Bytes gba_header_only(std::string_view code) { return header_only(512, 0xAC, code); }

class VerifyRomTest : public testing::Test {
 protected:
  // Goes through a real file rather than memory, so the file-backed image reader is exercised as
  // well. Each call uses the same file name, so a test that verifies several images must do so one
  // after another.
  Result<VerifiedSlotRecord> verify(RomSlotId slot, const Bytes& bytes, const ExtractionConfig& config = {},
                                    const KnownDumpDigests& known = kKnownDumpDigests) {
    FileRomImage image(ts::open_read_only(dir_.write_file("image.bin", bytes)));
    return tessarel::pipeline::verify_rom_slot(slot, image, config, known);
  }

  // A member of the fixture, so every test gets its own directory and its image is gone once that
  // test ends.
  ts::TempDir dir_;
};

// One table row. The outcome field holds the text that the function of the same name returns, and
// config comes last with a default so that most rows can leave it out.
struct Case {
  std::string name;
  RomSlotId slot;
  Bytes image;
  std::string outcome;
  ExtractionConfig config{};
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a parameter. Without
// it the fallback is a dump of the object's raw bytes, which says nothing about the row.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Joins the fixture's verify() with the row supplied by GoogleTest, so all tables below can use a
// single test body.
class VerifyRomCases : public VerifyRomTest, public testing::WithParamInterface<Case> {};

TEST_P(VerifyRomCases, GivesTheExpectedOutcome) {
  const Case& c = GetParam();
  EXPECT_EQ(outcome(verify(c.slot, c.image, c.config)), c.outcome);
}

// The prefixes argument is the slot's accepted prefixes as the message shows them, joined by a
// slash when there are two, as in "IRB/IRA".
std::string wrong_slot(std::string_view slot, std::string_view prefixes, std::string_view code) {
  return RomExtractorError::wrong_slot_game_code(std::string(slot), std::string(prefixes), std::string(code))
      .to_json_text();
}

// This refusal has no message field, unlike the others here, so the offending code is not
// reported.
const std::string kInvalidCode = R"({"code":"INVALID_GAME_CODE"})";

ts::BlackWhiteImageSpec bw_with_code(std::string code) { return {.game_code = std::move(code)}; }

// Pins the order of the header checks: length, then the characters of the code, then its prefix.
// "XY-Z" fails both of the last two and must report the characters. "irbO" passes the character
// test, so lower case is allowed there, but the prefix comparison is case-sensitive and refuses
// it. In GbaCodeAtDsOffset the code stands at 0x0C, which leaves four NUL bytes at 0xAC, hence an
// invalid code and not a wrong slot. The explicit length in GbaCodeWithNul keeps the NUL as the
// fourth character.
INSTANTIATE_TEST_SUITE_P(
    HeaderChecks, VerifyRomCases,
    testing::Values(
        // Too short for any slot, whatever the bytes: the header is not read.
        Case{"Gba511", kFireRed, Bytes(511, 'B'), R"({"code":"STREAM_TOO_SMALL","message":511})"},
        Case{"Ds511", kPlatinum, Bytes(511, 'C'), R"({"code":"STREAM_TOO_SMALL","message":511})"},
        Case{"Empty", kBlackWhite, Bytes{}, R"({"code":"STREAM_TOO_SMALL","message":0})"},
        Case{"GbaCodeWithNul", kFireRed, gba_header_only(std::string("BPR\0", 4)), kInvalidCode},
        Case{"GbaCodeWithSpace", kFireRed, gba_header_only("BP E"), kInvalidCode},
        Case{"DsCodeWithHighByte", kBlackWhite, header_only(512, 0x0C, "IRB\xC3"), kInvalidCode},
        // The character test comes before the prefix test.
        Case{"InvalidBeforeWrongSlot", kFireRed, gba_header_only("XY-Z"), kInvalidCode},
        Case{"EmeraldOfferedAsFireRed", kFireRed, gba_header_only("BPEE"), wrong_slot("slot1_firered", "BPR", "BPEE")},
        Case{"FireRedOfferedAsEmerald", kEmerald, gba_header_only("BPRE"), wrong_slot("slot2_emerald", "BPE", "BPRE")},
        // The GBA header offsets are not the DS ones.
        Case{"GbaCodeAtDsOffset", kFireRed, header_only(512, 0x0C, "BPRE"), kInvalidCode},
        Case{"LowerCasePrefix", kBlackWhite, ts::build_black_white_image(bw_with_code("irbO")),
             wrong_slot("slot3_black_white", "IRB/IRA", "irbO")},
        Case{"DsWrongSlot", kHgss, ts::build_platinum_image(), wrong_slot("slot4_heartgold_soulsilver", "IPK/IPG", "CPUE")},
        Case{"PlatinumWrongSlot", kPlatinum, ts::build_heartgold_soulsilver_image(), wrong_slot("slot5_platinum", "CPU", "IPKE")},
        // Any fourth character passes, "_" and digits included.
        Case{"IrbAnyRegion", kBlackWhite, ts::build_black_white_image(bw_with_code("IRB_")), "accepted bw_narc_13000"},
        Case{"IraAnyRegion", kBlackWhite, ts::build_black_white_image(bw_with_code("IRA7")), "accepted bw_narc_13000"},
        Case{"IpgSecondPrefix", kHgss, ts::build_heartgold_soulsilver_image({.game_code = "IPGJ"}), "accepted hgss_btx0_846"}),
    [](const auto& info) { return info.param.name; });

// Changes just the number of members in the sprite archive. The default image has 13000, exactly
// the default threshold.
ts::BlackWhiteImageSpec bw_members(std::size_t n) { return {.battle_sprite_members = n}; }
// Replaces the first species' sprite and chooses how the archive stores it. With raw storage a
// test can also plant bytes that merely look compressed, as SpriteCorruptLz10 does.
ts::BlackWhiteImageSpec bw_sprite(Bytes sprite, ts::MemberStorage storage = ts::MemberStorage::kRaw) {
  return {.first_species_sprite = std::move(sprite), .first_species_sprite_storage = storage};
}
// The relaxed check differs by slot, as the tables show: an altered FireRed anchor and a missing
// Platinum sound archive are then accepted, while a missing Black/White sound archive is still
// refused.
constexpr ExtractionConfig kLenient{.strict_anchor_check = false};

// The anchor text carries the real member count, not the threshold, so 13005 members give
// bw_narc_13005. A sprite needs the RGCN magic and at least 16 bytes once unpacked; 15 bytes get
// the same refusal as a wrong magic. The corrupt stream declares 32 output bytes, and its flag
// byte 0x80 makes the first item a back-reference. Bytes 00 05 encode displacement 5 + 1 = 6 while
// nothing has been written yet. That decompression error reaches the caller as it is and is not
// turned into a tampering refusal.
INSTANTIATE_TEST_SUITE_P(
    BlackWhiteAnchor, VerifyRomCases,
    testing::Values(
        Case{"Accepted", kBlackWhite, ts::build_black_white_image(), "accepted bw_narc_13000"},
        Case{"CountsEveryMember", kBlackWhite, ts::build_black_white_image(bw_members(13005)), "accepted bw_narc_13005"},
        Case{"ArchiveMissing", kBlackWhite, ts::build_black_white_image({.battle_sprite_members = std::nullopt}),
             tampered("slot3_black_white", "missing /a/0/0/4 battle sprite NARC in NitroFS")},
        Case{"OneMemberShort", kBlackWhite, ts::build_black_white_image(bw_members(12999)),
             tampered("slot3_black_white", "/a/0/0/4 entry count 12999 below required threshold 13000")},
        Case{"ThresholdFollowsSpeciesCount", kBlackWhite, ts::build_black_white_image(bw_members(40)),
             "accepted bw_narc_40", ExtractionConfig{.bw_species_count = 1}},
        Case{"SpriteNotNcgr", kBlackWhite, ts::build_black_white_image(bw_sprite(ts::text_padded_to("RLCN", 48))),
             tampered("slot3_black_white", "species #001 sprite entry does not unpack to RGCN (NCGR)")},
        Case{"Sprite15Bytes", kBlackWhite, ts::build_black_white_image(bw_sprite(ts::text_padded_to("RGCN", 15))),
             tampered("slot3_black_white", "species #001 sprite entry does not unpack to RGCN (NCGR)")},
        Case{"Sprite16Bytes", kBlackWhite, ts::build_black_white_image(bw_sprite(ts::text_padded_to("RGCN", 16))),
             "accepted bw_narc_13000"},
        Case{"SpriteLz10", kBlackWhite, ts::build_black_white_image(bw_sprite(ts::minimal_ncgr_file(), ts::MemberStorage::kLz10)),
             "accepted bw_narc_13000"},
        Case{"SpriteLz11", kBlackWhite, ts::build_black_white_image(bw_sprite(ts::minimal_ncgr_file(), ts::MemberStorage::kLz11)),
             "accepted bw_narc_13000"},
        // A compressed stream that expands to something else is still refused.
        Case{"SpriteLz10NotNcgr", kBlackWhite, ts::build_black_white_image(bw_sprite(ts::text_padded_to("NCLR", 32), ts::MemberStorage::kLz10)),
             tampered("slot3_black_white", "species #001 sprite entry does not unpack to RGCN (NCGR)")},
        Case{"SpriteCorruptLz10", kBlackWhite, ts::build_black_white_image(bw_sprite(Bytes{0x10, 0x20, 0, 0, 0x80, 0x00, 0x05})),
             R"({"code":"CORRUPT_COMPRESSION","message":"LZ10 displacement 6 exceeds output length 0"})"},
        Case{"SoundArchiveMissing", kBlackWhite, ts::build_black_white_image({.sound_archive = false}),
             tampered("slot3_black_white", "missing /wb_sound_data.sdat sound archive in NitroFS")},
        Case{"SoundArchiveMissingLenient", kBlackWhite, ts::build_black_white_image({.sound_archive = false}),
             tampered("slot3_black_white", "missing /wb_sound_data.sdat sound archive in NitroFS"), kLenient}),
    [](const auto& info) { return info.param.name; });

// Sets the follower archive's member count alone. The default of 846 is just enough for the
// default species count.
ts::HeartGoldSoulSilverImageSpec hgss_members(std::size_t n) { return {.follower_members = n}; }
// Replaces the sheet at archive entry 297, the one the anchor check looks at, and chooses how it
// is stored.
ts::HeartGoldSoulSilverImageSpec hgss_follower(Bytes sheet, ts::MemberStorage storage = ts::MemberStorage::kRaw) {
  return {.first_species_follower = std::move(sheet), .first_species_follower_storage = storage};
}

// The count needed is the lower of species + 297 and 846, apart from the jump between the two: 492
// species need 789, while 493 already need 846 and not 790. At 600 the sum would be 897, yet 846
// members are accepted. A sheet must be at least 24 bytes long, and one of 23 bytes is refused
// with the magic message although its magic is right.
INSTANTIATE_TEST_SUITE_P(
    HeartGoldSoulSilverAnchor, VerifyRomCases,
    testing::Values(
        Case{"Accepted", kHgss, ts::build_heartgold_soulsilver_image(), "accepted hgss_btx0_846"},
        Case{"ArchiveMissing", kHgss, ts::build_heartgold_soulsilver_image({.follower_members = std::nullopt}),
             tampered("slot4_heartgold_soulsilver", "missing /a/0/8/1 follower BTX0 NARC in NitroFS")},
        Case{"OneMemberShort", kHgss, ts::build_heartgold_soulsilver_image(hgss_members(845)),
             tampered("slot4_heartgold_soulsilver", "/a/0/8/1 entry count 845 below required threshold 846")},
        // 492 species need species + 297 members; from 493 on the need stays 846.
        Case{"Species492Needs789", kHgss, ts::build_heartgold_soulsilver_image(hgss_members(789)),
             "accepted hgss_btx0_789", ExtractionConfig{.hgss_species_count = 492}},
        Case{"Species492Refuses788", kHgss, ts::build_heartgold_soulsilver_image(hgss_members(788)),
             tampered("slot4_heartgold_soulsilver", "/a/0/8/1 entry count 788 below required threshold 789"),
             ExtractionConfig{.hgss_species_count = 492}},
        Case{"Species493Refuses845", kHgss, ts::build_heartgold_soulsilver_image(hgss_members(845)),
             tampered("slot4_heartgold_soulsilver", "/a/0/8/1 entry count 845 below required threshold 846"),
             ExtractionConfig{.hgss_species_count = 493}},
        Case{"Species600Needs846", kHgss, ts::build_heartgold_soulsilver_image(hgss_members(846)),
             "accepted hgss_btx0_846", ExtractionConfig{.hgss_species_count = 600}},
        Case{"SheetNotBtx0", kHgss, ts::build_heartgold_soulsilver_image(hgss_follower(ts::text_padded_to("BMD0", 64))),
             tampered("slot4_heartgold_soulsilver", "follower entry [297] does not start with BTX0 magic")},
        Case{"Sheet23Bytes", kHgss, ts::build_heartgold_soulsilver_image(hgss_follower(ts::text_padded_to("BTX0", 23))),
             tampered("slot4_heartgold_soulsilver", "follower entry [297] does not start with BTX0 magic")},
        Case{"Sheet24Bytes", kHgss, ts::build_heartgold_soulsilver_image(hgss_follower(ts::text_padded_to("BTX0", 24))),
             "accepted hgss_btx0_846"},
        // The follower sheet is checked as stored, not unpacked.
        Case{"SheetLz10", kHgss, ts::build_heartgold_soulsilver_image(hgss_follower(ts::minimal_btx0_file(), ts::MemberStorage::kLz10)),
             tampered("slot4_heartgold_soulsilver", "follower entry [297] does not start with BTX0 magic")}),
    [](const auto& info) { return info.param.name; });

// The icon archive needs at least ten members, and the anchor reports how many the chosen archive
// has; the default image has 12. The choice depends on presence alone: a first archive with 3
// members is refused even though the fallback holds 30. When both are missing, the refusal names
// the first one. A missing sound archive is fatal in strict mode and ignored in lenient mode.
INSTANTIATE_TEST_SUITE_P(
    PlatinumAnchor, VerifyRomCases,
    testing::Values(
        Case{"Accepted", kPlatinum, ts::build_platinum_image(), "accepted pt_icons_12"},
        Case{"TenIcons", kPlatinum, ts::build_platinum_image({.icon_members = 10}), "accepted pt_icons_10"},
        Case{"NineIcons", kPlatinum, ts::build_platinum_image({.icon_members = 9}),
             tampered("slot5_platinum", "Platinum icon NARC has insufficient entries")},
        Case{"FallbackArchive", kPlatinum, ts::build_platinum_image({.icon_members = std::nullopt, .fallback_icon_members = 10}),
             "accepted pt_icons_10"},
        Case{"FallbackTooSmall", kPlatinum, ts::build_platinum_image({.icon_members = std::nullopt, .fallback_icon_members = 9}),
             tampered("slot5_platinum", "Platinum icon NARC has insufficient entries")},
        // The older archive is read only when the first is missing.
        Case{"FirstArchivePreferred", kPlatinum, ts::build_platinum_image({.icon_members = 11, .fallback_icon_members = 30}),
             "accepted pt_icons_11"},
        Case{"SmallFirstNotReplacedByFallback", kPlatinum, ts::build_platinum_image({.icon_members = 3, .fallback_icon_members = 30}),
             tampered("slot5_platinum", "Platinum icon NARC has insufficient entries")},
        Case{"NoIconArchive", kPlatinum, ts::build_platinum_image({.icon_members = std::nullopt}),
             tampered("slot5_platinum", "missing /poketool/icongra/pl_poke_icon.narc in Platinum NitroFS")},
        Case{"SoundArchiveMissingStrict", kPlatinum, ts::build_platinum_image({.sound_archive = false}),
             tampered("slot5_platinum", "missing /data/sound/pl_sound_data.sdat in Platinum NitroFS")},
        Case{"SoundArchiveMissingLenient", kPlatinum, ts::build_platinum_image({.sound_archive = false}),
             "accepted pt_icons_12", kLenient}),
    [](const auto& info) { return info.param.name; });

// Flips a single bit of the 128 bytes, the smallest change the anchor has to notice.
ts::AnchorBytes altered_anchor() {
  ts::AnchorBytes bytes = ts::clean_anchor_bytes(ts::GbaLayout::kFireRed);
  bytes[5] ^= 0x01;  // one palette colour of the general tile set changed
  return bytes;
}

// The expected digest is written out, while the actual one is computed from the altered bytes, so
// changing the alteration needs no new constant here.
const std::string kTamperedFireRed = tampered(
    "slot1_firered", "gTileset_General graphics anchor mismatch (expected cfa2650b2c20523a, got " +
                         anchor_of(altered_anchor()) + "); modified Hack ROMs are not supported");

// In lenient mode an altered anchor is accepted, but the record carries the digest actually found,
// not the expected one. 42 tile-set records are too few for FireRed by default and enough once the
// configuration lowers the minimum to 42, so the limit is inclusive. For Emerald, 16 records are
// one short of its own minimum. Too few records is a container error, because the table is then
// not located at all and there is no anchor to compare. The last row has 33554432 bytes, the
// largest size the loader takes.
INSTANTIATE_TEST_SUITE_P(
    GbaAnchor, VerifyRomCases,
    testing::Values(
        Case{"FireRedClean", kFireRed, ts::build_clean_firered_image(), "accepted cfa2650b2c20523a"},
        Case{"EmeraldClean", kEmerald, ts::build_clean_emerald_image(), "accepted a20598a9036bc255"},
        Case{"FireRedAltered", kFireRed, ts::build_gba_slot_image({.anchor = altered_anchor()}), kTamperedFireRed},
        Case{"FireRedAlteredLenient", kFireRed, ts::build_gba_slot_image({.anchor = altered_anchor()}),
             "accepted " + anchor_of(altered_anchor()), kLenient},
        // The clean Emerald bytes are not FireRed's anchor.
        Case{"EmeraldAnchorInFireRed", kFireRed,
             ts::build_gba_slot_image({.anchor = ts::clean_anchor_bytes(ts::GbaLayout::kEmerald)}),
             tampered("slot1_firered", "gTileset_General graphics anchor mismatch (expected cfa2650b2c20523a, "
                                       "got a20598a9036bc255); modified Hack ROMs are not supported")},
        Case{"FireRedTooFewRecords", kFireRed, ts::build_gba_slot_image({.tileset_records = 42}),
             R"({"code":"CORRUPT_CONTAINER","message":{"container":"GBA-TilesetTable","reason":"unable to locate contiguous GBA struct Tileset table"}})"},
        Case{"FireRedMinimumFromConfig", kFireRed, ts::build_gba_slot_image({.tileset_records = 42}),
             "accepted cfa2650b2c20523a", ExtractionConfig{.firered_min_tileset_headers = 42}},
        Case{"EmeraldMinimumIs17", kEmerald,
             ts::build_gba_slot_image({.layout = ts::GbaLayout::kEmerald, .game_code = "BPEE", .tileset_records = 16,
                                       .anchor = ts::clean_anchor_bytes(ts::GbaLayout::kEmerald)}),
             R"({"code":"CORRUPT_CONTAINER","message":{"container":"GBA-TilesetTable","reason":"unable to locate contiguous GBA struct Tileset table"}})"},
        // Exactly 32 MiB is read whole and scanned.
        Case{"FireRed32MiB", kFireRed, ts::build_gba_slot_image({.size = 32u << 20}), "accepted cfa2650b2c20523a"}),
    [](const auto& info) { return info.param.name; });

// A valid DS header whose name table size is out of bounds.
Bytes ds_image_with_bad_tables(std::string_view code) {
  // Writes the name table's offset and size at 0x40 and 0x44, and the file table's at 0x48 and
  // 0x4C. Both tables end inside the 1024 bytes, and 8 bytes make one whole file table entry. That
  // leaves the name table as the bad part: its 4 bytes cannot hold the 8-byte entry of the root
  // directory.
  Bytes bytes = header_only(1024, 0x0C, code);
  ts::put_le32(bytes, 0x40, 0x200);
  ts::put_le32(bytes, 0x44, 4);
  ts::put_le32(bytes, 0x48, 0x300);
  ts::put_le32(bytes, 0x4C, 8);
  return bytes;
}

// Errors of the container readers must reach the caller with their own code and reason, not
// rewritten as tampering. The last row offers the same broken image to another slot, where the
// game code is refused before the tables matter.
INSTANTIATE_TEST_SUITE_P(
    ContainerErrors, VerifyRomCases,
    testing::Values(
        Case{"FileTablesPassThrough", kPlatinum, ds_image_with_bad_tables("CPUE"),
             R"({"code":"CORRUPT_CONTAINER","message":{"container":"NitroFS","reason":"FNT/FAT offsets out of bounds or invalid"}})"},
        Case{"ArchiveErrorsPassThrough", kHgss,
             [] {
               // The archive exists at the expected path and starts with the NARC magic, but only
               // padding follows. The lookup therefore succeeds and the failure comes from the
               // archive reader itself.
               ts::DsImageBuilder b;
               return b.set_game_code("IPKE").add_file("/a/0/8/1", ts::text_padded_to("NARC", 64)).build();
             }(),
             R"({"code":"CORRUPT_CONTAINER","message":{"container":"NARC","reason":"missing NARC/BTAF magic"}})"},
        // Header refusals come before any container is read.
        Case{"WrongSlotBeforeContainers", kBlackWhite, ds_image_with_bad_tables("CPUE"),
             wrong_slot("slot3_black_white", "IRB/IRA", "CPUE")}),
    [](const auto& info) { return info.param.name; });

TEST_F(VerifyRomTest, RecordCarriesTheHeaderTheLengthAndTheDigestOfTheWholeFile) {
  Bytes image = ts::build_platinum_image({.revision = 1});
  // The extra bytes lie behind everything the DS header points to, so the anchor is unaffected.
  // The length and the digest must still include them.
  image.resize(image.size() + 70000, 0x5A);  // more than one digest read
  const auto record = verify(kPlatinum, image);
  ASSERT_TRUE(record.has_value()) << outcome(record);
  // Compares the complete record, so a wrong value in any field fails the test. The tier is the
  // lower one because a built image's digest is not among the known dumps.
  EXPECT_EQ(*record, (VerifiedSlotRecord{
                         .slotId = kPlatinum,
                         .gameCode = "CPUE",
                         .revision = 1,
                         .byteLength = image.size(),
                         .sha1Hex = sha1_of(image),
                         .tier = VerificationTier::verified_compatible,
                         .anchorFingerprint = "pt_icons_12",
                     }));
}

// Takes one GBA and one DS slot through three steps: digest listed for the slot, one bit of the
// image changed, and digest listed under the other slots only. Acceptance must hold throughout
// while the tier changes.
TEST_F(VerifyRomTest, TierIsExactOnlyForADigestListedForTheSlot) {
  Bytes black_white = ts::build_black_white_image();
  // Padding gives the DS image a last byte that belongs to no container, so the flip below changes
  // the digest without touching what the anchor is taken from.
  black_white.resize(black_white.size() + 256, 0);
  for (auto [slot, image] : {std::pair{kFireRed, ts::build_clean_firered_image()}, std::pair{kBlackWhite, black_white}}) {
    const std::string listed = sha1_of(image);
    // The matching digest stands second, so the search has to go past the first entry. The array
    // holds views into the string above, which must outlive the verify calls that use it.
    const std::array<std::string_view, 2> digests = {"0000000000000000000000000000000000000000", listed};
    KnownDumpDigests known{};
    known.by_slot[slot] = digests;

    const auto exact = verify(slot, image, {}, known);
    ASSERT_TRUE(exact.has_value()) << slot << ": " << outcome(exact);
    EXPECT_EQ(exact->tier, VerificationTier::verified_exact) << slot;
    EXPECT_EQ(exact->sha1Hex, listed) << slot;

    // One byte changed outside the graphics containers: same anchor, no longer exact.
    image.back() ^= 1;
    // The new digest is in no list, but the graphics are intact, so the image drops to the
    // compatible tier and is not refused.
    const auto changed = verify(slot, image, {}, known);
    ASSERT_TRUE(changed.has_value()) << slot << ": " << outcome(changed);
    EXPECT_EQ(changed->tier, VerificationTier::verified_compatible) << slot;
    EXPECT_EQ(changed->anchorFingerprint, exact->anchorFingerprint) << slot;
    EXPECT_NE(changed->sha1Hex, listed) << slot;

    // The digest listed for every other slot does not count.
    image.back() ^= 1;
    // The second XOR has restored the listed bytes. What differs from the first step is just the
    // slot under which the digest is filed.
    KnownDumpDigests elsewhere{};
    for (RomSlotId other : tessarel::pipeline::kAllRomSlots) {
      if (other != slot) elsewhere.by_slot[other] = digests;
    }
    EXPECT_EQ(verify(slot, image, {}, elsewhere)->tier, VerificationTier::verified_compatible) << slot;
  }
}

// Calls the loader directly on in-memory images, at both ends of the accepted range and one byte
// beyond each end.
TEST(ReadGbaRomFully, LoadsImagesFrom512BytesTo32MiB) {
  const std::uint64_t max = tessarel::pipeline::kMaxGbaRomLength;
  // Ties the constant to the literal 33554433 in the last row, which is 32 MiB plus one byte.
  ASSERT_EQ(max, 32u << 20);
  struct Row {
    std::size_t size;
    std::string outcome;
  };
  const std::vector<Row> rows = {
      {511, R"({"code":"STREAM_TOO_SMALL","message":511})"},
      {512, "accepted"},
      {max, "accepted"},
      {max + 1,
       R"({"code":"CORRUPT_CONTAINER","message":{"container":"GBA-ROM","reason":"GBA stream size 33554433 exceeds 32 MiB limit"}})"},
  };
  for (const Row& row : rows) {
    Bytes bytes(row.size);
    // Marks every 4093rd byte with a running number: index 4093 gets 1, index 8186 gets 2. As 4093
    // is odd and no power of two, the marks fall at shifting places within read blocks, which
    // helps to expose a block that was dropped or put in the wrong place.
    for (std::size_t i = 0; i < bytes.size(); i += 4093) bytes[i] = static_cast<std::uint8_t>(i / 4093);
    MemoryRomImage image(bytes);
    ASSERT_TRUE(image.seek(100).has_value());  // the loader seeks back to 0 itself
    const auto loaded = tessarel::pipeline::read_gba_rom_fully(image);
    EXPECT_EQ(outcome(loaded), row.outcome) << row.size;
    // Refused sizes have no buffer to compare.
    if (loaded) {
      EXPECT_TRUE(*loaded == bytes) << row.size;
    }
  }
}

// Covers the same limit as the loader test, but through the whole slot check. The header is a
// valid FireRed one, so the size is what gets refused.
TEST_F(VerifyRomTest, GbaImageAbove32MiBIsRefusedAfterTheHeaderChecks) {
  Bytes image = gba_header_only("BPRE");
  image.resize(tessarel::pipeline::kMaxGbaRomLength + 1, 0);
  EXPECT_EQ(outcome(verify(kFireRed, image)),
            R"({"code":"CORRUPT_CONTAINER","message":{"container":"GBA-ROM","reason":"GBA stream size 33554433 exceeds 32 MiB limit"}})");
}

// Counts the entries Linux lists for this process. The figure includes "." and ".." and the
// descriptor opened for the listing, which add the same amount each time, so it is meant for
// comparing two calls and not as an exact number.
std::size_t open_descriptor_count() {
  std::size_t n = 0;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (::readdir(dir) != nullptr) ++n;
    ::closedir(dir);
  }
  return n;
}

TEST(VerifySingleRomSlotCommand, OpensPathsAndFileUrisAndClosesTheFileWhateverTheOutcome) {
  ts::TempDir dir;
  // The space and the non-ASCII characters make the URI form differ from the path, so the URI call
  // below really tests percent-decoding.
  const auto path = dir.write_file("Platinum 白金.nds", ts::build_platinum_image());
  ts::FakeApp app(dir.path());
  // Taken after the directory and the app exist, so descriptors they may hold belong to the
  // baseline and are not mistaken for a leak.
  const std::size_t before = open_descriptor_count();

  // The space in front and the newline behind are not part of the file name, so the command has to
  // trim the location before opening it.
  const auto by_path = tessarel::pipeline::verify_single_rom_slot_blocking(app, kPlatinum, " " + path.string() + "\n");
  EXPECT_EQ(outcome(by_path), "accepted pt_icons_12");
  // %20 is the space, and %E7%99%BD and %E9%87%91 are the UTF-8 bytes of the two characters, so
  // decoding must give back the name written above.
  const auto by_uri = tessarel::pipeline::verify_single_rom_slot_blocking(
      app, kPlatinum, "file://" + dir.path().string() + "/Platinum%20%E7%99%BD%E9%87%91.nds");
  EXPECT_EQ(outcome(by_uri), "accepted pt_icons_12");
  EXPECT_EQ(open_descriptor_count(), before);

  // A refusal leaves by a different route than an acceptance, so the descriptor count is checked
  // again after it.
  EXPECT_EQ(outcome(tessarel::pipeline::verify_single_rom_slot_blocking(app, kHgss, path.string())),
            wrong_slot("slot4_heartgold_soulsilver", "IPK/IPG", "CPUE"));
  EXPECT_EQ(open_descriptor_count(), before);
}

// Three locations that cannot be read as an image: a missing file, a directory and a FIFO. All
// must come back as IO errors, and the first two carry the operating system's text and error
// number.
TEST(VerifySingleRomSlotCommand, UnreadableLocationsAreIoWithTheSystemText) {
  ts::TempDir dir;
  ts::FakeApp app(dir.path());
  EXPECT_EQ(outcome(tessarel::pipeline::verify_single_rom_slot_blocking(app, kFireRed, "/nonexistent/rom.gba")),
            R"j({"code":"IO","message":"No such file or directory (os error 2)"})j");
  EXPECT_EQ(outcome(tessarel::pipeline::verify_single_rom_slot_blocking(app, kPlatinum, dir.path().string())),
            R"j({"code":"IO","message":"Is a directory (os error 21)"})j");
  const auto fifo = dir.path() / "Emerald.gba";
  ts::make_fifo(fifo);
  std::string refused;
  // Opening a FIFO for reading normally blocks until a writer appears, so a command that opened it
  // that way would hang the whole test run. The call therefore runs under a five-second limit, and
  // its result comes back through the captured string.
  EXPECT_TRUE(ts::finishes_within(
      [&] { refused = outcome(tessarel::pipeline::verify_single_rom_slot_blocking(app, kEmerald, fifo.string())); },
      std::chrono::seconds(5), fifo));
  EXPECT_EQ(refused, R"j({"code":"IO","message":"not a regular file: a FIFO"})j");
}

}  // namespace
