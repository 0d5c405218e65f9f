// Throughput of LZ11 decompression and 4bpp tile decoding on synthetic data.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "codecs/lz/lz.hpp"
#include "codecs/pixel/pixel.hpp"
#include "support/lz_compressor.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Graphics-like data: runs, repeated tile rows and some noise.
Bytes graphics_like(std::size_t size) {
  std::mt19937 rng(1234);
  Bytes out;
  out.reserve(size);
  while (out.size() < size) {
    // Two of the four draws reach default, so on average half the pieces are 16 random bytes that
    // compress badly. The fixed seed yields the same draws on each run.
    switch (rng() % 4) {
      case 0:
        out.insert(out.end(), 8 + rng() % 120, static_cast<std::uint8_t>(rng()));
        break;
      case 1: {
        // The + 1 keeps the modulo from dividing by zero while out is empty. Then back is 1, which
        // exceeds the size of 0, so the loop guard copies nothing and another piece is drawn.
        const std::size_t back = 1 + rng() % std::min<std::size_t>(out.size() + 1, 4096);
        const std::size_t length = 3 + rng() % 60;
        // The source index is taken from the growing end, so a copy may overlap itself: with back
        // 2 and length 6 the last two bytes are repeated three times.
        for (std::size_t i = 0; i < length && back <= out.size(); ++i) out.push_back(out[out.size() - back]);
        break;
      }
      default:
        for (int i = 0; i < 16; ++i) out.push_back(static_cast<std::uint8_t>(rng()));
    }
  }
  // The last piece can overshoot by up to 126 bytes (a 127-byte run begun one byte short), so the
  // surplus is cut off.
  out.resize(size);
  return out;
}

// Expands `compress(graphics_like(range(0)))` with `decompress` once per iteration.
template <class Compress, class Decompress>
void run_decompress(benchmark::State& state, Compress compress, Decompress decompress) {
  const Bytes plain = graphics_like(static_cast<std::size_t>(state.range(0)));
  const Bytes packed = compress(plain);
  for (auto _ : state) {
    auto out = decompress(packed);
    benchmark::DoNotOptimize(out);
  }
  // Counts the expanded size, not the packed input, so rates stay comparable across data of
  // different ratios.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
  state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(plain.size());
}

void BM_DecompressLz11(benchmark::State& state) {
  run_decompress(
      state, [](const Bytes& b) { return tessarel::testing_support::compress_lz11(b); },
      [](const Bytes& b) { return tessarel::codecs::lz::decompress_lz11(b); });
}
// 16 << 20 is one more than a 24-bit size can hold, so that stream has to carry its length in the
// 32-bit field at byte 4.
BENCHMARK(BM_DecompressLz11)->Arg(1 << 20)->Arg(4 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_DecompressLz10(benchmark::State& state) {
  run_decompress(
      state, [](const Bytes& b) { return tessarel::testing_support::compress_lz10(b); },
      [](const Bytes& b) { return tessarel::codecs::lz::decompress_lz10(b); });
}
BENCHMARK(BM_DecompressLz10)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// A 256-pixel-wide sheet of tiles_high tile rows.
void BM_DecodeTiled4bpp(benchmark::State& state) {
  const std::size_t tiles_wide = 32;
  const auto tiles_high = static_cast<std::size_t>(state.range(0));
  std::mt19937 rng(99);
  // A 4bpp tile is 8x8 pixels at half a byte each, hence 32 bytes; 64 tile rows give 65,536 bytes.
  Bytes data(tiles_wide * tiles_high * 32);
  for (auto& b : data) b = static_cast<std::uint8_t>(rng());
  const auto palette = tessarel::codecs::pixel::parse_bgr555_palette(Bytes(32, 0x5A), true);
  for (auto _ : state) {
    auto canvas = tessarel::codecs::pixel::decode_tiled_4bpp_to_rgba(data, tiles_wide, tiles_high, palette);
    benchmark::DoNotOptimize(canvas);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tiles_wide * tiles_high * 64));
  state.SetLabel("pixels");
}
BENCHMARK(BM_DecodeTiled4bpp)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
