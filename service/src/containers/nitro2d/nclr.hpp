#pragma once

#include "codecs/bytes.hpp"
#include "codecs/pixel/pixel.hpp"
#include "error/rom_extractor_error.hpp"

namespace tessarel::containers::nitro2d {

// Reads the BGR555 colours of an NCLR palette file (LZ-compressed or plain). A
// palette slice that runs past the data is cut at its end; an empty one fails.
Result<codecs::pixel::Palette> parse_nclr_palette(codecs::ByteSpan bytes, bool transparent_index0);

}  // namespace tessarel::containers::nitro2d
