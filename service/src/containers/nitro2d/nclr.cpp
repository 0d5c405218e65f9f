/*
 * Finds the colour bytes of an unpacked NCLR file from the offset and size in its header and
 * passes that slice to the BGR555 parser.
 */
#include "containers/nitro2d/nclr.hpp"

#include <algorithm>

#include "containers/nitro2d/nitro_file.hpp"

namespace tessarel::containers::nitro2d {
namespace {

// 40 bytes cover the last field read, the 32-bit offset at 0x24.
constexpr NitroFormat kNclr{"NCLR", "RLCN", "TTLP", 40};

}  // namespace

Result<codecs::pixel::Palette> parse_nclr_palette(codecs::ByteSpan bytes, bool transparent_index0) {
  auto opened = open_nitro_file(bytes, kNclr);
  if (!opened) return fail(std::move(opened.error()));
  const codecs::ByteSpan data(*opened);

  const std::uint64_t start = kBlockDataStart + std::uint64_t{codecs::le32(data, 0x24)};
  // With a start of 0x28, a size of 0x200 and 0x128 bytes of data, end is 0x128, leaving 128
  // colours.
  const std::uint64_t end = std::min<std::uint64_t>(start + codecs::le32(data, 0x20), data.size());
  if (end <= start) {
    return fail(RomExtractorError::corrupt_container("NCLR", "invalid TTLP palette slice"));
  }
  return codecs::pixel::parse_bgr555_palette(data.subspan(start, end - start), transparent_index0);
}

}  // namespace tessarel::containers::nitro2d
