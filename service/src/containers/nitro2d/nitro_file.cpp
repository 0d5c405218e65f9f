/*
 * Provides the shared entry step of the Nitro parsers: unpack the bytes, then accept them only if
 * they are long enough and carry both expected magics.
 */
#include "containers/nitro2d/nitro_file.hpp"

#include <algorithm>
#include <string>

#include "codecs/lz/lz.hpp"

namespace tessarel::containers::nitro2d {
namespace {

bool has_magic(codecs::ByteSpan data, std::size_t at, std::string_view magic) {
  return fits(at, magic.size(), data.size()) && std::equal(magic.begin(), magic.end(), data.begin() + at);
}

}  // namespace

// An unpacking error is returned unchanged. The minimum size applies to the unpacked data, so
// callers can read fixed header fields without further checks.
Result<std::vector<std::uint8_t>> open_nitro_file(codecs::ByteSpan bytes, const NitroFormat& format) {
  auto data = codecs::lz::unpack_nitro_if_compressed(bytes);
  if (!data) return data;
  if (data->size() < format.min_size || !has_magic(*data, 0, format.file_magic) ||
      !has_magic(*data, 0x10, format.block_magic)) {
    return fail(RomExtractorError::corrupt_container(
        std::string(format.container),
        "missing " + std::string(format.file_magic) + "/" + std::string(format.block_magic) + " magic"));
  }
  return data;
}

}  // namespace tessarel::containers::nitro2d
