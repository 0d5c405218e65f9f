/*
 * Runs three bake steps (Black/White, HeartGold/SoulSilver and Platinum) over small ROM images
 * built in memory, then inspects the files, counters and progress events they leave. A test packs
 * archive members, hands them to open, which builds and indexes the image, and calls black_white,
 * followers or icons. Those go through run_step, which wires up the writer, drains it and returns
 * the counters or the first error. The cache directory and the event list live as long as the
 * fixture, so several runs within one test share them. Much of the suite separates damage that
 * merely drops an output from damage that ends the step.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "containers/nitro2d/btx0.hpp"
#include "containers/nitrofs/nitrofs_index.hpp"
#include "containers/nitrofs/rom_image.hpp"
#include "pipeline/battle_oam_metadata.hpp"
#include "pipeline/ds_slot_assets.hpp"
#include "pipeline/follower_table.hpp"
#include "support/byte_writer.hpp"
#include "support/ds_asset_fixtures.hpp"
#include "support/ds_image_builder.hpp"
#include "support/error_text.hpp"
#include "support/file_bytes.hpp"
#include "support/rgba_canvas.hpp"
#include "support/sdat_builder.hpp"
#include "support/temp_dir.hpp"
#include "support/webp_decode.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tessarel::testing_support;
using tessarel::Result;
using tessarel::containers::nitro2d::decode_btx0_follower_sheets;
using tessarel::containers::nitrofs::MemoryRomImage;
using tessarel::containers::nitrofs::NitroFsIndex;
using tessarel::pipeline::bake_black_white_assets;
using tessarel::pipeline::bake_heartgold_soulsilver_followers;
using tessarel::pipeline::bake_platinum_reserve_icons;
using tessarel::pipeline::BakeProgressPayload;
using tessarel::pipeline::BakeRun;
using tessarel::pipeline::CacheAssetCounts;
using tessarel::pipeline::EmitBakeProgress;
using tessarel::pipeline::ExtractionConfig;
using tessarel::pipeline::OpenSlotRom;
using tessarel::pipeline::kFollowerTable;
using tessarel::pipeline::RomSlotId;
using Bytes = std::vector<std::uint8_t>;
using Members = std::vector<Bytes>;

// Sets member k's range in a packed NARC to `start`..`end`, so reading it fails.
void break_member_range(Bytes& narc, std::size_t k) {
  // The range table starts at byte 28 and takes eight bytes per member, start first and then end.
  // For member 9 the two writes land at 100 and 104. The start of 8 lies past the end of 4, which
  // gives the "8..4" in the expected messages. This patches packed bytes, so it has to come after
  // pack_narc.
  put_le32(narc, 28 + 8 * k, 8);
  put_le32(narc, 32 + 8 * k, 4);
}

// Makes species + 1 wave archives, because record 0 belongs to no species: cries_for(3) yields
// records 0 to 3, and cries_for(0) yields an archive without a cry for any species.
SdatSpec cries_for(std::uint16_t species) {
  SdatSpec spec;
  for (std::uint16_t k = 0; k <= species; ++k) spec.wave_archives.push_back({.bytes = tone_swar(static_cast<std::int16_t>(k), 4)});
  return spec;
}

// GoogleTest creates a new fixture for each test, so nothing carries over between tests. Within
// one test, open may be called again to swap the image, but files and events from earlier runs
// stay until the test removes them.
class DsSlotAssets : public ::testing::Test {
 protected:
  // Builds an image of `files` and indexes it.
  void open(const std::vector<std::pair<std::string, Bytes>>& files) {
    DsImageBuilder builder;
    for (const auto& [path, bytes] : files) builder.add_file(path, bytes);
    // Replaces any earlier image, so the index built from that one must be replaced too, as
    // happens just below.
    image_.emplace(builder.build());
    auto index = NitroFsIndex::open(*image_);
    // ASSERT macros need a function returning void, and they leave only this function: the calling
    // test carries on after a failure here.
    ASSERT_TRUE(index.has_value()) << index.error().display();
    index_ = std::move(*index);
  }

  // The second argument is the highest cry record, not the number of records. It is independent of
  // the species count given to black_white, so tests can make the two disagree.
  void open_black_white(const Bytes& battle_narc, std::uint16_t cries) {
    open({{"/a/0/0/4", battle_narc}, {"/wb_sound_data.sdat", build_sdat(cries_for(cries))}});
  }

  // Runs one DS step over the open image with `config`; answers the counters it set.
  Result<CacheAssetCounts> run_step(
      tessarel::Result<void> (*step)(BakeRun&, tessarel::containers::nitrofs::RomImage&, const NitroFsIndex&),
      const ExtractionConfig& config) {
    // The step receives its image directly. Should it ask for a slot's ROM after all, it gets an
    // IO error that shows up in the result.
    const OpenSlotRom open = [](RomSlotId) -> Result<tessarel::shell::ReadOnlyFile> {
      return tessarel::fail(tessarel::RomExtractorError::io("the steps open nothing"));
    };
    const EmitBakeProgress emit = [this](const BakeProgressPayload& p) { events_.push_back(p); };
    tessarel::pipeline::AssetWriter assets(cache_.path(), 2, emit);
    BakeRun run{.cache_dir = cache_.path(), .config = config, .open_slot_rom = open,
                .assets = assets, .slots = {}, .counts = {}};
    auto done = step(run, *image_, index_);
    // Drained even when the step has failed, so queued work is finished before a test looks at the
    // cache. The step's own error is reported ahead of a writer error.
    auto drained = assets.drain();
    if (!done) return tessarel::fail(std::move(done.error()));
    if (!drained) return tessarel::fail(std::move(drained.error()));
    return run.counts;
  }

  // Sets how many species the step is asked to bake, which need not match what the open image
  // contains.
  Result<CacheAssetCounts> black_white(std::uint16_t species) {
    ExtractionConfig config;
    config.bw_species_count = species;
    return run_step(bake_black_white_assets, config);
  }
  Result<std::uint64_t> followers(std::uint16_t species) {
    ExtractionConfig config;
    config.hgss_species_count = species;
    auto counts = run_step(bake_heartgold_soulsilver_followers, config);
    if (!counts) return tessarel::fail(std::move(counts.error()));
    return counts->followerSpritesSpecies;
  }
  Result<std::uint64_t> icons() {
    auto counts = run_step(bake_platinum_reserve_icons, ExtractionConfig{});
    if (!counts) return tessarel::fail(std::move(counts.error()));
    return counts->sinnohReserveIcons;
  }

  // File names directly inside `relative` of the cache.
  [[nodiscard]] std::set<std::string> files_in(const std::string& relative) const {
    std::set<std::string> out;
    const fs::path dir = cache_.path() / relative;
    if (!fs::exists(dir)) return out;
    for (const auto& file : fs::directory_iterator(dir)) out.insert(file.path().filename().string());
    return out;
  }

  [[nodiscard]] DecodedWebp webp(const std::string& relative) const {
    // A failed decode is recorded without stopping the test; the empty picture returned in its
    // place then fails the caller's size checks too.
    auto decoded = decode_webp(read_file_bytes(cache_.path() / relative));
    EXPECT_TRUE(decoded.has_value()) << relative;
    return decoded.value_or(DecodedWebp{});
  }

  [[nodiscard]] std::vector<std::uint64_t> percents() const {
    std::vector<std::uint64_t> out;
    for (const auto& e : events_) out.push_back(e.overallPercent);
    return out;
  }

  TempDir cache_;
  std::optional<MemoryRomImage> image_;
  NitroFsIndex index_;
  // Grows over every run in a test and is never cleared, so the tests that check events run a
  // single step.
  std::vector<BakeProgressPayload> events_;
};

// ---- Black/White ----

TEST_F(DsSlotAssets, BlackWhiteWritesSheetsMetadataAndCries) {
  open_black_white(pack_narc(battle_archive_members(3, [](std::uint16_t s) {
                     return s == 2 ? BattleSheets::WithFemale : BattleSheets::FrontBack;
                   })),
                   3);
  const auto counts = black_white(3);
  ASSERT_TRUE(counts.has_value()) << counts.error().display();
  EXPECT_EQ(counts->battleSpritesSpecies, 3u);
  EXPECT_EQ(counts->criesWavCount, 3u);

  // 17 names in total: the metadata file, four sheets for each of three species, and four female
  // sheets for species 2 alone. Comparing whole sets also catches files that should not be there.
  std::set<std::string> expected = {"oam-metadata.json"};
  for (const std::string s : {"1", "2", "3"}) {
    for (const std::string sheet : {"_front", "_front_shiny", "_back", "_back_shiny"}) expected.insert(s + sheet + ".webp");
  }
  for (const std::string sheet : {"_front_female", "_front_female_shiny", "_back_female", "_back_female_shiny"}) {
    expected.insert("2" + sheet + ".webp");
  }
  EXPECT_EQ(files_in("sprites/battle"), expected);
  EXPECT_EQ(files_in("audio/cries"), (std::set<std::string>{"1.wav", "2.wav", "3.wav"}));

  // Each sheet is its member's picture in the four-block layout, with its palette.
  struct Sheet {
    std::string file;
    std::uint32_t picture;
    std::uint32_t palette;
  };
  // The normal and shiny sheets of a species share one picture and differ only in palette, so each
  // row names its picture seed and palette seed separately. The female row checks that a female
  // picture is still coloured with the species' own palette.
  for (const Sheet& sheet : std::vector<Sheet>{{"2_front", front_seed(2), normal_palette_seed(2)},
                                               {"2_front_shiny", front_seed(2), shiny_palette_seed(2)},
                                               {"3_back", back_seed(3), normal_palette_seed(3)},
                                               {"2_back_female_shiny", back_female_seed(2), shiny_palette_seed(2)}}) {
    const DecodedWebp decoded = webp("sprites/battle/" + sheet.file + ".webp");
    EXPECT_EQ(decoded.width, 96u) << sheet.file;
    EXPECT_EQ(decoded.height, 96u) << sheet.file;
    // Exact equality of pixels requires the sheets to be stored without loss.
    EXPECT_TRUE(decoded.rgba == paint_indices(battle_picture(sheet.picture).indices,
                                              decoded_test_palette(sheet.palette)))
        << sheet.file;
  }

  ASSERT_EQ(events_.size(), 2u);
  EXPECT_EQ(events_[0].slotId, RomSlotId::slot3_black_white);
  // The species number is padded to three digits, the total is not.
  EXPECT_EQ(events_[0].phase, "正在流式烘焙黑白战斗精灵 (#003/3)");
  EXPECT_EQ(events_[0].completedUnits, 3u);
  EXPECT_EQ(events_[0].totalUnits, 3u);
  // With s = 3 of n = 3, the share is 28 + 32·3/3 = 60, the top of the sprite range; the cry phase
  // then reports 62.
  EXPECT_EQ(events_[0].overallPercent, 60);
  EXPECT_EQ(events_[1].phase, "正在流式解码黑白 SDAT 宝可梦叫声音频 (.wav)");
  EXPECT_EQ(events_[1].completedUnits, 0u);
  EXPECT_EQ(events_[1].totalUnits, 3u);
  EXPECT_EQ(events_[1].overallPercent, 62);
}

TEST_F(DsSlotAssets, BlackWhiteMetadataHoldsEachSpeciesCellsAndSequences) {
  Members members = battle_archive_members(2, [](std::uint16_t s) {
    return s == 1 ? BattleSheets::WithFemale : BattleSheets::FrontBack;
  });
  open_black_white(pack_narc(members), 2);
  ASSERT_TRUE(black_white(2).has_value());

  // The expected primary cell comes from parsing the same front cell data that the archive was
  // built with.
  const auto cells = tessarel::containers::nitro2d::parse_ncer_cells(build_ncer(front_cells_spec())).value();
  auto record = [&](std::uint16_t s, bool female) {
    tessarel::pipeline::BattleOamSpeciesRecord r{.speciesId = s, .hasFemaleVariant = female};
    r.frontCellCount = 2;
    r.backCellCount = 1;
    r.frontSequences = {{0, 3}, {1, 5}};
    r.backSequences = {{0, 2}};
    r.frontPrimaryCell = cells.front();
    return r;
  };
  // The expected text is made by the pipeline's own serializer, so this test pins the contents of
  // the records and the bytes on disk, not the JSON layout itself.
  const auto expected = tessarel::pipeline::battle_oam_metadata_to_json({{1, record(1, true)}, {2, record(2, false)}});
  const Bytes json = read_file_bytes(cache_.path() / "sprites/battle/oam-metadata.json");
  EXPECT_EQ(std::string(json.begin(), json.end()), expected.value());
}

TEST_F(DsSlotAssets, BlackWhiteBestEffortMembersOnlyNarrowWhatIsWritten) {
  Members members = battle_archive_members(2, [](std::uint16_t) { return BattleSheets::FrontBack; });
  // Species s owns the block of kBattleMembers members starting at s · kBattleMembers, so this is
  // where species 2 begins. Species 1 stays intact as a control.
  const std::size_t base = 2 * kBattleMembers;
  members[base + kFrontMember].clear();                     // no front sheets
  members[base + kFrontFemaleMember] = Bytes(64, 0x33);     // a female sheet that does not decode
  members[base + kFrontCellsMember] = Bytes(64, 0x44);      // corrupt NCER
  members[base + kBackSequencesMember].clear();             // empty NANR
  Bytes narc = pack_narc(members);
  break_member_range(narc, base + kBackCellsMember);        // unreadable NCER
  open_black_white(narc, 2);

  const auto counts = black_white(2);
  ASSERT_TRUE(counts.has_value()) << counts.error().display();
  // Species 2 still counts as baked although its front sheets are missing.
  EXPECT_EQ(counts->battleSpritesSpecies, 2u);
  EXPECT_EQ(files_in("sprites/battle"),
            (std::set<std::string>{"1_front.webp", "1_front_shiny.webp", "1_back.webp", "1_back_shiny.webp",
                                   "2_back.webp", "2_back_shiny.webp", "oam-metadata.json"}));
  const Bytes bytes = read_file_bytes(cache_.path() / "sprites/battle/oam-metadata.json");
  const auto json = nlohmann::json::parse(bytes.begin(), bytes.end());
  const auto& species2 = json.at("2");
  // The flag is true because the female member has bytes, even though they do not decode and no
  // female sheet is written.
  EXPECT_EQ(species2.at("hasFemaleVariant"), true);
  EXPECT_EQ(species2.at("frontCellCount"), 0);
  EXPECT_TRUE(species2.at("frontPrimaryCell").is_null());
  EXPECT_EQ(species2.at("backCellCount"), 0);
  EXPECT_EQ(species2.at("backSequences"), nlohmann::json::array());
  // Sequences are read separately from cells: the corrupt front NCER leaves both front sequences
  // in place.
  EXPECT_EQ(species2.at("frontSequences").size(), 2u);
}

// Counterpart of the best-effort test. A palette, front or back sheet that is present but does not
// decode ends the step, and so does a sheet member whose range cannot be read. That holds even for
// the female front sheet, whose undecodable bytes would only have been dropped.
TEST_F(DsSlotAssets, BlackWhiteFailuresEndTheStep) {
  const std::size_t base = kBattleMembers;  // species 1
  struct Case {
    std::string name;
    std::size_t member;
    Bytes bytes;  // empty: the member's range is broken instead
    std::string expected;
  };
  const Bytes not_nitro(64, 0x55);
  const std::vector<Case> cases = {
      {"normal palette", kNormalPaletteMember, not_nitro, "NCLR: missing RLCN/TTLP magic"},
      {"shiny palette", kShinyPaletteMember, not_nitro, "NCLR: missing RLCN/TTLP magic"},
      {"front sheet", kFrontMember, not_nitro, "NCGR: missing RGCN/RAHC magic"},
      {"back sheet", kBackMember, not_nitro, "NCGR: missing RGCN/RAHC magic"},
      {"female front unreadable", kFrontFemaleMember, {}, "NARC: invalid NARC entry range 8..4"},
      {"back unreadable", kBackMember, {}, "NARC: invalid NARC entry range 8..4"},
  };
  for (const Case& c : cases) {
    Members members = battle_archive_members(1, [](std::uint16_t) { return BattleSheets::FrontBack; });
    // Member contents are swapped before packing, while a broken range is patched in afterwards,
    // because the range table exists only in the packed archive.
    if (!c.bytes.empty()) members[base + c.member] = c.bytes;
    Bytes narc = pack_narc(members);
    if (c.bytes.empty()) break_member_range(narc, base + c.member);
    open_black_white(narc, 1);
    const auto result = black_white(1);
    ASSERT_FALSE(result.has_value()) << c.name;
    EXPECT_EQ(container_failure(result.error()), c.expected) << c.name;
    // Metadata is written only once the species have gone through. The cache is not cleared
    // between cases, so a file written by any earlier case would be seen here as well.
    EXPECT_FALSE(fs::exists(cache_.path() / "sprites/battle/oam-metadata.json")) << c.name;
  }
}

TEST_F(DsSlotAssets, BlackWhiteCryAndWriteFailuresEndTheStep) {
  const Bytes narc = pack_narc(battle_archive_members(1, [](std::uint16_t) { return BattleSheets::None; }));
  Bytes bad_sdat = build_sdat(cries_for(1));
  // Spoils the first magic byte, so the sound archive is found but does not parse.
  bad_sdat[0] = 'X';
  open({{"/a/0/0/4", narc}, {"/wb_sound_data.sdat", bad_sdat}});
  auto result = black_white(1);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(container_failure(result.error()), "SDAT: missing SDAT magic");
  EXPECT_TRUE(fs::exists(cache_.path() / "sprites/battle/oam-metadata.json"));  // written before the cries

  open_black_white(pack_narc(battle_archive_members(1, [](std::uint16_t) { return BattleSheets::FrontBack; })), 1);
  // The first run left a real directory here. Putting a plain file in its place makes the step
  // unable to create its output folder, while both archives are valid this time, so the error must
  // come from writing. The temporary stream closes at the end of its statement, before the step
  // runs.
  fs::remove_all(cache_.path() / "sprites");
  std::ofstream(cache_.path() / "sprites") << "a file where the directory belongs";
  result = black_white(1);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().code(), "IO");
}

TEST_F(DsSlotAssets, BlackWhiteReportsEveryFiftySpeciesAndTheLast) {
  open_black_white(pack_narc(battle_archive_members(120, [](std::uint16_t) { return BattleSheets::None; })), 0);
  const auto counts = black_white(120);
  ASSERT_TRUE(counts.has_value()) << counts.error().display();
  // Counts species processed, not sheets written: none of these species has any sheet.
  EXPECT_EQ(counts->battleSpritesSpecies, 120u);
  EXPECT_EQ(counts->criesWavCount, 0u);  // the sound archive has no record past 0
  // Reports come after species 50, 100 and 120, followed by the cry phase. With n = 120 the shares
  // are 28 + 13 = 41, 28 + 26 = 54 and 28 + 32 = 60, then the fixed 62.
  ASSERT_EQ(events_.size(), 4u);
  EXPECT_EQ(events_[0].phase, "正在流式烘焙黑白战斗精灵 (#050/120)");
  EXPECT_EQ(events_[1].completedUnits, 100u);
  EXPECT_EQ(events_[2].phase, "正在流式烘焙黑白战斗精灵 (#120/120)");
  // 28 + ⌊32·s / n⌋, truncated.
  EXPECT_EQ(percents(), (std::vector<std::uint64_t>{41, 54, 60, 62}));
}

TEST_F(DsSlotAssets, BlackWhiteWithNoSpeciesWritesEmptyMetadata) {
  // The sound archive does hold cries for species 1 to 3, so the zero cry count shows that the
  // configured species count limits the cries.
  open_black_white(pack_narc(Members(20)), 3);
  const auto counts = black_white(0);
  ASSERT_TRUE(counts.has_value()) << counts.error().display();
  EXPECT_EQ(counts->battleSpritesSpecies, 0u);
  EXPECT_EQ(counts->criesWavCount, 0u);
  EXPECT_EQ(read_file_bytes(cache_.path() / "sprites/battle/oam-metadata.json"), bytes_of("{}"));
  // With no species there is no sprite report, leaving just the cry phase.
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].overallPercent, 62);
}

// ---- HeartGold/SoulSilver ----

TEST_F(DsSlotAssets, FollowersComeFromTheTableMembersOfAtMost493Species) {
  // Species 493 uses member 845, so 846 members are just enough. Asking for 600 species checks the
  // cap.
  open({{"/a/0/8/1", pack_narc(follower_archive_members(846))}});
  const auto written = followers(600);
  ASSERT_TRUE(written.has_value()) << written.error().display();
  EXPECT_EQ(*written, 493u);

  struct Sheet {
    std::string file;
    std::uint32_t member;
    bool shiny;
  };
  // Member numbers cannot be worked out from the species number: a female member takes a number of
  // its own and shifts the rows behind it, as with 202 at 529 and 530, while the female of 201
  // sits at 506, five past 501. Hence the lookup table.
  for (const Sheet& sheet : std::vector<Sheet>{{"4_normal", 301, false},
                                               {"201_shiny", 501, true},
                                               {"201_female_normal", 506, false},
                                               {"202_normal", 529, false},
                                               {"202_female_shiny", 530, true},
                                               {"493_normal", 845, false}}) {
    // Expected pixels come from the same decoder the pipeline has available, so this checks which
    // member and which palette variant end up in each file, not the decoding.
    const auto expected = decode_btx0_follower_sheets(follower_btx0(sheet.member)).value();
    const DecodedWebp decoded = webp("sprites/follower/" + sheet.file + ".webp");
    EXPECT_EQ(decoded.width, expected.sheet_width) << sheet.file;
    EXPECT_EQ(decoded.height, expected.sheet_height) << sheet.file;
    EXPECT_TRUE(decoded.rgba == (sheet.shiny ? expected.shiny : expected.normal)) << sheet.file;
  }
  // Two sheets for each species, two more for each of the 13 female rows.
  const auto files = files_in("sprites/follower");
  // 986 regular sheets plus 26 female ones, 1012 in all.
  EXPECT_EQ(files.size(), 2u * 493 + 2 * 13);
  EXPECT_TRUE(files.contains("3_female_shiny.webp"));
  EXPECT_FALSE(files.contains("4_female_normal.webp"));

  // The values fit 70 + ⌊22·s / 493⌋ at every fiftieth species and the last: s = 50 gives 70 + 2 =
  // 72, s = 250 gives 70 + 11 = 81, and s = 493 gives 92.
  EXPECT_EQ(percents(), (std::vector<std::uint64_t>{72, 74, 76, 78, 81, 83, 85, 87, 90, 92}));
  EXPECT_EQ(events_.front().phase, "正在流式烘焙心金魂银 4 方向跟随图 (#050/493)");
  EXPECT_EQ(events_.back().phase, "正在流式烘焙心金魂银 4 方向跟随图 (#493/493)");
  EXPECT_EQ(events_.back().slotId, RomSlotId::slot4_heartgold_soulsilver);
  EXPECT_EQ(events_.back().completedUnits, 493u);
  EXPECT_EQ(events_.back().totalUnits, 493u);
}

TEST_F(DsSlotAssets, FollowerSpeciesPastTheArchiveAreSkipped) {
  // The highest member here is 396. Species 99 and 100 point past it and are passed over without
  // an error, which leaves 98 of 100.
  open({{"/a/0/8/1", pack_narc(follower_archive_members(397))}});
  const auto written = followers(100);
  ASSERT_TRUE(written.has_value()) << written.error().display();
  EXPECT_EQ(*written, 98u);
  EXPECT_FALSE(files_in("sprites/follower").contains("99_normal.webp"));
  EXPECT_FALSE(files_in("sprites/follower").contains("100_normal.webp"));
  // Species 100 is skipped, so the last species reports nothing.
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].phase, "正在流式烘焙心金魂银 4 方向跟随图 (#050/100)");
  // The share is taken of the 100 species requested, not the 98 written: 70 + 22·50/100 = 81.
  EXPECT_EQ(events_[0].overallPercent, 81);
}

TEST_F(DsSlotAssets, FemaleFollowerFailuresOnlyDropTheFemaleSheets) {
  // Species 3's female member (300) cannot be read; species 25's (323) does not decode.
  Members members = follower_archive_members(846);
  members[323] = Bytes(100, 0x66);
  Bytes narc = pack_narc(members);
  break_member_range(narc, 300);
  open({{"/a/0/8/1", narc}});
  // A species whose female sheets are lost still counts, since its regular sheets were written.
  ASSERT_EQ(followers(25).value(), 25u);
  const auto files = files_in("sprites/follower");
  for (const std::string s : {"3", "25"}) {
    EXPECT_TRUE(files.contains(s + "_normal.webp")) << s;
    EXPECT_FALSE(files.contains(s + "_female_normal.webp")) << s;
  }

  // Member 300 lies past an archive of 300 members.
  fs::remove_all(cache_.path() / "sprites");
  open({{"/a/0/8/1", pack_narc(follower_archive_members(300))}});
  ASSERT_EQ(followers(3).value(), 3u);
  EXPECT_EQ(files_in("sprites/follower"),
            (std::set<std::string>{"1_normal.webp", "1_shiny.webp", "2_normal.webp", "2_shiny.webp",
                                   "3_normal.webp", "3_shiny.webp"}));
}

TEST_F(DsSlotAssets, FollowerFailuresEndTheStep) {
  Members members = follower_archive_members(846);
  members[298] = Bytes(100, 0x66);  // species 2
  open({{"/a/0/8/1", pack_narc(members)}});
  auto result = followers(5);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(container_failure(result.error()), "BTX0: missing BTX0 header magic");
  // Sheets finished before the failure remain in the cache; a failed step does not roll them back.
  EXPECT_TRUE(files_in("sprites/follower").contains("1_normal.webp"));

  // An archive that does not parse is an error for this step, whereas the Platinum step accepts
  // one and writes no icons.
  open({{"/a/0/8/1", Bytes(64, 0)}});
  result = followers(5);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(container_failure(result.error()), "NARC: missing NARC/BTAF magic");
}

// ---- Platinum ----

TEST_F(DsSlotAssets, PlatinumWritesReserveIconsSevenToNine) {
  open({{"/poketool/icongra/pl_poke_icon.narc", pack_narc(icon_archive_members())}});
  ASSERT_EQ(icons().value(), 3u);
  EXPECT_EQ(files_in("icons/sinnoh_reserve"), (std::set<std::string>{"icon_7.webp", "icon_8.webp", "icon_9.webp"}));
  const DecodedWebp icon = webp("icons/sinnoh_reserve/icon_8.webp");
  EXPECT_EQ(icon.width, 32u);
  EXPECT_EQ(icon.height, 64u);
  // The three icons share one palette, so the picture index is what tells icon 8 from its
  // neighbours.
  EXPECT_TRUE(icon.rgba == paint_indices(icon_picture(8).indices, decoded_test_palette(kIconPaletteSeed)));
}

TEST_F(DsSlotAssets, PlatinumIconsAreBestEffort) {
  struct Case {
    std::string name;
    std::string path;
    Bytes archive;
    std::uint64_t expected;
  };
  // Packs a fresh set of members with one replaced, so the damage of one case cannot leak into the
  // next. Member 0 is the palette, and members 7 to 9 are the icons that get written.
  auto with = [](std::size_t member, Bytes bytes) {
    Members members = icon_archive_members();
    members[member] = std::move(bytes);
    return pack_narc(members);
  };
  Members nine = icon_archive_members();
  // Drops member 9, so icon 9 is missing while 7 and 8 remain.
  nine.pop_back();
  Bytes unreadable = pack_narc(icon_archive_members());
  break_member_range(unreadable, 9);
  const std::string primary = "/poketool/icongra/pl_poke_icon.narc";
  // A missing or unparsable archive, or a bad palette, costs all three icons, as none can be
  // coloured without it. Damage to one icon costs only that icon, giving 2. The first case shows
  // that the second path is used when the primary one is absent.
  const std::vector<Case> cases = {
      {"fallback archive", "/poketool/icongra/poke_icon.narc", pack_narc(icon_archive_members()), 3},
      {"no archive", "/poketool/other.narc", pack_narc(icon_archive_members()), 0},
      {"archive does not parse", primary, Bytes(64, 1), 0},
      {"palette not NCLR", primary, with(0, icon_ncgr(icon_picture(0))), 0},
      {"damaged icon", primary, with(8, Bytes(64, 0x77)), 2},
      {"icon that cannot be encoded", primary, with(7, build_ncgr({.pixels = Bytes(16, 0x11)})), 2},
      {"unreadable icon", primary, unreadable, 2},
      {"nine members", primary, pack_narc(nine), 2},
  };
  for (const Case& c : cases) {
    // Without this, icons from the previous case would be counted in the directory check at the
    // end of the loop.
    fs::remove_all(cache_.path() / "icons");
    open({{c.path, c.archive}});
    const auto written = icons();
    ASSERT_TRUE(written.has_value()) << c.name << ": " << written.error().display();
    EXPECT_EQ(*written, c.expected) << c.name;
    EXPECT_EQ(files_in("icons/sinnoh_reserve").size(), c.expected) << c.name;
  }
}

// Tolerance covers damaged input only: when an icon cannot be written to the cache, the step fails
// with an IO error.
TEST_F(DsSlotAssets, PlatinumIconWriteFailureEndsTheStep) {
  open({{"/poketool/icongra/pl_poke_icon.narc", pack_narc(icon_archive_members())}});
  std::ofstream(cache_.path() / "icons") << "a file where the directory belongs";
  const auto result = icons();
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().code(), "IO");
}

}  // namespace
