/*
 * Tests the walk that turns the wave archives of an SDAT into one WAV file per species. Synthetic
 * SDATs are built from a spec, sometimes patched byte by byte, placed inside a memory image and
 * walked into a temporary directory. The tests then compare the returned count with the files on
 * disk. They separate three outcomes: a bad header or failed read ends the walk with an error, an
 * unusable archive skips just its species, and a species number at or above the record count is
 * not tried.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "codecs/audio/swar.hpp"
#include "codecs/bytes.hpp"
#include "containers/nitrofs/rom_image.hpp"
#include "pipeline/sdat_cries.hpp"
#include "support/byte_writer.hpp"
#include "support/failure_cases.hpp"
#include "support/file_bytes.hpp"
#include "support/sdat_builder.hpp"
#include "support/swar_builder.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using tessarel::Result;
using tessarel::codecs::le32;
using tessarel::codecs::audio::decode_swar_first_wave_to_wav;
using tessarel::containers::nitrofs::MemoryRomImage;
using tessarel::pipeline::extract_sdat_cries;
using tessarel::pipeline::write_cry_wav;
using tessarel::testing_support::build_sdat;
using tessarel::testing_support::expect_failures;
using tessarel::testing_support::minimal_swar;
using tessarel::testing_support::read_file_bytes;
using tessarel::testing_support::parse_pcm16_wav;
using tessarel::testing_support::put_le32;
using tessarel::testing_support::SdatSpec;
using tessarel::testing_support::SdatWaveArchiveSpec;
using tessarel::testing_support::TempDir;
using tessarel::testing_support::tone_swar;
using Bytes = std::vector<std::uint8_t>;

// Where the SDAT lies in the test images: behind other data, so that positions
// relative to the image start would read the wrong bytes.
constexpr std::uint64_t kSdatAt = 0x123;

// Record k holds a tone of value 100·k, k + 1 samples long, at 8000 + k Hz.
Bytes tone_for(std::size_t k) {
  // Value, length and rate all depend on k, so a cry taken from the wrong record shows up. Record
  // 10, for example, is 11 samples of 1000 at 8010 Hz. The value fits 16 bits up to k = 327.
  return tone_swar(static_cast<std::int16_t>(100 * k), k + 1, static_cast<std::uint16_t>(8000 + k));
}

SdatSpec tones(std::size_t records) {
  SdatSpec spec;
  for (std::size_t k = 0; k < records; ++k) spec.wave_archives.push_back({.bytes = tone_for(k)});
  return spec;
}

class SdatCries : public ::testing::Test {
 protected:
  // Runs the walk over `sdat` placed at kSdatAt, with `length` as the entry's
  // length (default: the SDAT's size).
  Result<std::uint64_t> walk(const Bytes& sdat, std::uint16_t species,
                             std::optional<std::uint64_t> length = std::nullopt) {
    // The 0x123 filler bytes are 0xEE, so a read that forgets the SDAT's base position finds
    // neither the magic nor sensible sizes.
    Bytes image(kSdatAt, 0xEE);
    image.insert(image.end(), sdat.begin(), sdat.end());
    MemoryRomImage rom(std::move(image));
    // The output directory belongs to the fixture, so several walks in one test add to the same
    // files unless the test clears them.
    return extract_sdat_cries(rom, kSdatAt, length.value_or(sdat.size()), species, dir_.path());
  }

  [[nodiscard]] fs::path cries_dir() const { return dir_.path() / "audio" / "cries"; }

  // The species whose cry files exist.
  [[nodiscard]] std::set<int> species_on_disk() const {
    std::set<int> out;
    // Iterating over a missing directory would throw, and a walk that writes nothing need not
    // create it.
    if (!fs::exists(cries_dir())) return out;
    for (const auto& file : fs::directory_iterator(cries_dir())) {
      out.insert(std::stoi(file.path().stem().string()));
    }
    return out;
  }

  TempDir dir_;
};

std::set<int> range(int first, int last) {
  std::set<int> out;
  for (int j = first; j <= last; ++j) out.insert(j);
  return out;
}

TEST_F(SdatCries, WritesTheFirstWaveOfRecordJAsTheCryOfSpeciesJ) {
  // Fourteen records, 0 to 13, with a species count of 12: the count is inclusive, so species 12
  // is written and record 13 is left over.
  const auto result = walk(build_sdat(tones(14)), 12);
  ASSERT_TRUE(result.has_value()) << result.error().display();
  EXPECT_EQ(*result, 12u);
  EXPECT_EQ(species_on_disk(), range(1, 12));  // record 0 and record 13 belong to no species here

  const Bytes wav = read_file_bytes(cries_dir() / "10.wav");
  EXPECT_EQ(wav, decode_swar_first_wave_to_wav(tone_for(10)).value());
  const auto parsed = parse_pcm16_wav(wav);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->sample_rate, 8010u);
  EXPECT_EQ(parsed->samples, std::vector<std::int16_t>(11, 1000));
}

TEST_F(SdatCries, RefusesBadHeadersBeforeReadingBlocks) {
  const Bytes good = build_sdat(tones(3));
  // Patches a fresh copy, so each case has exactly one wrong field. Offset 0x1C holds the INFO
  // size and 0x24 the FAT size.
  auto with_field = [&](std::size_t at, std::uint32_t value) {
    Bytes bytes = good;
    put_le32(bytes, at, value);
    return bytes;
  };
  Bytes wrong_magic = good;
  wrong_magic[3] = 'X';
  // 39 and 11 are one below the smallest sizes that the next test accepts, and 0x200001 is one
  // byte above 2 MiB.
  const std::string sizes = "SDAT: invalid SDAT INFO/FAT chunk sizes";
  // The 63-byte entry is followed by nothing in its image, so any read would be IO.
  expect_failures(
      {{"63 bytes", Bytes(good.begin(), good.begin() + 63), "SDAT: SDAT smaller than 64-byte header"},
       {"magic", wrong_magic, "SDAT: missing SDAT magic"},
       {"INFO 39", with_field(0x1C, 39), sizes},
       {"INFO 0x200001", with_field(0x1C, 0x200001), sizes},
       {"FAT 11", with_field(0x24, 11), sizes},
       {"FAT 0x200001", with_field(0x24, 0x200001), sizes}},
      [&](const Bytes& sdat) { return walk(sdat, 649); });
}

TEST_F(SdatCries, AcceptsTheSmallestBlockSizes) {
  SdatSpec small_info = tones(3);
  small_info.declared_info_size = 40;  // the list lies past 40 bytes: no records
  SdatSpec small_fat = tones(3);
  small_fat.declared_fat_size = 12;  // no FAT entries
  for (const auto& spec : {small_info, small_fat}) {
    const auto result = walk(build_sdat(spec), 649);
    ASSERT_TRUE(result.has_value()) << result.error().display();
    EXPECT_EQ(*result, 0u);
  }
  EXPECT_TRUE(species_on_disk().empty());
}

TEST_F(SdatCries, ReadsPastTheImageAreIoErrors) {
  const Bytes good = build_sdat(tones(6));
  Bytes info_past_end = good;
  // 0x18 holds the INFO block's offset. The new value points far behind the image while the size
  // stays valid, so the size check passes and the read itself fails.
  put_le32(info_past_end, 0x18, 0x7FFFFFF0);
  // Species 4's wave archive moved past the image end: species 1 to 3 stay written.
  Bytes archive_past_end = good;
  const std::uint32_t fat = le32(good, 0x20);
  // FAT entries are 16 bytes each after a 12-byte header, and the wave archive of record k is file
  // 3 + k here. Species 4 is thus entry 7, at 12 + 16 * 7 = 124 bytes into the FAT. Offsets count
  // from the SDAT start, so good.size() is exactly the image end.
  put_le32(archive_past_end, fat + 12 + 16 * (3 + 4), static_cast<std::uint32_t>(good.size()));

  EXPECT_EQ(walk(info_past_end, 5).error().code(), "IO");
  EXPECT_EQ(walk(archive_past_end, 5).error().code(), "IO");
  // Species 5 is intact but missing: a failed read stops the walk instead of skipping one species.
  EXPECT_EQ(species_on_disk(), range(1, 3));
  // An entry that claims more bytes than the image holds: the header read fails.
  EXPECT_EQ(walk(Bytes(good.begin(), good.begin() + 40), 5, 64).error().code(), "IO");
}

TEST_F(SdatCries, TriesOnlySpeciesBelowTheRecordCount) {
  SdatSpec one = tones(5);
  one.declared_record_count = 1;
  // A count of 1 covers record 0 alone, which belongs to no species.
  EXPECT_EQ(walk(build_sdat(one), 649).value(), 0u);

  SdatSpec hundred = tones(120);
  // Records 100 to 119 are present in the data, yet the declared count ends the walk at species
  // 99.
  hundred.declared_record_count = 100;
  EXPECT_EQ(walk(build_sdat(hundred), 649).value(), 99u);
  EXPECT_EQ(species_on_disk(), range(1, 99));
}

TEST_F(SdatCries, SkipsSpeciesWithoutAUsableWaveArchive) {
  struct Case {
    std::string name;
    SdatWaveArchiveSpec archive;
  };
  const std::vector<Case> cases = {
      {"no record", {.bytes = tone_for(7), .record_offset = 0}},
      {"record past INFO", {.bytes = tone_for(7), .record_offset = 0xFFF0}},
      {"FAT entry past FAT", {.bytes = tone_for(7), .file_id = 0x7FFF}},
      {"63 bytes", {.bytes = tone_for(7), .declared_size = 63}},
      {"2097153 bytes", {.bytes = tone_for(7), .declared_size = 0x200001}},
      {"does not decode", {.bytes = Bytes(100, 0x5A)}},
  };
  for (const Case& c : cases) {
    // The cases share one output directory, so files from the previous case would hide a species
    // that was wrongly skipped.
    fs::remove_all(cries_dir());
    SdatSpec spec = tones(11);
    // Only record 7 is spoiled. Species 8 to 10 must still be written, which gives 9 files out of
    // 10.
    spec.wave_archives[7] = c.archive;
    const auto result = walk(build_sdat(spec), 10);
    ASSERT_TRUE(result.has_value()) << c.name << ": " << result.error().display();
    EXPECT_EQ(*result, 9u) << c.name;
    std::set<int> expected = range(1, 10);
    expected.erase(7);
    EXPECT_EQ(species_on_disk(), expected) << c.name;
  }
}

TEST_F(SdatCries, SkipsRecordsThatTheListDeclaresButDoesNotHold) {
  SdatSpec spec = tones(6);
  spec.declared_record_count = 50;  // the list is the INFO block's last bytes
  // Species 6 to 49 are below the declared count, but their list entries lie past the block's end.
  // They count as absent, not as errors, so 5 files remain.
  EXPECT_EQ(walk(build_sdat(spec), 49).value(), 5u);
  EXPECT_EQ(species_on_disk(), range(1, 5));
}

TEST_F(SdatCries, WaveArchiveSizeBoundsAreInclusive) {
  Bytes largest = tone_for(3);  // 8 data bytes: its loop ends exactly at the data end
  // 0x200000 bytes is the largest size accepted; the skip test above refuses one byte more.
  largest.resize(0x200000, 0);  // so the padding after it is not decoded
  SdatSpec spec = tones(3);
  spec.wave_archives[1].bytes = minimal_swar();
  spec.wave_archives[2].bytes = largest;
  ASSERT_EQ(minimal_swar().size(), 64u);

  EXPECT_EQ(walk(build_sdat(spec), 2).value(), 2u);
  // 44 bytes is a bare PCM WAV header: the smallest archive holds no samples, and its cry is still
  // written and counted.
  EXPECT_EQ(read_file_bytes(cries_dir() / "1.wav").size(), 44u);
  EXPECT_EQ(read_file_bytes(cries_dir() / "2.wav"), decode_swar_first_wave_to_wav(tone_for(3)).value());
}

TEST_F(SdatCries, NoSpeciesWritesNothing) {
  EXPECT_EQ(walk(build_sdat(tones(4)), 0).value(), 0u);
  // Even the parent directory is absent, so directories are not created ahead of the first cry.
  EXPECT_FALSE(fs::exists(dir_.path() / "audio"));
}

TEST_F(SdatCries, LargestSpeciesCountEndsTheLoop) {
  SdatSpec spec = tones(4);
  spec.declared_record_count = 0xFFFFFFFF;
  // 0xFFFF is the highest value of the 16-bit species count. A 16-bit loop counter compared with
  // <= would wrap to 0 and never finish, so the test passes only if the loop ends. Records 1 to 3
  // give the count.
  EXPECT_EQ(walk(build_sdat(spec), 0xFFFF).value(), 3u);
}

TEST_F(SdatCries, WriteFailuresEndTheWalk) {
  // A plain file named audio keeps the directory from being created, so the first cry cannot be
  // written. That is an error for the whole walk, unlike an archive that does not decode.
  std::ofstream(dir_.path() / "audio") << "a file where the directory belongs";
  const auto result = walk(build_sdat(tones(3)), 2);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().code(), "IO");
}

TEST(WriteCryWav, WritesUnderAudioCriesWithThePlainSpeciesNumber) {
  const TempDir dir;
  ASSERT_TRUE(write_cry_wav(dir.path(), 25, Bytes{1, 2, 3}).has_value());
  // The second write is shorter than the first, so leftover bytes 2 and 3 would show if the file
  // were not cut.
  ASSERT_TRUE(write_cry_wav(dir.path(), 25, Bytes{9}).has_value());  // truncates
  EXPECT_EQ(read_file_bytes(dir.path() / "audio/cries/25.wav"), Bytes{9});
}

}  // namespace
