/*
 * Exercises discover_gba_tileset_headers on images assembled in memory. A builder writes 24-byte
 * tileset records together with the data they point at and reports the headers it wrote, and each
 * scan result is compared with those headers or with an exact error. Lenient scans isolate the
 * search for the table: size check, start position, alignment, run length and per-record
 * validation. Strict scans add a comparison of the first record's graphics fingerprint with an
 * anchor. Two parameterized suites run shared checks for both games, and the remaining tests pin
 * one boundary each.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "containers/gba/tileset_anchors.hpp"
#include "containers/gba/tileset_discovery.hpp"
#include "support/gba_image_builder.hpp"

namespace {

using tessarel::RomExtractorError;
using tessarel::containers::gba::discover_gba_tileset_headers;
using tessarel::containers::gba::expected_tileset_anchor;
using tessarel::containers::gba::GbaGame;
using tessarel::containers::gba::GbaTilesetHeader;
using tessarel::testing_support::gba_pointer;
using tessarel::testing_support::GbaImageBuilder;
using tessarel::testing_support::GbaTilesetRecordWords;
using tessarel::testing_support::GbaTilesetSpec;
using tessarel::testing_support::make_clean_gba_image;

// Compared by equality in the tests below, so the container name and the reason text both have to
// match what the scan reports when no start position yields a long enough run.
const RomExtractorError kTableNotFound = RomExtractorError::corrupt_container(
    "GBA-TilesetTable", "unable to locate contiguous GBA struct Tileset table");

// Copies the half-open range from..to, so slice(h, 1, 3) holds records 1 and 2. The caller must
// keep from <= to <= headers.size(); nothing here checks it. The casts are there because iterator
// arithmetic takes a signed offset.
std::vector<GbaTilesetHeader> slice(const std::vector<GbaTilesetHeader>& headers, std::size_t from,
                                    std::size_t to) {
  return {headers.begin() + static_cast<std::ptrdiff_t>(from),
          headers.begin() + static_cast<std::ptrdiff_t>(to)};
}

// Default specs have the secondary flag clear. That matters because a table can only begin at a
// record without that flag, so every record produced here could open a run.
std::vector<GbaTilesetSpec> primary_sets(std::size_t count) {
  return std::vector<GbaTilesetSpec>(count);
}

// min_count is the shortest run the scan may accept for the game, and slot_id is the identifier
// expected inside the tampering error.
struct GameCase {
  GbaGame game;
  std::uint64_t min_count;
  const char* slot_id;
};

// Each test in this suite runs once per GameCase, on an image whose first record matches the
// compiled anchor until the test changes it.
class CleanImageTest : public testing::TestWithParam<GameCase> {};

TEST_P(CleanImageTest, FindsTableAndMatchesCompiledAnchorInStrictMode) {
  const auto [game, min_count, slot_id] = GetParam();
  // Three records beyond the minimum (46 for FireRed, 20 for Emerald) show that the scan returns
  // the whole run and does not stop once the minimum is met.
  const auto clean = make_clean_gba_image(game, min_count + 3);
  auto scan = discover_gba_tileset_headers(clean.bytes, game, min_count, true);
  ASSERT_TRUE(scan.has_value()) << scan.error().display();
  EXPECT_EQ(scan->headers, clean.table.headers);
  EXPECT_EQ(scan->anchor_fingerprint, expected_tileset_anchor(game));
}

TEST_P(CleanImageTest, ModifiedAnchorBytesFailStrictAndPassLenient) {
  const auto [game, min_count, slot_id] = GetParam();
  auto clean = make_clean_gba_image(game, min_count);
  // Flips one bit in the sixth palette byte of the first record. The byte lies within the 64 that
  // are fingerprinted, and no pointer changes, so the table is still found and just the
  // fingerprint differs.
  clean.bytes[clean.table.headers[0].palettes_offset + 5] ^= 0x01;

  auto strict = discover_gba_tileset_headers(clean.bytes, game, min_count, true);
  ASSERT_FALSE(strict.has_value());
  // The lenient scan reports the fingerprint actually computed, which the expected strict error
  // below has to quote. It therefore has to succeed before the message can be assembled.
  auto lenient = discover_gba_tileset_headers(clean.bytes, game, min_count, false);
  ASSERT_TRUE(lenient.has_value());
  EXPECT_EQ(lenient->headers, clean.table.headers);
  EXPECT_NE(lenient->anchor_fingerprint, expected_tileset_anchor(game));
  EXPECT_EQ(strict.error(), RomExtractorError::hack_rom_graphics_tampered(
                                slot_id, "gTileset_General graphics anchor mismatch (expected " +
                                             std::string(expected_tileset_anchor(game)) + ", got " +
                                             lenient->anchor_fingerprint +
                                             "); modified Hack ROMs are not supported"));
}

TEST_P(CleanImageTest, StrictModeComparesWithTheGivenAnchor) {
  const auto [game, min_count, slot_id] = GetParam();
  auto clean = make_clean_gba_image(game, min_count);
  // The attribute data is the other input of the fingerprint, so changing its first byte is enough
  // to move the image away from the compiled anchor.
  clean.bytes[clean.table.headers[0].metatile_attributes_offset] ^= 0x40;
  const auto lenient = discover_gba_tileset_headers(clean.bytes, game, min_count, false);
  ASSERT_TRUE(lenient.has_value());

  // The optional fifth argument replaces the compiled anchor. Passing the fingerprint of the
  // modified image makes strict mode accept the very bytes it would reject by default.
  EXPECT_TRUE(
      discover_gba_tileset_headers(clean.bytes, game, min_count, true, lenient->anchor_fingerprint)
          .has_value());
  // With an anchor that cannot match, the error must name the caller's value as the expected one.
  // This shows that the override reaches the message as well as the comparison.
  const auto mismatch =
      discover_gba_tileset_headers(clean.bytes, game, min_count, true, "0123456789abcdef");
  ASSERT_FALSE(mismatch.has_value());
  const auto* tampered = mismatch.error().get_if<tessarel::error::HackRomGraphicsTampered>();
  ASSERT_NE(tampered, nullptr);
  EXPECT_NE(tampered->reason.find("(expected 0123456789abcdef, got " + lenient->anchor_fingerprint),
            std::string::npos);
}

// The two games lay out the record fields differently, so a table valid for one must fail
// validation when read as the other. The scan is lenient, which means the failure comes from the
// search and not from the anchor check.
TEST_P(CleanImageTest, TableOfTheOtherGameLayoutIsNotFound) {
  const auto [game, min_count, slot_id] = GetParam();
  const GbaGame other = game == GbaGame::FireRed ? GbaGame::Emerald : GbaGame::FireRed;
  const auto clean = make_clean_gba_image(other, min_count);
  EXPECT_EQ(discover_gba_tileset_headers(clean.bytes, game, min_count, false).error(),
            kTableNotFound);
}

// The minimum counts differ per game, 43 and 17, and the other tests reuse them when they need a
// realistic lower bound.
INSTANTIATE_TEST_SUITE_P(BothGames, CleanImageTest,
                         testing::Values(GameCase{GbaGame::FireRed, 43, "slot1_firered"},
                                         GameCase{GbaGame::Emerald, 17, "slot2_emerald"}));

TEST(GbaTilesetDiscovery, ImageOfExactlyTheMinimumSizeIsScanned) {
  // 30 records at 192 with every pointer at offset 0: 24 * 30 + 256 = 976 bytes.
  constexpr std::size_t kCount = 30;
  // The table occupies 192 to 912, so 64 bytes are left after it. The size rule is 24 bytes per
  // required record plus 256.
  constexpr std::size_t kSize = 24 * kCount + 256;
  GbaImageBuilder builder(kSize);
  // Offset 0 leaves room for the 512 palette bytes and 64 attribute bytes each record needs, so
  // all records may share it without adding data to the image.
  const std::uint32_t p = gba_pointer(0);
  for (std::size_t i = 0; i < kCount; ++i) {
    builder.write_tileset_record(
        192 + 24 * i, GbaGame::FireRed,
        {.tiles = p, .palettes = p, .metatiles = p, .metatile_attributes = p});
  }
  // Building from an rvalue hands the bytes over to a vector owned by the test, which is shortened
  // by one byte further down.
  std::vector<std::uint8_t> image = std::move(builder).build();

  auto scan = discover_gba_tileset_headers(image, GbaGame::FireRed, kCount, false);
  ASSERT_TRUE(scan.has_value()) << scan.error().display();
  EXPECT_EQ(scan->headers.size(), kCount);
  // All offsets are 0 and both flags are clear, which is the value of a default-constructed
  // header.
  EXPECT_EQ(scan->headers[0], GbaTilesetHeader{});

  // At 975 bytes the table itself is still complete, yet the size check must refuse the image. The
  // error carries the actual size and not the required one.
  image.pop_back();
  EXPECT_EQ(discover_gba_tileset_headers(image, GbaGame::FireRed, kCount, false).error(),
            RomExtractorError::stream_too_small(kSize - 1));
}

TEST(GbaTilesetDiscovery, SizeCheckUsesTheEffectiveMinimumWithoutOverflow) {
  const std::vector<std::uint8_t> image(303);  // 24 * 2 + 256 - 1
  // Minimums 0 and 1 are raised to 2 before the size check, so all three need 24 * 2 + 256 = 304
  // bytes and fail at 303.
  for (const std::uint64_t min_count : {0ull, 1ull, 2ull}) {
    EXPECT_EQ(discover_gba_tileset_headers(image, GbaGame::Emerald, min_count, false).error(),
              RomExtractorError::stream_too_small(303));
  }
  const std::vector<std::uint8_t> large(1 << 20);
  // In 64 bits, 24 times this maximum plus 256 would wrap round to 232. A check written that way
  // would let the 1 MiB image through, so this expects the size error.
  EXPECT_EQ(discover_gba_tileset_headers(large, GbaGame::FireRed,
                                         std::numeric_limits<std::uint64_t>::max(), false)
                .error(),
            RomExtractorError::stream_too_small(1 << 20));
  // Here the product still fits, at 16 below 2^64, but adding 256 would wrap to 240. Guarding the
  // multiplication alone is therefore not enough.
  EXPECT_EQ(discover_gba_tileset_headers(large, GbaGame::FireRed,
                                         std::numeric_limits<std::uint64_t>::max() / 24, false)
                .error(),
            RomExtractorError::stream_too_small(1 << 20));
}

// A single valid record is not accepted as a table, even when the caller asks for a minimum of 0
// or 1. Both halves use the same start offset, so the record count is the deciding difference.
TEST(GbaTilesetDiscovery, MinimumBelowTwoStillNeedsTwoRecords) {
  for (const std::uint64_t min_count : {0ull, 1ull, 2ull}) {
    GbaImageBuilder two;
    const auto table = two.add_tileset_table(0x1000, GbaGame::FireRed, primary_sets(2));
    auto scan = discover_gba_tileset_headers(two.bytes(), GbaGame::FireRed, min_count, false);
    ASSERT_TRUE(scan.has_value()) << min_count;
    EXPECT_EQ(scan->headers, table.headers);

    GbaImageBuilder one;
    one.add_tileset_table(0x1000, GbaGame::FireRed, primary_sets(1));
    EXPECT_EQ(discover_gba_tileset_headers(one.bytes(), GbaGame::FireRed, min_count, false).error(),
              kTableNotFound)
        << min_count;
  }
}

TEST(GbaTilesetDiscovery, OffsetsBelow192AreNeverTableStarts) {
  // Records at 188, 212, 236: only the run from 212 is ever tried.
  GbaImageBuilder builder;
  // Scanning starts at 192, behind the first record at 188. The second record, at 212, is a
  // multiple of four and so becomes the first usable start.
  const auto table = builder.add_tileset_table(188, GbaGame::Emerald, primary_sets(3));
  auto scan = discover_gba_tileset_headers(builder.bytes(), GbaGame::Emerald, 2, false);
  ASSERT_TRUE(scan.has_value());
  EXPECT_EQ(scan->headers, slice(table.headers, 1, 3));
  // Three valid records exist, but just two can be reached from an allowed start, so a minimum of
  // 3 cannot be met.
  EXPECT_EQ(discover_gba_tileset_headers(builder.bytes(), GbaGame::Emerald, 3, false).error(),
            kTableNotFound);
}

TEST(GbaTilesetDiscovery, UnalignedTablesAreNeverFound) {
  GbaImageBuilder builder;
  // 0x1002 is not a multiple of four. The four records would satisfy the minimum of 2 if the scan
  // looked at every byte offset.
  builder.add_tileset_table(0x1002, GbaGame::FireRed, primary_sets(4));
  EXPECT_EQ(discover_gba_tileset_headers(builder.bytes(), GbaGame::FireRed, 2, false).error(),
            kTableNotFound);
}

TEST(GbaTilesetDiscovery, RunIsCappedAt76Records) {
  GbaImageBuilder builder(0x20000);
  // Four records more than the cap, all valid, so the run ends because of the limit and not
  // because of a bad record.
  const auto table = builder.add_tileset_table(0x1000, GbaGame::FireRed, 80);
  auto scan = discover_gba_tileset_headers(builder.bytes(), GbaGame::FireRed, 43, false);
  ASSERT_TRUE(scan.has_value());
  EXPECT_EQ(scan->headers, slice(table.headers, 0, 76));
  // A minimum above the cap can never be met: every start inside the 80 records yields at most 76.
  EXPECT_EQ(discover_gba_tileset_headers(builder.bytes(), GbaGame::FireRed, 77, false).error(),
            kTableNotFound);
}

TEST(GbaTilesetDiscovery, TableStartsAtItsFirstPrimaryRecord) {
  // Record 0 is secondary and cannot open the table, while records 2 and 3 are secondary inside
  // the run and must not end it. Records 1 to 5 then make exactly the five that are required.
  std::vector<GbaTilesetSpec> sets(6);
  sets[0].secondary = true;
  sets[2].secondary = true;
  sets[3].secondary = true;
  GbaImageBuilder builder;
  const auto table = builder.add_tileset_table(0x1000, GbaGame::Emerald, sets);
  auto scan = discover_gba_tileset_headers(builder.bytes(), GbaGame::Emerald, 5, false);
  ASSERT_TRUE(scan.has_value());
  EXPECT_EQ(scan->headers, slice(table.headers, 1, 6));
  EXPECT_FALSE(scan->headers[0].secondary);
  EXPECT_TRUE(scan->headers[1].secondary);
}

TEST(GbaTilesetDiscovery, CompressedTilesMustStartAnLz10Stream) {
  // Record 3 claims compression, but its data begins with 0x11 where an LZ10 stream begins with
  // 0x10. The run ends there, leaving records 0 to 2, which just meet the minimum of 3. Record 1
  // shows that a proper stream is accepted.
  std::vector<GbaTilesetSpec> sets(5);
  sets[1].compressed = true;  // generated LZ10 stream
  sets[3].compressed = true;
  sets[3].tiles = std::vector<std::uint8_t>{0x11, 0x20, 0x00, 0x00};  // LZ11 header
  GbaImageBuilder builder;
  const auto table = builder.add_tileset_table(0x1000, GbaGame::FireRed, sets);
  auto scan = discover_gba_tileset_headers(builder.bytes(), GbaGame::FireRed, 3, false);
  ASSERT_TRUE(scan.has_value());
  EXPECT_EQ(scan->headers, slice(table.headers, 0, 3));
  EXPECT_TRUE(scan->headers[1].compressed);
  EXPECT_FALSE(scan->headers[0].compressed);
}

// One record of a four-record table is changed; the run keeps `kept` records.
struct RecordCase {
  // The name becomes part of the generated test name, so it must be unique in the table and
  // contain nothing but letters and digits.
  const char* name;
  std::size_t kept;
  // Receives the image length so that a case can place a pointer relative to the end of the image.
  // The lambdas below capture nothing, which is what lets them convert to this plain function
  // pointer.
  void (*mutate)(GbaTilesetRecordWords& record, std::uint32_t image_length);
};

class RecordTestTest : public testing::TestWithParam<std::tuple<GbaGame, RecordCase>> {};

// Record 2 is the one changed. Records 0 and 1 stay valid and meet the minimum of 2, so a rejected
// change shows up as a run of two and not as a missing table. An accepted change keeps all four.
TEST_P(RecordTestTest, RunEndsAtTheFirstFailingRecord) {
  const auto& [game, c] = GetParam();
  constexpr std::size_t kImageLength = 0x10000;
  constexpr std::size_t kTableAt = 0x1000;
  GbaImageBuilder builder(kImageLength);
  const auto table = builder.add_tileset_table(kTableAt, game, primary_sets(4));
  const GbaTilesetHeader& h = table.headers[2];
  // Rebuilds the words of the record that is already in the image, so that each case differs from
  // a valid record in the one field its lambda touches.
  GbaTilesetRecordWords record{.tiles = gba_pointer(h.tiles_offset),
                               .palettes = gba_pointer(h.palettes_offset),
                               .metatiles = gba_pointer(h.metatiles_offset),
                               .metatile_attributes = gba_pointer(h.metatile_attributes_offset)};
  c.mutate(record, kImageLength);
  builder.write_tileset_record(kTableAt + 2 * 24, game, record);
  // The cases compute their limits from kImageLength. If the builder had grown the image,
  // addresses meant to lie past its end would fall inside it.
  ASSERT_EQ(builder.size(), kImageLength);

  auto scan = discover_gba_tileset_headers(builder.bytes(), game, 2, false);
  ASSERT_TRUE(scan.has_value());
  EXPECT_EQ(scan->headers.size(), c.kept);
  EXPECT_EQ(scan->headers[0], table.headers[0]);
}

// Boundary cases come in pairs around the amount of data a field needs. Palettes need 512 bytes:
// in a 0x10000-byte image offset 0xFE00 fits and 0xFE01 does not. Uncompressed tiles need one byte
// in range. The callback may be zero or an address inside the image, whereas attributes may not be
// zero. The flag bytes accept 0 and 1, and both reserved bytes must be 0.
const RecordCase kRecordCases[] = {
    {"CallbackZero", 4, [](GbaTilesetRecordWords& r, std::uint32_t) { r.callback = 0; }},
    {"CallbackPointer", 4,
     [](GbaTilesetRecordWords& r, std::uint32_t n) { r.callback = gba_pointer(n - 1); }},
    {"CallbackPastImage", 2,
     [](GbaTilesetRecordWords& r, std::uint32_t n) { r.callback = gba_pointer(n); }},
    {"CallbackNotPointer", 2, [](GbaTilesetRecordWords& r, std::uint32_t) { r.callback = 0x1234; }},
    {"AttributesZero", 2,
     [](GbaTilesetRecordWords& r, std::uint32_t) { r.metatile_attributes = 0; }},
    {"AttributesAtLast64Bytes", 4,
     [](GbaTilesetRecordWords& r, std::uint32_t n) {
       // Offset 0xFFC0 plus 64 ends exactly at 0x10000, the last position that fits.
       r.metatile_attributes = gba_pointer(n - 64);
     }},
    {"AttributesOverrunImage", 2,
     [](GbaTilesetRecordWords& r, std::uint32_t n) {
       // One byte further, 0xFFC1 plus 64 reaches 0x10001 and overruns the image.
       r.metatile_attributes = gba_pointer(n - 63);
     }},
    {"PalettesAtLast512Bytes", 4,
     [](GbaTilesetRecordWords& r, std::uint32_t n) { r.palettes = gba_pointer(n - 512); }},
    {"PalettesOverrunImage", 2,
     [](GbaTilesetRecordWords& r, std::uint32_t n) { r.palettes = gba_pointer(n - 511); }},
    {"TilesAtLastByte", 4,
     [](GbaTilesetRecordWords& r, std::uint32_t n) { r.tiles = gba_pointer(n - 1); }},
    {"TilesPastImage", 2,
     [](GbaTilesetRecordWords& r, std::uint32_t n) { r.tiles = gba_pointer(n); }},
    {"TilesInUpperHalfOfCartridgeSpace", 2,
     [](GbaTilesetRecordWords& r, std::uint32_t) { r.tiles = 0x09000000; }},
    {"MetatilesOutsideCartridgeSpace", 2,
     [](GbaTilesetRecordWords& r, std::uint32_t) { r.metatiles = 0x0A000000; }},
    {"MetatilesBelowCartridgeSpace", 2,
     [](GbaTilesetRecordWords& r, std::uint32_t) { r.metatiles = 0x07FFFFFC; }},
    {"CompressedFlagTwo", 2, [](GbaTilesetRecordWords& r, std::uint32_t) { r.compressed = 2; }},
    {"SecondaryFlagTwo", 2, [](GbaTilesetRecordWords& r, std::uint32_t) { r.secondary = 2; }},
    {"SecondaryFlagOne", 4, [](GbaTilesetRecordWords& r, std::uint32_t) { r.secondary = 1; }},
    {"Byte2Set", 2, [](GbaTilesetRecordWords& r, std::uint32_t) { r.reserved = 0x0001; }},
    {"Byte3Set", 2, [](GbaTilesetRecordWords& r, std::uint32_t) { r.reserved = 0x0100; }},
};

// Runs every record case for both games, since the field positions differ between their layouts
// while the outcome must be the same.
INSTANTIATE_TEST_SUITE_P(Cases, RecordTestTest,
                         testing::Combine(testing::Values(GbaGame::FireRed, GbaGame::Emerald),
                                          testing::ValuesIn(kRecordCases)),
                         [](const auto& info) {
                           // The game prefix keeps names distinct across the combinations, which
                           // GoogleTest requires within a suite.
                           return std::string(std::get<0>(info.param) == GbaGame::FireRed
                                                  ? "FireRed_"
                                                  : "Emerald_") +
                                  std::get<1>(info.param).name;
                         });

TEST(GbaTilesetDiscovery, PointersAbove16MiBAreValidInALargeImage) {
  constexpr std::uint32_t kHigh = 0x01000010;  // reached through 0x09000010
  // The image has to extend past kHigh, otherwise the pointer would be refused as lying outside
  // it, as in the 64 KiB record case.
  GbaImageBuilder builder(kHigh + 0x100);
  auto table = builder.add_tileset_table(0x1000, GbaGame::FireRed, primary_sets(3));
  GbaTilesetHeader& h = table.headers[1];
  // Updates the expected header to agree with the record rewritten next. 0x09000010 minus the
  // cartridge base 0x08000000 gives 0x01000010.
  h.tiles_offset = kHigh;
  builder.write_tileset_record(0x1000 + 24, GbaGame::FireRed,
                               {.tiles = 0x09000010,
                                .palettes = gba_pointer(h.palettes_offset),
                                .metatiles = gba_pointer(h.metatiles_offset),
                                .metatile_attributes = gba_pointer(h.metatile_attributes_offset)});
  auto scan = discover_gba_tileset_headers(builder.bytes(), GbaGame::FireRed, 3, false);
  ASSERT_TRUE(scan.has_value());
  EXPECT_EQ(scan->headers, table.headers);
}

TEST(GbaTilesetDiscovery, RunTooShortIsSkippedForALaterLongEnoughOne) {
  GbaImageBuilder builder(0x20000);
  // One record short of the minimum of 17, so neither this start nor a later one inside the run
  // can qualify.
  builder.add_tileset_table(0x1000, GbaGame::Emerald, 16);
  const auto later = builder.add_tileset_table(0x8000, GbaGame::Emerald, 17);
  const auto latest = builder.add_tileset_table(0xC000, GbaGame::Emerald, 20);
  auto scan = discover_gba_tileset_headers(builder.bytes(), GbaGame::Emerald, 17, false);
  ASSERT_TRUE(scan.has_value());
  // The first run that is long enough wins. The longer one at 0xC000 is not preferred.
  EXPECT_EQ(scan->headers, later.headers);
  EXPECT_NE(scan->headers, latest.headers);
}

TEST(GbaTilesetDiscovery, FingerprintCoversOnlyTheFirst64PaletteAndAttributeBytes) {
  const auto clean = make_clean_gba_image(GbaGame::FireRed, 43);
  const GbaTilesetHeader& first = clean.table.headers[0];
  const GbaTilesetHeader& second = clean.table.headers[1];
  struct Change {
    std::size_t offset;
    bool changes_fingerprint;
  };
  // Offsets 63 and 64 bracket the end of the fingerprinted range in both blocks. The other entries
  // cover tiles, metatiles, the second record and bytes ahead of the table, none of which may
  // influence the fingerprint.
  const Change changes[] = {
      {first.palettes_offset, true},
      {first.palettes_offset + 63, true},
      {first.metatile_attributes_offset, true},
      {first.metatile_attributes_offset + 63, true},
      {first.palettes_offset + 64, false},
      {first.palettes_offset + 511, false},
      {first.metatile_attributes_offset + 64, false},
      {first.tiles_offset, false},
      {first.metatiles_offset, false},
      {second.palettes_offset, false},
      {0x20, false},
  };
  for (const auto& change : changes) {
    // A fresh copy per change keeps earlier modifications from adding up.
    auto image = clean.bytes;
    // XOR with a nonzero value always alters the byte, whatever it held before.
    image[change.offset] ^= 0x5A;
    auto scan = discover_gba_tileset_headers(image, GbaGame::FireRed, 43, false);
    ASSERT_TRUE(scan.has_value()) << change.offset;
    EXPECT_EQ(scan->headers, clean.table.headers) << change.offset;
    EXPECT_EQ(scan->anchor_fingerprint != expected_tileset_anchor(GbaGame::FireRed),
              change.changes_fingerprint)
        << change.offset;
  }
}

}  // namespace
