// Tile-set discovery over full-size (16 MiB) synthetic images: the table sits
// near the end, so nearly every candidate offset is visited first.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "containers/gba/tileset_discovery.hpp"
#include "support/gba_image_builder.hpp"

namespace {

using tessarel::containers::gba::discover_gba_tileset_headers;
using tessarel::containers::gba::GbaGame;
using tessarel::testing_support::GbaImageBuilder;

constexpr std::size_t kImageBytes = 16u << 20;
// Leaves 64 KiB after the table's start, which puts it at 0xFF0000.
constexpr std::size_t kTableOffset = kImageBytes - 0x10000;

enum class Filler { Zero, Random };

// The order of writes matters: the noise covers the whole image, so it has to go in before the
// header, table and anchor or it would overwrite them.
std::vector<std::uint8_t> make_image(GbaGame game, Filler filler) {
  GbaImageBuilder builder(kImageBytes);
  if (filler == Filler::Random) {
    std::mt19937 rng(12345);
    std::vector<std::uint8_t> noise(kImageBytes);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    builder.write(0, noise);
  }
  builder.set_game_header(game);
  const auto table = builder.add_tileset_table(kTableOffset, game, 76);
  // The anchor is built from the first header that add_tileset_table returned, so the table must
  // already exist.
  builder.place_clean_anchor(game, table.headers.front());
  return std::move(builder).build();
}

void BM_DiscoverTilesets(benchmark::State& state, GbaGame game, Filler filler) {
  const std::vector<std::uint8_t> image = make_image(game, filler);
  // Both minimums lie below the 76 headers placed in the table, so the count alone does not rule
  // it out.
  const std::uint64_t min_count = game == GbaGame::FireRed ? 43 : 17;
  for (auto _ : state) {
    auto scan = discover_gba_tileset_headers(image, game, min_count, true);
    if (!scan) state.SkipWithError("table not found");
    benchmark::DoNotOptimize(scan);
  }
  // Charges the full 16 MiB to each scan, although the table starts 64 KiB before the end.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}

BENCHMARK_CAPTURE(BM_DiscoverTilesets, FireRedZeroFilled, GbaGame::FireRed, Filler::Zero)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DiscoverTilesets, FireRedRandomFilled, GbaGame::FireRed, Filler::Random)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DiscoverTilesets, EmeraldZeroFilled, GbaGame::Emerald, Filler::Zero)
    ->Unit(benchmark::kMillisecond);

}  // namespace
