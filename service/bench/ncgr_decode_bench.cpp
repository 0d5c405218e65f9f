// NCGR decoding: the battle-sprite layout, the general 4-bit and 8-bit paths, and
// the LZ-compressed form the archives usually hold.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "codecs/pixel/pixel.hpp"
#include "containers/nitro2d/ncgr.hpp"
#include "support/lz_compressor.hpp"
#include "support/nitro2d_builders.hpp"

namespace {

using namespace tessarel::testing_support;
using tessarel::codecs::pixel::bgr555_to_rgba;
using tessarel::codecs::pixel::Palette;
using tessarel::containers::nitro2d::decode_bw_battle_ncgr_with_palette;
using tessarel::containers::nitro2d::decode_ncgr_with_palette;

Palette palette(std::size_t count) {
  Palette p;
  // 0x0421 has a one at the bottom of each 5-bit channel, so the first 32 entries are a grey ramp:
  // entry 3 is 0x0C63, with 3 in each channel. Later entries carry between channels, and from
  // entry 63 on the cast drops the high bits.
  for (std::size_t i = 0; i < count; ++i) p.push_back(bgr555_to_rgba(static_cast<std::uint16_t>(i * 0x0421)));
  return p;
}

std::vector<std::uint8_t> pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  // The product alone would repeat every 256 bytes; the shifted term changes every 32 bytes and
  // breaks that up. Byte 40 is 1480 ^ 1 = 1481, cut to 0xC9.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 37) ^ (i >> 5));
  return bytes;
}

const Bytes& battle_file() {
  // 4608 bytes hold 9216 four-bit pixels, a 96x96 image.
  static const Bytes file = build_ncgr({.pixels = pattern(4608)});
  return file;
}

void run(benchmark::State& state, const Bytes& file, const Palette& pal, bool battle) {
  for (auto _ : state) {
    auto image = battle ? decode_bw_battle_ncgr_with_palette(file, pal) : decode_ncgr_with_palette(file, pal);
    if (!image) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image);
  }
  // Uses the size of the file as passed in, so the LZ10 case reports compressed bytes per second
  // and its rate cannot be set directly against the unpacked one.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void BM_BattleLayout(benchmark::State& state) { run(state, battle_file(), palette(16), true); }
BENCHMARK(BM_BattleLayout);

void BM_BattleLayoutLz10(benchmark::State& state) {
  // Static, so the packing happens once even when the harness calls this function again to settle
  // on an iteration count. Unpacking is part of the timed decode.
  static const Bytes packed = compress_lz10(battle_file());
  run(state, packed, palette(16), true);
}
BENCHMARK(BM_BattleLayoutLz10);

// Decodes the same file as BM_BattleLayout, so the gap between the two comes from the decoder
// alone.
void BM_General4BitTiled96(benchmark::State& state) { run(state, battle_file(), palette(16), false); }
BENCHMARK(BM_General4BitTiled96);

void BM_General8BitTiled256(benchmark::State& state) {
  static const Bytes file = build_ncgr(
      {.tiles_high = 32, .tiles_wide = 32, .colour_depth = kNcgrDepth8Bit, .pixels = pattern(256 * 256)});
  run(state, file, palette(256), false);
}
BENCHMARK(BM_General8BitTiled256);

// Differs from the tiled 8-bit case only in pixel order, which isolates the cost of rearranging
// tiles.
void BM_General8BitLinear256(benchmark::State& state) {
  static const Bytes file = build_ncgr({.tiles_high = 32,
                                        .tiles_wide = 32,
                                        .colour_depth = kNcgrDepth8Bit,
                                        .pixel_order = kNcgrLinear,
                                        .pixels = pattern(256 * 256)});
  run(state, file, palette(256), false);
}
BENCHMARK(BM_General8BitLinear256);

}  // namespace
