/*
 * Extracts the FireRed and Emerald assets from images read whole into memory. `load_gba_slot`
 * verifies an image and finds its tile-set headers; the two bake steps then render or extract from
 * those bytes and pass the results on. Each step stores its slot record only after all its files
 * were accepted, and ends with an event queued behind them. A step that fails therefore leaves no
 * record for its slot.
 */
#include "pipeline/bake_gba_slots.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "containers/gba/item_icons.hpp"
#include "containers/gba/metatile_sheets.hpp"
#include "containers/gba/overworld_sprites.hpp"
#include "containers/gba/tileset_discovery.hpp"
#include "pipeline/verify_rom.hpp"

namespace tessarel::pipeline {
namespace {

namespace gba = containers::gba;

// A verified GBA image held whole in memory (the file is already closed) with
// its tile-set headers.
struct LoadedGbaSlot {
  std::vector<std::uint8_t> bytes;
  VerifiedSlotRecord record;
  std::vector<gba::GbaTilesetHeader> headers;
};

Result<LoadedGbaSlot> load_gba_slot(const BakeRun& run, RomSlotId slot, gba::GbaGame game,
                                    std::uint64_t min_tileset_headers) {
  // The inner scope ends the life of the opened slot before the header scan, so only the bytes and
  // the record are carried on.
  LoadedGbaSlot loaded;
  {
    auto opened = open_verified_slot(run, slot);
    if (!opened) return fail(std::move(opened.error()));
    // A read error is kept here and not returned yet, since the digest must be settled first.
    auto bytes = read_gba_rom_fully(opened->image);
    // The digest belongs to verification, so its failure comes before a later read's.
    if (auto settled = opened->settle_digest(); !settled) return fail(std::move(settled.error()));
    if (!bytes) return fail(std::move(bytes.error()));
    loaded.bytes = std::move(*bytes);
    loaded.record = std::move(opened->record);
  }
  auto scan = gba::discover_gba_tileset_headers(loaded.bytes, game, min_tileset_headers,
                                                run.config.strict_anchor_check);
  if (!scan) return fail(std::move(scan.error()));
  loaded.headers = std::move(scan->headers);
  return loaded;
}

// Metatile sheets are 16 cells of 16 pixels wide.
constexpr std::uint32_t kMetatileSheetWidth = 256;

// Queues two files for one stem: "maps/hoenn/general" becomes "maps/hoenn/general_bottom.webp" and
// then "maps/hoenn/general_top.webp". Either call can block while the writer is full, and either
// may report the failure of an earlier job.
Result<void> write_sheets(const BakeRun& run, gba::DualLayerMetatileCanvases sheets, const std::string& stem) {
  using codecs::pixel::RgbaImage;
  const std::uint32_t height = sheets.height;
  if (auto w = run.assets.write_webp(stem + "_bottom.webp", RgbaImage{kMetatileSheetWidth, height, std::move(sheets.bottom)});
      !w) {
    return w;
  }
  return run.assets.write_webp(stem + "_top.webp", RgbaImage{kMetatileSheetWidth, height, std::move(sheets.top)});
}

// Writes every file of `files` as `directory` + name + ".webp"; returns how many.
Result<std::uint64_t> write_named_webp_files(const BakeRun& run, std::string_view directory,
                                             gba::NamedWebpFiles files) {
  std::uint64_t written = 0;
  for (auto& [name, bytes] : files) {
    auto w = write_asset(run, std::string(directory) + name + ".webp", std::move(bytes));
    if (!w) return fail(std::move(w.error()));
    ++written;
  }
  return written;
}

// Returns the number of map rows, not of files; each row yields two sheets.
Result<std::uint64_t> bake_kanto_map_rows(const BakeRun& run, codecs::ByteSpan image,
                                          const std::vector<gba::GbaTilesetHeader>& headers) {
  std::uint64_t rows = 0;
  for (const KantoMapRow& row : kKantoMapRows) {
    // A shorter header list is not an error, its rows are just left out. With 20 headers the rows
    // using 34, 20, 21, 26 and 42 are skipped and the result is 5; all ten rows need at least 43
    // headers.
    if (row.primary >= headers.size() || row.secondary >= headers.size()) continue;
    auto sheets = gba::render_gba_dual_layer_metatile_canvases(
        image, gba::GbaGame::FireRed, headers[row.primary], headers[row.secondary], std::nullopt);
    if (!sheets) return fail(std::move(sheets.error()));
    auto w = write_sheets(run, std::move(*sheets), "maps/kanto/" + std::string(row.name));
    if (!w) return fail(std::move(w.error()));
    ++rows;
  }
  return rows;
}

}  // namespace

Result<void> bake_firered_slot(BakeRun& run) {
  auto slot = load_gba_slot(run, RomSlotId::slot1_firered, gba::GbaGame::FireRed,
                            run.config.firered_min_tileset_headers);
  if (!slot) return fail(std::move(slot.error()));
  // A view into `slot->bytes`, so `slot` has to stay alive and its bytes unmoved until the last
  // extraction below.
  const codecs::ByteSpan image = slot->bytes;

  auto rows = bake_kanto_map_rows(run, image, slot->headers);
  if (!rows) return fail(std::move(rows.error()));
  run.counts.kantoTilesets = *rows;

  auto sprites = write_named_webp_files(run, "sprites/overworld/kanto/",
                                        gba::extract_firered_overworld_npcs(image));
  if (!sprites) return fail(std::move(sprites.error()));
  run.counts.kantoOverworldSprites = *sprites;

  auto icons =
      write_named_webp_files(run, "icons/items/", gba::extract_firered_phase1_item_icons(image));
  if (!icons) return fail(std::move(icons.error()));
  run.counts.kantoItemIcons = *icons;

  // Moves only the record out, leaving the bytes behind `image` in place.
  run.slots[RomSlotId::slot1_firered] = std::move(slot->record);
  return run.assets.emit(bake_progress::firered_finished());
}

Result<void> bake_emerald_slot(BakeRun& run) {
  // Goes through the writer, so it appears after FireRed's files and closing event even when those
  // are still being written. The load below does not wait for that.
  if (auto emitted = run.assets.emit(bake_progress::emerald_started()); !emitted) return emitted;
  auto slot = load_gba_slot(run, RomSlotId::slot2_emerald, gba::GbaGame::Emerald,
                            run.config.emerald_min_tileset_headers);
  if (!slot) return fail(std::move(slot.error()));

  // The scan answers at least two headers.
  const std::optional<std::uint64_t> override =
      run.config.strict_anchor_check ? std::nullopt : std::optional<std::uint64_t>(16);
  auto sheets = gba::render_gba_dual_layer_metatile_canvases(
      slot->bytes, gba::GbaGame::Emerald, slot->headers[0], slot->headers[1], override);
  if (!sheets) return fail(std::move(sheets.error()));
  if (auto w = write_sheets(run, std::move(*sheets), "maps/hoenn/general"); !w) return w;
  run.counts.hoennTilesets = 1;

  run.slots[RomSlotId::slot2_emerald] = std::move(slot->record);
  return run.assets.emit(bake_progress::emerald_finished());
}

}  // namespace tessarel::pipeline
