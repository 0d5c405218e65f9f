/*
 * Bakes the graphics and cries of the three DS slots from an open image and its file index.
 * Members are read from the image in the calling thread, while sheet and cry decoding is packed
 * into jobs for the run's writer, which own their bytes and so do not touch the image. Black/White
 * queues its battle sheets, then the metadata gathered from the same species, then the cries.
 * HeartGold/SoulSilver and Platinum each walk one archive. A missing archive fails the first two
 * slots, whereas Platinum's icons are optional and only the count shows their absence.
 */
#include "pipeline/ds_slot_assets.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codecs/audio/swar.hpp"
#include "codecs/pixel/pixel.hpp"
#include "containers/nitro2d/btx0.hpp"
#include "containers/nitro2d/ncgr.hpp"
#include "containers/nitrofs/narc_index.hpp"
#include "pipeline/bake_progress.hpp"
#include "pipeline/battle_oam_metadata.hpp"
#include "pipeline/cache_files.hpp"
#include "pipeline/ds_member_parsers.hpp"
#include "pipeline/follower_table.hpp"
#include "pipeline/sdat_cries.hpp"

namespace tessarel::pipeline {
namespace {

namespace nitro2d = containers::nitro2d;
using codecs::ByteSpan;
using codecs::pixel::Palette;
using codecs::pixel::RgbaImage;
using containers::nitrofs::NarcIndex;
using containers::nitrofs::NitroFsEntry;
using containers::nitrofs::NitroFsIndex;
using containers::nitrofs::RomImage;
using Bytes = std::vector<std::uint8_t>;

// Battle archive members of one species, relative to 20·s.
constexpr std::uint64_t kFrontSheet = 0;
constexpr std::uint64_t kFrontFemaleSheet = 1;
constexpr std::uint64_t kFrontCells = 4;
constexpr std::uint64_t kFrontSequences = 5;
constexpr std::uint64_t kBackSheet = 9;
constexpr std::uint64_t kBackFemaleSheet = 10;
constexpr std::uint64_t kBackCells = 13;
constexpr std::uint64_t kBackSequences = 14;
constexpr std::uint64_t kNormalPalette = 18;
constexpr std::uint64_t kShinyPalette = 19;

// Platinum icon archive: the shared palette and the reserve icons.
constexpr std::size_t kIconPaletteMember = 0;
constexpr std::array<std::size_t, 3> kReserveIconMembers = {7, 8, 9};

// ---- Black/White ----

struct BattlePalettes {
  Palette normal;
  Palette shiny;
};

// One species' members of the battle archive, read on demand.
class BattleSpecies {
 public:
  // Species s starts at member 20 * s: species 25 has its front sheet at 500, its back sheet at
  // 509 and its shiny palette at 519.
  BattleSpecies(RomImage& image, const NarcIndex& narc, std::uint16_t species)
      : image_(image), narc_(narc), base_(kBattleMembersPerSpecies * species) {}

  Result<Bytes> read(std::uint64_t member) const {
    return narc_.read_member(image_, static_cast<std::size_t>(base_ + member));
  }

  // Unlike cells and sequences, a palette that cannot be read or parsed is an error, because the
  // sheets cannot be drawn without it.
  Result<Palette> palette(std::uint64_t member) const {
    auto bytes = read(member);
    if (!bytes) return fail(std::move(bytes.error()));
    return parse_nclr_entry(std::move(*bytes));
  }

  // Cells of a metadata member; any failure gives an empty list.
  std::vector<nitro2d::OamCellDescriptor> cells(std::uint64_t member) const {
    auto bytes = read(member);
    if (!bytes || bytes->empty()) return {};
    return try_parse_ncer_entry(std::move(*bytes)).value_or(std::vector<nitro2d::OamCellDescriptor>{});
  }

  // Follows the same rule as cells: a failed read, an empty member or a parse failure gives an
  // empty list, so bad metadata does not stop the bake.
  std::vector<nitro2d::NanrSequenceSummary> sequences(std::uint64_t member) const {
    auto bytes = read(member);
    if (!bytes || bytes->empty()) return {};
    return try_parse_nanr_entry(std::move(*bytes))
        .value_or(std::vector<nitro2d::NanrSequenceSummary>{});
  }

