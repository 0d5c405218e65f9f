#pragma once

#include "codecs/bytes.hpp"
#include "containers/gba/named_webp_files.hpp"

namespace tessarel::containers::gba {

// The overworld sheets of eleven FireRed characters ("player_red", "boy", ...),
// each holding the character's frames side by side, found by signature scans of
// the palette and graphics tables. Best effort: a character that cannot be
// built is left out, and an image without the graphics table gives no sheets.
NamedWebpFiles extract_firered_overworld_npcs(codecs::ByteSpan image);

}  // namespace tessarel::containers::gba
