// Feeds arbitrary bytes to both NCGR decoders; every decoded image must hold
// exactly width x height RGBA pixels, and a battle image is 96x96.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "codecs/pixel/pixel.hpp"
#include "containers/nitro2d/ncgr.hpp"

namespace {

void check(const tessarel::Result<tessarel::codecs::pixel::RgbaImage>& image) {
  if (image && image->pixels.size() != std::size_t{image->width} * image->height * 4) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessarel::containers::nitro2d;
  // A short palette, so that indices past its end are exercised too.
  const tessarel::codecs::pixel::Palette palette(size % 20, tessarel::codecs::pixel::Rgba{1, 2, 3, 255});
  const tessarel::codecs::ByteSpan bytes(data, size);
  check(decode_ncgr_with_palette(bytes, palette));
  check(decode_bw_battle_ncgr_with_palette(bytes, palette));
  return 0;
}