 private:
  // Both are borrowed and must outlive this object; the bake makes a new one for each species and
  // uses it only while reading that species.
  RomImage& image_;
  const NarcIndex& narc_;
  std::uint64_t base_;
};

// The normal and shiny sheets of a front or back member; none when it is empty.
// Both are decoded on a worker before either is written.
Result<void> bake_battle_sheets(Bytes member, const BattlePalettes& palettes, const BakeRun& run,
                                const std::string& stem) {
  // An empty member means the species has no such sheet; it queues nothing and counts as success.
  if (member.empty()) return {};
  // The job owns the member, the palettes and the stem, as the caller's own may be gone when it
  // runs.
  return run.assets.write_made([member = std::move(member), palettes, stem]() -> Result<PlannedFiles> {
    auto normal = nitro2d::decode_bw_battle_ncgr_with_palette(member, palettes.normal);
    if (!normal) return fail(std::move(normal.error()));
    auto shiny = nitro2d::decode_bw_battle_ncgr_with_palette(member, palettes.shiny);
    if (!shiny) return fail(std::move(shiny.error()));
    PlannedFiles files;
    files.push_back({stem + ".webp", std::move(*normal)});
    files.push_back({stem + "_shiny.webp", std::move(*shiny)});
    return files;
  });
}

// The female sheets of a member: each palette's sheet only when it decodes.
Result<void> bake_female_battle_sheets(Bytes member, const BattlePalettes& palettes, const BakeRun& run,
                                       const std::string& stem) {
  if (member.empty()) return {};
  // The two decodes are independent: if only the shiny one fails, the normal sheet is still
  // planned, and if both fail the job succeeds with no files.
  return run.assets.write_made([member = std::move(member), palettes, stem]() -> Result<PlannedFiles> {
    PlannedFiles files;
    if (auto normal = nitro2d::decode_bw_battle_ncgr_with_palette(member, palettes.normal)) {
      files.push_back({stem + ".webp", std::move(*normal)});
    }
    if (auto shiny = nitro2d::decode_bw_battle_ncgr_with_palette(member, palettes.shiny)) {
      files.push_back({stem + "_shiny.webp", std::move(*shiny)});
    }
    return files;
  });
}

// Writes species `s`'s sheets and puts its record into `metadata`.
Result<void> bake_battle_species(const BakeRun& run, const BattleSpecies& species, std::uint16_t s,
                                 BattleOamMetadata& metadata) {
  // Both palettes come first because each sheet member below is drawn once with either.
  BattlePalettes palettes;
  {
    auto normal = species.palette(kNormalPalette);
    if (!normal) return fail(std::move(normal.error()));
    auto shiny = species.palette(kShinyPalette);
    if (!shiny) return fail(std::move(shiny.error()));
    palettes = {std::move(*normal), std::move(*shiny)};
  }
  using SheetBaker = Result<void> (*)(Bytes, const BattlePalettes&, const BakeRun&, const std::string&);
  // The function pointer chooses the failure rule for a member: front and back sheets must decode,
  // female ones may be left out.
  struct SheetMember {
    std::uint64_t member;
    std::string_view suffix;
    SheetBaker bake;
  };
  static constexpr std::array<SheetMember, 4> kSheetMembers = {{
      {kFrontSheet, "_front", bake_battle_sheets},
      {kBackSheet, "_back", bake_battle_sheets},
      {kFrontFemaleSheet, "_front_female", bake_female_battle_sheets},
      {kBackFemaleSheet, "_back_female", bake_female_battle_sheets},
  }};
  const std::string stem = "sprites/battle/" + std::to_string(s);
  bool has_female_variant = false;
  for (const SheetMember& sheet : kSheetMembers) {
    auto member = species.read(sheet.member);
    // A read failure ends the species even for a female member; the leniency for female sheets
    // covers decoding only.
    if (!member) return fail(std::move(member.error()));
    // Set from the front female member having bytes, not from its sheets decoding, which is left
    // to a job.
    if (sheet.member == kFrontFemaleSheet) has_female_variant = !member->empty();
    if (auto baked = sheet.bake(std::move(*member), palettes, run, stem + std::string(sheet.suffix)); !baked) {
      return fail(std::move(baked.error()));
    }
  }

  // Created only after all four sheet members were read and queued, so a species that failed above
  // leaves no record.
  BattleOamSpeciesRecord& record = metadata[s];
  record.speciesId = s;
  record.hasFemaleVariant = has_female_variant;
  auto front_cells = species.cells(kFrontCells);
  record.frontCellCount = front_cells.size();
  // With no cells the field stays unset, which the JSON shows as null.
  if (!front_cells.empty()) record.frontPrimaryCell = std::move(front_cells.front());
  record.frontSequences = species.sequences(kFrontSequences);
  record.backCellCount = species.cells(kBackCells).size();
  record.backSequences = species.sequences(kBackSequences);
  return {};
}

Result<NitroFsEntry> required_entry(const NitroFsIndex& index, std::string_view path,
                                    std::string_view slot, std::string_view reason) {
  if (auto entry = index.find(path)) return *entry;
  return fail(RomExtractorError::hack_rom_graphics_tampered(std::string(slot), std::string(reason)));
}

// ---- HeartGold/SoulSilver ----

// The normal and shiny sheets of one follower member. A female member that does
// not decode only leaves its sheets out (`best_effort`); any other decode failure fails.
Result<void> bake_follower_sheets(const BakeRun& run, Bytes member, std::string stem, bool best_effort) {
  return run.assets.write_made([member = std::move(member), stem = std::move(stem), best_effort]() -> Result<PlannedFiles> {
    auto sheets = nitro2d::decode_btx0_follower_sheets(member);
    if (!sheets) {
      if (best_effort) return PlannedFiles{};
      return fail(std::move(sheets.error()));
    }
    const std::uint32_t width = sheets->sheet_width;
    const std::uint32_t height = sheets->sheet_height;
    PlannedFiles files;
    files.push_back({stem + "normal.webp", RgbaImage{width, height, std::move(sheets->normal)}});
    files.push_back({stem + "shiny.webp", RgbaImage{width, height, std::move(sheets->shiny)}});
    return files;
  });
}

// ---- Platinum ----

std::optional<NarcIndex> platinum_icon_archive(RomImage& image, const NitroFsIndex& index) {
  auto entry = index.find(kPlatinumIconArchivePath);
  // The fallback covers a missing file only; when the first archive is there but does not parse,
  // the icons are left out.
  if (!entry) entry = index.find(kPlatinumIconArchiveFallbackPath);
  if (!entry) return std::nullopt;
  auto narc = NarcIndex::parse(image, *entry);
  if (!narc) return std::nullopt;
  return std::move(*narc);
}

// The encoded icon of member `member`, or nothing when any step fails.
std::optional<Bytes> encode_reserve_icon(RomImage& image, const NarcIndex& narc, std::size_t member,
                                         const Palette& palette) {
  auto bytes = narc.read_member(image, member);
  if (!bytes) return std::nullopt;
  auto icon = decode_ncgr_entry(std::move(*bytes), palette);
  if (!icon) return std::nullopt;
  // Encoding here, not in a writer job, means a failure is known before the icon is counted.
  auto webp = codecs::pixel::encode_rgba_to_lossless_webp(icon->pixels, icon->width, icon->height);
  if (!webp) return std::nullopt;
  return std::move(*webp);
}

}  // namespace

Result<void> bake_black_white_assets(BakeRun& run, RomImage& image, const NitroFsIndex& index) {
  constexpr std::string_view kSlot = "slot3_black_white";
  const std::uint16_t n = run.config.bw_species_count;
  auto entry = required_entry(index, kBattleSpriteArchivePath, kSlot,
                              "missing /a/0/0/4 battle sprite NARC in NitroFS");
  if (!entry) return fail(std::move(entry.error()));
  auto narc = NarcIndex::parse(image, *entry);
  if (!narc) return fail(std::move(narc.error()));

  BattleOamMetadata metadata;
  // The counter is wider than n: a 16-bit one would wrap from 65535 to 0 and never pass an n of
  // 65535.
  for (std::uint32_t s = 1; s <= n; ++s) {
    const auto species = static_cast<std::uint16_t>(s);
    if (auto baked = bake_battle_species(run, BattleSpecies(image, *narc, species), species, metadata); !baked) {
      return baked;
    }
    // For n = 649 this holds at 50, 100 and so on up to 600, and then at 649, which makes 13
    // events.
    if (bake_progress::reports_species(s, n)) {
      if (auto emitted = run.assets.emit(bake_progress::black_white_battle_species(s, n)); !emitted) return emitted;
    }
  }
  // Set once every species is queued; it counts the species handled, not the sheets that the jobs
  // produce.
  run.counts.battleSpritesSpecies = n;

  const auto json = battle_oam_metadata_to_json(metadata);
  if (!json) return fail(RomExtractorError::from_json_error(json.error()));
  // The text now holds everything, so the records are dropped before the cries are read.
  metadata.clear();
  if (auto written = write_asset(run, "sprites/battle/oam-metadata.json", std::vector<std::uint8_t>(json->begin(), json->end()));
      !written) {
    return written;
  }

  // Looked up only now, so a missing sound archive fails the slot after its sprites and metadata
  // were queued.
  auto sdat = required_entry(index, kBlackWhiteSoundArchivePath, kSlot,
                             "missing /wb_sound_data.sdat sound archive in NitroFS");
  if (!sdat) return fail(std::move(sdat.error()));
  if (auto emitted = run.assets.emit(bake_progress::black_white_cries_started(n)); !emitted) return emitted;
  // Each cry decodes on a worker; one whose wave does not decode is left out.
  // The count is taken once every cry before it is written.
  auto decoded = std::make_shared<std::atomic<std::uint64_t>>(0);
  auto walked = walk_sdat_cry_archives(
      image, sdat->offset, sdat->length, n, [&run, decoded](std::uint16_t species, Bytes archive) {
        // The job takes the archive bytes and a share of the counter, and does not refer to the
        // image or to `run`.
        return run.assets.write_made([archive = std::move(archive), species, decoded]() -> Result<PlannedFiles> {
          auto wav = codecs::audio::decode_swar_first_wave_to_wav(archive);
          PlannedFiles files;
          // Returning before the increment keeps a cry that does not decode out of both the files
          // and the count.
          if (!wav) return files;
          decoded->fetch_add(1);
          files.push_back({"audio/cries/" + std::to_string(species) + ".wav", std::move(*wav)});
          return files;
        });
      });
  if (!walked) return walked;
  // The count may not be set yet when this function returns; `run` is held by reference and must
  // live until the writer has run this step.
  return run.assets.after_written([&run, decoded] { run.counts.criesWavCount = decoded->load(); });
}

Result<void> bake_heartgold_soulsilver_followers(BakeRun& run, RomImage& image, const NitroFsIndex& index) {
  auto entry = required_entry(index, kFollowerArchivePath, "slot4_heartgold_soulsilver",
                              "missing /a/0/8/1 follower BTX0 NARC in NitroFS");
  if (!entry) return fail(std::move(entry.error()));
  auto narc = NarcIndex::parse(image, *entry);
  if (!narc) return fail(std::move(narc.error()));
  const std::size_t members = narc->members.size();
  // Capped at kFollowerSpecies because the loop takes row s - 1 of kFollowerTable for species s.
  const std::uint64_t n = std::min<std::uint64_t>(run.config.hgss_species_count, kFollowerSpecies);

  std::uint64_t written = 0;
  for (std::uint64_t s = 1; s <= n; ++s) {
    const FollowerTableRow& row = kFollowerTable[s - 1];
    // The table may name a member past the end of a smaller archive; such a species is neither
    // counted nor reported.
    if (row.follower_member >= members) continue;
    auto bytes = narc->read_member(image, row.follower_member);
    if (!bytes) return fail(std::move(bytes.error()));
    const std::string stem = "sprites/follower/" + std::to_string(s) + "_";
    if (auto saved = bake_follower_sheets(run, std::move(*bytes), stem, false); !saved) return saved;
    // Female sheets need both the flag and a member inside the archive; lacking either, the
    // species is still baked and counted.
    if (row.has_female != 0 && row.female_member < members) {
      // A female member that cannot be read or decoded only leaves its sheets out.
      if (auto female = narc->read_member(image, row.female_member)) {
        if (auto saved = bake_follower_sheets(run, std::move(*female), stem + "female_", true); !saved) return saved;
      }
    }
    if (bake_progress::reports_species(s, n)) {
      if (auto emitted = run.assets.emit(bake_progress::heartgold_soulsilver_follower_species(s, n)); !emitted) {
        return emitted;
      }
    }
    // Counts species, not sheets: a female variant adds nothing.
    ++written;
  }
  run.counts.followerSpritesSpecies = written;
  return {};
}

Result<void> bake_platinum_reserve_icons(BakeRun& run, RomImage& image, const NitroFsIndex& index) {
  // Set first, because each early return below is a success that leaves the bake without icons.
  run.counts.sinnohReserveIcons = 0;
  const auto narc = platinum_icon_archive(image, index);
  if (!narc) return {};
  auto palette_bytes = narc->read_member(image, kIconPaletteMember);
  if (!palette_bytes) return {};
  const auto palette = parse_nclr_entry(std::move(*palette_bytes));
  if (!palette) return {};

  for (const std::size_t member : kReserveIconMembers) {
    if (member >= narc->members.size()) continue;
    auto webp = encode_reserve_icon(image, *narc, member, *palette);
    // One bad icon is skipped without stopping the others, so the final count lies between 0 and
    // 3.
    if (!webp) continue;
    const std::string relative = "icons/sinnoh_reserve/icon_" + std::to_string(member) + ".webp";
    if (auto saved = write_asset(run, relative, std::move(*webp)); !saved) return saved;
    ++run.counts.sinnohReserveIcons;
  }
  return {};
}

}  // namespace tessarel::pipeline
