#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tessarel::containers::gba {

// The two GBA games; selects record layouts, expected anchors and slots.
enum class GbaGame : std::uint8_t { FireRed = 0, Emerald = 1 };

// The cartridge image is mapped into the GBA address space from here.
inline constexpr std::uint32_t kGbaImageBase = 0x08000000;

// A word is a valid image pointer when it lies in 0x08000000..0x09FFFFFF and
// points inside an image of `image_length` bytes.
constexpr bool is_valid_image_pointer(std::uint32_t word, std::size_t image_length) {
  return (word >> 25) == 4 && static_cast<std::size_t>(word - kGbaImageBase) < image_length;
}

// Image offset of a valid image pointer.
constexpr std::uint32_t image_offset_of(std::uint32_t pointer) { return pointer - kGbaImageBase; }

// The image offset of `word` when it is a valid image pointer with `bytes`
// bytes from its offset inside the image.
constexpr std::optional<std::size_t> pointed_range(std::uint32_t word, std::size_t bytes,
                                                   std::size_t image_length) {
  if (!is_valid_image_pointer(word, image_length)) return std::nullopt;
  const std::size_t offset = image_offset_of(word);
  if (image_length - offset < bytes) return std::nullopt;
  return offset;
}

}  // namespace tessarel::containers::gba
