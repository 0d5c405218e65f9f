/*
 * Tests the bake from five ROM images to a sealed asset cache, beginning with the event payloads
 * and sample URLs that go into it. The driver fixture writes generated images to files, hands them
 * out through an opener that watches their descriptors, and runs the bake against a temporary
 * root. Its progress callback reads the lock at the moment an event arrives, so the order of
 * events and lock can be checked afterwards. The command fixture runs the bake through a fake app,
 * with file paths named in a request, and checks the events that app received.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "pipeline/bake.hpp"
#include "pipeline/bake_all_slots.hpp"
#include "pipeline/bake_gba_slots.hpp"
#include "pipeline/bake_progress.hpp"
#include "pipeline/cache_lock.hpp"
#include "pipeline/cache_paths.hpp"
#include "support/bake_slot_images.hpp"
#include "support/fake_app.hpp"
#include "support/gba_bake_images.hpp"
#include "support/sample_records.hpp"
#include "support/temp_dir.hpp"
#include "support/webp_decode.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tessarel::pipeline;
using tessarel::Result;
using tessarel::RomExtractorError;
using tessarel::shell::ReadOnlyFile;
using tessarel::testing_support::decode_webp;
using tessarel::testing_support::FakeApp;
using tessarel::testing_support::make_emerald_bake_image;
using tessarel::testing_support::make_slot_images;
using tessarel::testing_support::open_read_only;
using tessarel::testing_support::sample_manifest;
using tessarel::testing_support::SlotImages;
using tessarel::testing_support::TempDir;
using Bytes = std::vector<std::uint8_t>;

// ---- Progress events ---------------------------------------------------------

struct EventCase {
  // The payload a helper returned; the fields after it hold what that payload must contain.
  BakeProgressPayload payload;
  RomSlotId slot;
  std::string phase;
  std::uint64_t completed, total;
  unsigned percent;
};

// Pins the Chinese phase texts and the percent ranges of the steps. The expected battle sprite
// values fit 28 + 32 * completed / total rounded down: 50 of 649 gives 30.46, so 30, and the last
// species gives 60. The follower values fit 70 + 22 * completed / total in the same way, so 450 of
// 493 gives 90.
TEST(BakeProgress, EventsCarryTheirPhaseUnitsAndPercent) {
  namespace p = bake_progress;
  // Two rows cover edge cases. Species 7 of 7 shows that the running number is padded to three
  // digits while the total is not. A follower loop of 0 of 0 must answer the start of its range,
  // 70, instead of dividing by zero.
  const std::vector<EventCase> cases = {
      {p::firered_started(), RomSlotId::slot1_firered,
       "校验火红卡带并烘焙关都黄金动线双层瓦片/NPC/道具图集", 0, 1, 4},
      {p::firered_finished(), RomSlotId::slot1_firered, "关都 2D 地图瓦片与 NPC/道具烘焙完成", 1, 1,
       16},
      {p::emerald_started(), RomSlotId::slot2_emerald, "校验绿宝石卡带并预烘焙丰缘基础图块集", 0, 1,
       20},
      {p::emerald_finished(), RomSlotId::slot2_emerald, "绿宝石主图块集预烘焙完成", 1, 1, 28},
      {p::black_white_battle_species(50, 649), RomSlotId::slot3_black_white,
       "正在流式烘焙黑白战斗精灵 (#050/649)", 50, 649, 30},
      {p::black_white_battle_species(649, 649), RomSlotId::slot3_black_white,
       "正在流式烘焙黑白战斗精灵 (#649/649)", 649, 649, 60},
      {p::black_white_battle_species(7, 7), RomSlotId::slot3_black_white,
       "正在流式烘焙黑白战斗精灵 (#007/7)", 7, 7, 60},
      {p::black_white_cries_started(649), RomSlotId::slot3_black_white,
       "正在流式解码黑白 SDAT 宝可梦叫声音频 (.wav)", 0, 649, 62},
      {p::heartgold_soulsilver_follower_species(450, 493), RomSlotId::slot4_heartgold_soulsilver,
       "正在流式烘焙心金魂银 4 方向跟随图 (#450/493)", 450, 493, 90},
      {p::heartgold_soulsilver_follower_species(0, 0), RomSlotId::slot4_heartgold_soulsilver,
       "正在流式烘焙心金魂银 4 方向跟随图 (#000/0)", 0, 0, 70},
      {p::platinum_started(), RomSlotId::slot5_platinum, "校验白金卡带并登记神奥预留资源锁", 0, 1, 95},
      {p::all_slots_finished(), RomSlotId::slot5_platinum,
       "5 卡带全量 2D 资产烘焙完成，cache-lock.json 已锁定", 1, 1, 100},
  };
  // The phase text is streamed into the other checks because it is what tells the rows apart when
  // one fails.
  for (const EventCase& c : cases) {
    EXPECT_EQ(c.payload.slotId, c.slot) << c.phase;
    EXPECT_EQ(c.payload.phase, c.phase);
    EXPECT_EQ(c.payload.completedUnits, c.completed) << c.phase;
    EXPECT_EQ(c.payload.totalUnits, c.total) << c.phase;
    EXPECT_EQ(c.payload.overallPercent, c.percent) << c.phase;
  }
}

// Walks the species numbers from 1 as the loops count them. 649 is no multiple of 50 and is
// reported because it is the last, so a loop always ends on its full count.
TEST(BakeProgress, SpeciesLoopsReportEveryFiftiethAndTheLast) {
  std::vector<std::uint64_t> reported;
  for (std::uint64_t s = 1; s <= 649; ++s) {
    if (bake_progress::reports_species(s, 649)) reported.push_back(s);
  }
  EXPECT_EQ(reported, (std::vector<std::uint64_t>{50, 100, 150, 200, 250, 300, 350, 400, 450, 500,
                                                  550, 600, 649}));
}

// ---- Sample URLs -------------------------------------------------------------

TEST(BakeSampleUrls, DsSamplesUseSpecies25OnlyWhenTheCountsReachIt) {
  // The default counts, 649 and 493, both reach species 25, so the default URLs must equal those
  // of the sample manifest.
  const SamplePreviewAssets full = sample_preview_assets(ExtractionConfig{});
  EXPECT_EQ(full, sample_manifest().samplePreviewAssets);

  ExtractionConfig small;
  // One count just misses species 25 and the other just reaches it. The battle and cry URLs
  // therefore fall back to species 1 while the follower URLs keep 25, which shows that the two
  // counts are looked at separately.
  small.bw_species_count = 24;
  small.hgss_species_count = 25;
  const SamplePreviewAssets urls = sample_preview_assets(small);
  EXPECT_EQ(urls.pikachuBattleFrontUrl, "local-asset://localhost/sprites/battle/1_front.webp");
  EXPECT_EQ(urls.pikachuBattleShinyUrl, "local-asset://localhost/sprites/battle/1_front_shiny.webp");
  EXPECT_EQ(urls.pikachuCryWavUrl, "local-asset://localhost/audio/cries/1.wav");
  EXPECT_EQ(urls.pikachuFollowerNormalUrl, "local-asset://localhost/sprites/follower/25_normal.webp");
  EXPECT_EQ(urls.pikachuFollowerShinyUrl, "local-asset://localhost/sprites/follower/25_shiny.webp");
  EXPECT_EQ(urls.kantoGeneralBottomUrl, full.kantoGeneralBottomUrl);
}

// ---- The driver --------------------------------------------------------------

// Serves the images from files and records how they were opened.
class SlotOpener {
 public:
  // Writes one file per image, named after its slot. A slot left out of the images gets no path,
  // and that is how a test makes a slot impossible to open.
  explicit SlotOpener(const SlotImages& images) {
    for (const auto& [slot, bytes] : images) {
      paths_[slot] = dir_.write_file(std::string(slot.name()) + ".rom", bytes);
    }
  }

  // The returned function holds a pointer to this object, so the opener has to outlive the bake
  // that calls it.
  [[nodiscard]] OpenSlotRom opener() {
    return [this](RomSlotId slot) -> Result<ReadOnlyFile> {
      // Recorded before the lookup, so that a slot whose open fails still appears in opened().
      opened_.push_back(slot);
      // Has to run before the new file is opened and recorded; afterwards the new file itself
      // would count as one that is still open.
      if (any_open()) overlapped_ = true;
      const auto found = paths_.find(slot);
      if (found == paths_.end()) return tessarel::fail(RomExtractorError::io("No such file"));
      ReadOnlyFile file = open_read_only(found->second);
      struct stat st {};
      ::fstat(file.fd(), &st);
      // The file goes to the caller. What stays here is its descriptor number and identity, used
      // for looking and not for closing.
      handed_out_.push_back({file.fd(), st.st_dev, st.st_ino});
      return file;
    };
  }
  [[nodiscard]] const std::vector<RomSlotId>& opened() const { return opened_; }
  // Whether a slot was opened while an earlier one was still open.
  [[nodiscard]] bool overlapped() const { return overlapped_; }
  // Whether a file handed out is still open (its descriptor names the same file).
  [[nodiscard]] bool any_open() const {
    // A descriptor number alone proves nothing, because the system gives a closed number to the
    // next file opened. The device and inode recorded at opening tell whether the number still
    // stands for the same file; a failing fstat means that it is closed.
    for (const auto& h : handed_out_) {
      struct stat st {};
      if (::fstat(h.fd, &st) == 0 && st.st_dev == h.dev && st.st_ino == h.ino) return true;
    }
    return false;
  }

 private:
  struct HandedOut {
    int fd;
    dev_t dev;
    ino_t ino;
  };

  TempDir dir_;
  SlotMap<fs::path> paths_;
  std::vector<RomSlotId> opened_;
  std::vector<HandedOut> handed_out_;
  bool overlapped_ = false;
};

// Pairs an event with the state of the disk at the time it was sent, which could not be recovered
// once the bake is over.
struct SeenEvent {
  BakeProgressPayload payload;
  bool lock_valid;  // whether a valid lock manifest was on disk when it was sent
};

class BakeDriverTest : public testing::Test {
 protected:
  // Where a test is about another step, a FireRed table of two headers (one
  // Kanto row) and 30 Black/White and 60 HeartGold/SoulSilver species keep the
  // other steps short.
  static ExtractionConfig short_config() {
    ExtractionConfig config;
    config.firered_min_tileset_headers = 2;
    // Thirty stays below the first multiple of fifty, so this loop reports once, at its last
    // species, with 60 percent.
    config.bw_species_count = 30;
    config.hgss_species_count = 60;
    return config;
  }
  // Builds as many headers as short_config() sets for its minimum, so the two numbers have to
  // change together.
  static SlotImages short_firered_images(const ExtractionConfig& config) {
    return make_slot_images(config, 2);
  }

  // Runs one bake against root_ and copies what the opener saw into the fixture, since the opener
  // is gone when this returns. The opened slots and the overlap flag are replaced by a second
  // call, whereas events_ keeps growing, so a test that bakes twice finds the events of both runs
  // in it.
  Result<CacheLockManifest> bake(const SlotImages& images, const ExtractionConfig& config = {}) {
    SlotOpener opener(images);
    const EmitBakeProgress emit = [this](const BakeProgressPayload& payload) {
      // The lock is read inside the callback, while the bake is waiting for it to return. Reading
      // it later would show the final state for all events.
      events_.push_back({payload, read_valid_cache_lock(root_.path()).has_value()});
    };
    auto result = bake_all_slots(root_.path(), config, opener.opener(), emit);
    opened_ = opener.opened();
    overlapped_ = opener.overlapped();
    // Checked for failed bakes too: whichever way the bake ends, it may not leave a ROM file open.
    EXPECT_FALSE(opener.any_open());
    return result;
  }

  [[nodiscard]] fs::path cache_dir() const { return versioned_cache_dir(root_.path()); }
  [[nodiscard]] bool cached(const std::string& relative) const {
    return fs::exists(cache_dir() / relative);
  }
  // Reduces the events to their percents, which is enough to see how far a bake came before it
  // stopped.
  [[nodiscard]] std::vector<unsigned> percents() const {
    std::vector<unsigned> out;
    for (const auto& e : events_) out.push_back(e.payload.overallPercent);
    return out;
  }
  // A finished bake's lock and readiness marker, for tests of what a new bake does to them.
  void place_old_lock() {
    fs::create_directories(cache_dir() / "maps/kanto");
    std::ofstream(cache_dir() / kReadinessMarkerPath) << "RIFF";
    std::ofstream(cache_dir() / "cache-lock.json") << *sample_manifest().to_pretty_json();
    // Confirms the starting point. Without it, a later check that no valid lock exists could pass
    // merely because this one was never accepted.
    ASSERT_TRUE(read_valid_cache_lock(root_.path()).has_value());
  }

  TempDir root_;
  std::vector<SeenEvent> events_;
  std::vector<RomSlotId> opened_;
  bool overlapped_ = false;
};

// The full run with default counts. It starts from a valid old lock on purpose: the events must
// show that this lock stops being valid before the first event and that a valid one is back by the
// last.
TEST_F(BakeDriverTest, SuccessfulRunBakesEverySlotAndSealsTheCache) {
  place_old_lock();
  const ExtractionConfig config;
  const auto manifest = bake(make_slot_images(config), config);
  ASSERT_TRUE(manifest.has_value()) << manifest.error().display();

  EXPECT_EQ(manifest->extractorVersion, 1u);
  EXPECT_TRUE(manifest->ready);
  ASSERT_EQ(manifest->slots.size(), 5u);
  for (const RomSlotId slot : kAllRomSlots) EXPECT_EQ(manifest->slots.at(slot).slotId, slot);
  EXPECT_EQ(manifest->slots.at(RomSlotId::slot1_firered).gameCode, "BPRE");
  EXPECT_EQ(manifest->slots.at(RomSlotId::slot1_firered).anchorFingerprint, "cfa2650b2c20523a");
  EXPECT_EQ(manifest->slots.at(RomSlotId::slot2_emerald).anchorFingerprint, "a20598a9036bc255");
  // Ten is the full number of Kanto rows; KantoRowsTest below shows how fewer headers reduce it.
  EXPECT_EQ(manifest->assetCounts.kantoTilesets, 10u);
  EXPECT_EQ(manifest->assetCounts.kantoOverworldSprites, 11u);
  EXPECT_EQ(manifest->assetCounts.kantoItemIcons, 11u);
  EXPECT_EQ(manifest->assetCounts.hoennTilesets, 1u);
  EXPECT_EQ(manifest->samplePreviewAssets, sample_preview_assets(config));

  for (const KantoMapRow& row : kKantoMapRows) {
    EXPECT_TRUE(cached("maps/kanto/" + std::string(row.name) + "_bottom.webp")) << row.name;
    EXPECT_TRUE(cached("maps/kanto/" + std::string(row.name) + "_top.webp")) << row.name;
  }
  for (const char* name : {"player_red", "player_green", "gym_leader_brock"}) {
    EXPECT_TRUE(cached("sprites/overworld/kanto/" + std::string(name) + ".webp")) << name;
  }
  for (const char* name : {"poke_ball", "master_ball", "repel"}) {
    EXPECT_TRUE(cached("icons/items/" + std::string(name) + ".webp")) << name;
  }
  EXPECT_TRUE(cached("maps/hoenn/general_bottom.webp"));
  EXPECT_TRUE(cached("maps/hoenn/general_top.webp"));

  // The DS slots: every species of the loops, every kind of file.
  EXPECT_EQ(manifest->slots.at(RomSlotId::slot3_black_white).anchorFingerprint, "bw_narc_13000");
  EXPECT_EQ(manifest->slots.at(RomSlotId::slot4_heartgold_soulsilver).anchorFingerprint, "hgss_btx0_846");
  EXPECT_EQ(manifest->slots.at(RomSlotId::slot5_platinum).anchorFingerprint, "pt_icons_12");
  EXPECT_EQ(manifest->assetCounts.battleSpritesSpecies, 649u);
  EXPECT_EQ(manifest->assetCounts.criesWavCount, 649u);
  EXPECT_EQ(manifest->assetCounts.followerSpritesSpecies, 493u);
  EXPECT_EQ(manifest->assetCounts.sinnohReserveIcons, 3u);
  for (const char* sheet : {"front", "front_shiny", "back", "back_shiny", "front_female", "front_female_shiny",
                            "back_female", "back_female_shiny"}) {
    EXPECT_TRUE(cached("sprites/battle/25_" + std::string(sheet) + ".webp")) << sheet;
  }
  EXPECT_FALSE(cached("sprites/battle/2_front.webp"));  // species 2 has empty sheet members
  EXPECT_TRUE(cached("sprites/battle/oam-metadata.json"));
  for (const char* sheet : {"normal", "shiny", "female_normal", "female_shiny"}) {
    EXPECT_TRUE(cached("sprites/follower/3_" + std::string(sheet) + ".webp")) << sheet;
  }
  EXPECT_TRUE(cached("sprites/follower/493_normal.webp"));
  for (const char* icon : {"icon_7", "icon_8", "icon_9"}) {
    EXPECT_TRUE(cached("icons/sinnoh_reserve/" + std::string(icon) + ".webp")) << icon;
  }
  EXPECT_TRUE(cached("audio/cries/1.wav"));
  EXPECT_TRUE(cached("audio/cries/649.wav"));
  // Ties the sample URLs to the disk: a URL in the manifest must name a file this bake really
  // wrote.
  for (const std::string& url :
       {manifest->samplePreviewAssets.kantoGeneralBottomUrl, manifest->samplePreviewAssets.kantoGeneralTopUrl,
        manifest->samplePreviewAssets.playerRedOverworldUrl, manifest->samplePreviewAssets.pokeBallIconUrl,
        manifest->samplePreviewAssets.pikachuBattleFrontUrl, manifest->samplePreviewAssets.pikachuBattleShinyUrl,
        manifest->samplePreviewAssets.pikachuFollowerNormalUrl, manifest->samplePreviewAssets.pikachuFollowerShinyUrl,
        manifest->samplePreviewAssets.pikachuCryWavUrl}) {
    // Cutting off the scheme and host leaves the path relative to the cache directory, for example
    // audio/cries/25.wav.
    EXPECT_TRUE(cached(url.substr(std::string("local-asset://localhost/").size()))) << url;
  }
  // Sealing the cache may not leave a temporary lock file beside the finished one.
  EXPECT_FALSE(cached("cache-lock.json.tmp"));

  // The lock on disk is the manifest answered.
  const auto lock = read_valid_cache_lock(root_.path());
  ASSERT_TRUE(lock.has_value());
  EXPECT_EQ(*lock, *manifest);

  // Slots in order, one image open at a time; events in order, the last only
  // once the lock was in place.
  EXPECT_EQ(opened_, std::vector<RomSlotId>(kAllRomSlots.begin(), kAllRomSlots.end()));
  EXPECT_FALSE(overlapped_);
  // Thirty is made of 4 events for FireRed and Emerald, 13 battle sprite reports (50 to 600 in
  // steps of 50, then 649), 1 for the cries, 10 follower reports (50 to 450, then 493), 1 for
  // Platinum and 1 for the end. The indices checked next follow from this: 4 to 16 are battle
  // sprites, 17 is the cries and 18 to 27 are followers.
  ASSERT_EQ(events_.size(), 30u);
  EXPECT_EQ(events_[4].payload.phase, "正在流式烘焙黑白战斗精灵 (#050/649)");
  EXPECT_EQ(events_[16].payload.phase, "正在流式烘焙黑白战斗精灵 (#649/649)");
  EXPECT_EQ(events_[17].payload.phase, "正在流式解码黑白 SDAT 宝可梦叫声音频 (.wav)");
  EXPECT_EQ(events_[27].payload.phase, "正在流式烘焙心金魂银 4 方向跟随图 (#493/493)");
  EXPECT_EQ(percents(), (std::vector<unsigned>{4,  16, 20, 28, 30, 32, 35, 37, 40, 42, 45, 47, 50, 52, 55,
                                               57, 60, 62, 72, 74, 76, 78, 81, 83, 85, 87, 90, 92, 95, 100}));
  ASSERT_FALSE(events_.empty());
  // The bound leaves out the last event. Event 0 is included, so the old lock must already be
  // invalid when FireRed starts.
  for (std::size_t i = 0; i + 1 < events_.size(); ++i) EXPECT_FALSE(events_[i].lock_valid) << i;
  EXPECT_TRUE(events_.back().lock_valid);
}

// A bake that fails in the second slot keeps the files of the first but not the old lock. Without
// a lock the half-renewed cache cannot be taken for a finished one.
TEST_F(BakeDriverTest, FailedEmeraldVerificationKeepsTheFireRedFilesAndWritesNoLock) {
  place_old_lock();
  const ExtractionConfig config;
  SlotImages images = make_slot_images(config);
  images[RomSlotId::slot2_emerald] = images[RomSlotId::slot1_firered];  // a FireRed code

  const auto manifest = bake(images, config);
  ASSERT_FALSE(manifest.has_value());
  EXPECT_EQ(manifest.error(),
            RomExtractorError::wrong_slot_game_code("slot2_emerald", "BPE", "BPRE"));
  // 20 is the Emerald start event, which is sent before the verification that fails; the finishing
  // 28 never comes.
  EXPECT_EQ(percents(), (std::vector<unsigned>{4, 16, 20}));
  EXPECT_TRUE(cached("maps/kanto/general__pallet_town_bottom.webp"));
  EXPECT_TRUE(cached("icons/items/poke_ball.webp"));
  EXPECT_FALSE(cached("maps/hoenn/general_bottom.webp"));
  EXPECT_FALSE(cached("cache-lock.json"));
  EXPECT_FALSE(read_valid_cache_lock(root_.path()).has_value());
  EXPECT_EQ(opened_, (std::vector<RomSlotId>{RomSlotId::slot1_firered, RomSlotId::slot2_emerald}));
}

// The bake fails at the last slot, after the other four have succeeded. The final 95 shows that
// the Platinum start event goes out before its image is opened, and the opener's error must come
// back unchanged.
TEST_F(BakeDriverTest, UnopenableSlotEndsTheBakeWithItsError) {
  const ExtractionConfig config = short_config();
  SlotImages images = short_firered_images(config);
  images.erase(RomSlotId::slot5_platinum);
  const auto manifest = bake(images, config);
  ASSERT_FALSE(manifest.has_value());
  EXPECT_EQ(manifest.error(), RomExtractorError::io("No such file"));
  // The follower archive has the 357 members verification asks for, so
  // species 59 and 60 (members 357 and 358) are skipped and report nothing.
  EXPECT_EQ(percents(), (std::vector<unsigned>{4, 16, 20, 28, 60, 62, 88, 95}));
  EXPECT_FALSE(cached("cache-lock.json"));
}

TEST_F(BakeDriverTest, AssetWriteFailureEndsTheBakeWithIo) {
  fs::create_directories(cache_dir());
  // A plain file occupies the name of the directory for icons, so creating icons/items below it
  // fails whatever rights the test runs with.
  std::ofstream(cache_dir() / "icons") << "a file where a directory must go";
  const ExtractionConfig config = short_config();
  const auto manifest = bake(short_firered_images(config), config);
  ASSERT_FALSE(manifest.has_value());
  EXPECT_EQ(manifest.error().code(), std::string("IO"));
  EXPECT_EQ(percents(), (std::vector<unsigned>{4}));
  // The map sheets do not go below icons, and they are written before the step that fails, so they
  // are still there.
  EXPECT_TRUE(cached("maps/kanto/general__pallet_town_bottom.webp"));
  EXPECT_FALSE(cached("cache-lock.json"));
}

// A damaged tileset inside an otherwise valid FireRed image must end the bake with the
// decompression error, not skip a row. That differs from a header number out of range, which is
// skipped.
TEST_F(BakeDriverTest, MetatileRenderFailureEndsTheBake) {
  const ExtractionConfig config;
  SlotImages images = make_slot_images(config);
  // Header 1 (pallet town's secondary set) holds an LZ10 stream whose first
  // token refers back past the start of its output.
  std::vector<tessarel::testing_support::GbaTilesetSpec> sets(43);
  // Even headers become primary sets and odd ones secondary sets, so header 1, damaged below, is a
  // secondary one.
  for (std::size_t i = 0; i < sets.size(); ++i) sets[i].secondary = i % 2 == 1;
  sets[1].compressed = true;
  sets[1].tiles = Bytes{0x10, 0x10, 0x00, 0x00, 0x80, 0xFF, 0xFF};
  images[RomSlotId::slot1_firered] = tessarel::testing_support::make_firered_bake_image(sets);

  const auto manifest = bake(images, config);
  ASSERT_FALSE(manifest.has_value());
  EXPECT_EQ(manifest.error().code(), std::string("CORRUPT_COMPRESSION"));
  EXPECT_EQ(percents(), (std::vector<unsigned>{4}));
}

struct KantoRowsCase {
  // In each case rows and skipped names add up to the ten Kanto rows: 8 + 2 with 30 headers, 1 + 9
  // with 2.
  std::size_t headers;
  std::uint64_t rows;
  std::vector<std::string> skipped;
};

// WithParamInterface adds the parameter without a second testing::Test base; BakeDriverTest
// already brings one.
class KantoRowsTest : public BakeDriverTest, public testing::WithParamInterface<KantoRowsCase> {};

TEST_P(KantoRowsTest, RowsWithHeadersOutOfRangeAreSkipped) {
  const KantoRowsCase& c = GetParam();
  const ExtractionConfig config = short_config();
  const auto manifest = bake(make_slot_images(config, c.headers), config);
  ASSERT_TRUE(manifest.has_value()) << manifest.error().display();
  EXPECT_EQ(manifest->assetCounts.kantoTilesets, c.rows);
  for (const KantoMapRow& row : kKantoMapRows) {
    // The comparison works in both directions: a skipped row must have no file, and a row not
    // listed must have one.
    const bool skipped = std::ranges::find(c.skipped, row.name) != c.skipped.end();
    EXPECT_EQ(cached("maps/kanto/" + std::string(row.name) + "_top.webp"), !skipped) << row.name;
  }
}

// The last argument builds the test names from the header count, 30Headers and 2Headers, so the
// counts have to differ between cases.
INSTANTIATE_TEST_SUITE_P(
    HeaderCounts, KantoRowsTest,
    testing::Values(
        KantoRowsCase{30, 8, {"general__viridian_forest", "building__generic_building_2"}},
        KantoRowsCase{2,
                      1,
                      {"general__viridian_city", "general__pewter_city", "general__viridian_forest",
                       "building__mart", "building__pokemon_center", "building__generic_building_1",
                       "building__lab", "building__pewter_gym", "building__generic_building_2"}}),
    [](const auto& info) { return std::to_string(info.param.headers) + "Headers"; });

// Both passes bake into the same root, the strict one first, so the second replaces the sheet of
// the first. That is why the sheet is read inside the loop, right after its own bake.
TEST_F(BakeDriverTest, EmeraldSheetsAreOneRowOnlyWithTheAnchorCheckOff) {
  for (const bool strict : {true, false}) {
    ExtractionConfig config = short_config();
    config.strict_anchor_check = strict;
    const auto manifest = bake(short_firered_images(config), config);
    ASSERT_TRUE(manifest.has_value()) << manifest.error().display();
    std::ifstream in(cache_dir() / "maps/hoenn/general_top.webp", std::ios::binary);
    const Bytes webp{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto sheet = decode_webp(webp);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->width, 256u);
    // A row of metatiles is 16 pixels high. The strict sheet therefore has 1024 / 16 = 64 rows,
    // and the other has one.
    EXPECT_EQ(sheet->height, strict ? 1024u : 16u) << "strict " << strict;
  }
}

// ---- The command body --------------------------------------------------------

class BakeCommandTest : public testing::Test {
 protected:
  // app_ takes its path from data_, so data_ has to be declared before it: members are initialised
  // in the order of their declaration, not in that of this list.
  BakeCommandTest() : app_(data_.path()) {}

  [[nodiscard]] fs::path root() const { return data_.path(); }

  // Writes the images to files and names them in a request.
  BakeAllSlotsRequest request_for(const SlotImages& images) {
    // Slots without an image get no entry in the request. The files lie in roms_, apart from the
    // data root that the bake writes to.
    BakeAllSlotsRequest request;
    for (const auto& [slot, bytes] : images) {
      request.slotUris[slot] = roms_.write_file(std::string(slot.name()) + ".bin", bytes).string();
    }
    return request;
  }

  TempDir data_;
  TempDir roms_;
  FakeApp app_;
};

// The same bake as the driver's full run, now from paths in a request to events on the app, hence
// the same count of 30.
TEST_F(BakeCommandTest, BakesTheFilesNamedAndEmitsProgressToThePage) {
  const auto manifest =
      bake_all_rom_slots_blocking(app_, request_for(make_slot_images(ExtractionConfig{})));
  ASSERT_TRUE(manifest.has_value()) << manifest.error().display();
  // A missing or invalid lock compares unequal to the manifest, so this also checks that there is
  // one.
  EXPECT_EQ(read_valid_cache_lock(root()), *manifest);

  const auto events = app_.events();
  ASSERT_EQ(events.size(), 30u);
  for (const auto& [name, payload] : events) EXPECT_EQ(name, "rom-bake-progress");
  EXPECT_EQ(events.front().second,
            bake_progress::firered_started().serialize_event("rom-bake-progress")->payload);
  // Written out as text, unlike the first event, so that a change of key names or their order is
  // noticed here.
  EXPECT_EQ(events.back().second,
            R"({"slotId":"slot5_platinum","phase":"5 卡带全量 2D 资产烘焙完成，cache-lock.json 已锁定",)"
            R"("completedUnits":1,"totalUnits":1,"overallPercent":100})");
}

// A request that is incomplete must leave the earlier cache usable. The lock is therefore put in
// place first and compared afterwards.
TEST_F(BakeCommandTest, MissingSlotIsRefusedBeforeAnythingOnDiskIsTouched) {
  const fs::path cache = versioned_cache_dir(root());
  fs::create_directories(cache / "maps/kanto");
  std::ofstream(cache / kReadinessMarkerPath) << "RIFF";
  std::ofstream(cache / "cache-lock.json") << *sample_manifest().to_pretty_json();

  // Slots 3 and 5 are both left out, and the error names slot 3, the first one missing in slot
  // order. The paths given are not meant to be opened; a failed open would give another error.
  BakeAllSlotsRequest request;
  request.slotUris[RomSlotId::slot1_firered] = "/roms/a.gba";
  request.slotUris[RomSlotId::slot2_emerald] = "/roms/b.gba";
  request.slotUris[RomSlotId::slot4_heartgold_soulsilver] = "/roms/d.nds";
  const auto manifest = bake_all_rom_slots_blocking(app_, request);
  ASSERT_FALSE(manifest.has_value());
  EXPECT_EQ(manifest.error(),
            RomExtractorError::io("missing selected ROM URI/path for slot3_black_white"));
  // The lock must be valid and equal to the one written above, so the refusal has to come before
  // the step that invalidates an old lock.
  EXPECT_EQ(read_valid_cache_lock(root()), sample_manifest());
  EXPECT_TRUE(app_.events().empty());
}

// The empty request would be refused as well. Getting the path error instead shows that the data
// root is resolved before the slots are checked.
TEST_F(BakeCommandTest, UnavailableDataRootIsTheFirstError) {
  app_.fail_path_service("no home directory");
  const auto manifest = bake_all_rom_slots_blocking(app_, BakeAllSlotsRequest{});
  ASSERT_FALSE(manifest.has_value());
  EXPECT_EQ(manifest.error(),
            RomExtractorError::io("unable to resolve AppLocalData dir: no home directory"));
  EXPECT_TRUE(app_.events().empty());
}

}  // namespace
