#pragma once

#include "codecs/bytes.hpp"
#include "containers/gba/named_webp_files.hpp"

namespace tessarel::containers::gba {

// The bag icons of eleven FireRed items ("master_ball", "potion", ...), found by
// a signature scan of the item icon table. Best effort: an item that cannot be
// built is left out, and an image without the table gives no icons.
NamedWebpFiles extract_firered_phase1_item_icons(codecs::ByteSpan image);

}  // namespace tessarel::containers::gba
