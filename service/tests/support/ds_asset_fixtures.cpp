/*
 * Generates the pictures, palettes and archive members that the DS fixtures are packed from.
 * Everything derives from a numeric seed, so a test can call the same picture or palette function
 * again to get the expected result for a member. Pictures start as one index per pixel, are cut
 * into tiles and packed to 4 bits, then wrapped by the Nitro format builders. Member lists keep
 * empty entries in place, because a member's position is its number.
 */
#include "support/ds_asset_fixtures.hpp"

#include <algorithm>

#include "pipeline/follower_table.hpp"
#include "support/narc_builder.hpp"

namespace tessarel::testing_support {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kBattleSide = 96;

// Indices of a blob on index 0: a disc whose radius and stripes vary with the seed.
IndexedImage blob(std::uint32_t width, std::uint32_t height, std::uint32_t seed) {
  IndexedImage image{.width = width, .height = height, .indices = {}};
  const int cx = static_cast<int>(width / 2);
  const int cy = static_cast<int>(height / 2);
  // The radius runs from a quarter to half of the shorter side. For a 96-pixel square and seed 30
  // it is 24 + 30 % 25 = 29.
  const int radius = static_cast<int>(std::min(width, height) / 4 + seed % (std::min(width, height) / 4 + 1));
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const int dx = static_cast<int>(x) - cx;
      const int dy = static_cast<int>(y) - cy;
      const bool inside = dx * dx + dy * dy <= radius * radius;
      // Inside the disc the index is 1 to 15, so 0 appears only as background. At x 48, y 48 with
      // seed 30 it is (16 + 9 + 30) % 15 + 1 = 11.
      image.indices.push_back(inside ? static_cast<std::uint8_t>((x / 3 + y / 5 + seed) % 15 + 1) : 0);
    }
  }
  return image;
}

NcerCellSpec cell(std::vector<OamPartSpec> parts) {
  NcerCellSpec spec;
  for (const auto& part : parts) spec.parts.push_back(encode_oam_part(part));
  return spec;
}

}  // namespace

std::vector<std::uint16_t> test_colours(std::uint32_t seed) {
  std::vector<std::uint16_t> colours;
  // The mask keeps the 15 colour bits of BGR555. Seed 1 and k 2 give 0x01F3 + 0x1046 = 0x1239.
  for (std::uint32_t k = 0; k < 16; ++k) colours.push_back(static_cast<std::uint16_t>((seed * 0x1F3 + k * 0x0823) & 0x7FFF));
  return colours;
}

codecs::pixel::Palette decoded_test_palette(std::uint32_t seed) {
  codecs::pixel::Palette palette;
  for (const std::uint16_t colour : test_colours(seed)) palette.push_back(codecs::pixel::bgr555_to_rgba(colour));
  // Index 0 is the background, so its generated colour is dropped here although test_colours()
  // still supplies one.
  palette[0] = codecs::pixel::Rgba{};
  return palette;
}

IndexedImage battle_picture(std::uint32_t seed) { return blob(kBattleSide, kBattleSide, seed); }

Bytes battle_ncgr(const IndexedImage& picture) {
  struct Block {
    std::uint32_t x, y, wide, high;
  };
  // Positions are in pixels, sizes in tiles. The blocks hold 64 + 32 + 32 + 16 = 144 tiles,
  // exactly the 12 by 12 tiles of a 96x96 picture, and are stored one after the other in this
  // order.
  constexpr std::array<Block, 4> kBlocks = {{{0, 0, 8, 8}, {64, 0, 4, 8}, {0, 64, 8, 4}, {64, 64, 4, 4}}};
  Bytes pixels;
  for (const Block& b : kBlocks) {
    for (std::uint32_t ty = 0; ty < b.high; ++ty) {
      for (std::uint32_t tx = 0; tx < b.wide; ++tx) {
        std::vector<std::uint8_t> tile;
        for (std::uint32_t r = 0; r < 8; ++r) {
          for (std::uint32_t c = 0; c < 8; ++c) {
            // In the second block, tile column 1, tile row 2, pixel row 3, pixel column 4 is
            // picture row 19, column 76, which is index 19 * 96 + 76 = 1900. A picture smaller
            // than 96x96 would be read out of bounds.
            tile.push_back(picture.indices[(b.y + ty * 8 + r) * picture.width + b.x + tx * 8 + c]);
          }
        }
        const Bytes packed = pack_4bit(tile);
        pixels.insert(pixels.end(), packed.begin(), packed.end());
      }
    }
  }
  return build_ncgr({.pixels = std::move(pixels)});
}

// Each species owns eight consecutive seeds, of which six are used, so neighbours don't overlap:
// species 25 takes 200 to 205 and species 26 starts at 208.
std::uint32_t front_seed(std::uint16_t species) { return species * 8u; }
std::uint32_t back_seed(std::uint16_t species) { return species * 8u + 1; }
std::uint32_t front_female_seed(std::uint16_t species) { return species * 8u + 2; }
std::uint32_t back_female_seed(std::uint16_t species) { return species * 8u + 3; }
std::uint32_t normal_palette_seed(std::uint16_t species) { return species * 8u + 4; }
std::uint32_t shiny_palette_seed(std::uint16_t species) { return species * 8u + 5; }

NcerSpec front_cells_spec() {
  // Between them the three parts cover shapes 0, 1 and 2, a negative position, both flips and
  // non-zero tile offsets.
  NcerSpec spec;
  spec.cells.push_back(cell({{.x = -8, .y = -16, .shape = 0, .size = 2, .tile_offset = 0},
                             {.x = 16, .y = 8, .shape = 1, .size = 1, .tile_offset = 16, .h_flip = true}}));
  spec.cells.push_back(cell({{.x = 0, .y = 0, .shape = 2, .size = 0, .tile_offset = 32, .v_flip = true}}));
  return spec;
}

NcerSpec back_cells_spec() {
  NcerSpec spec;
  spec.cells.push_back(cell({{.x = -32, .y = -32, .shape = 0, .size = 3, .tile_offset = 4}}));
  return spec;
}

std::array<Bytes, kBattleMembers> battle_species_members(std::uint16_t species, BattleSheets sheets) {
  // Members that are not assigned below stay empty but keep their place. Cells, sequences and
  // palettes are filled even for a species without sheets, so six, eight or ten of the twenty have
  // content.
  std::array<Bytes, kBattleMembers> members{};
  if (sheets != BattleSheets::None) {
    members[kFrontMember] = battle_ncgr(battle_picture(front_seed(species)));
    members[kBackMember] = battle_ncgr(battle_picture(back_seed(species)));
  }
  if (sheets == BattleSheets::WithFemale) {
    members[kFrontFemaleMember] = battle_ncgr(battle_picture(front_female_seed(species)));
    members[kBackFemaleMember] = battle_ncgr(battle_picture(back_female_seed(species)));
  }
  members[kFrontCellsMember] = build_ncer(front_cells_spec());
  members[kFrontSequencesMember] = build_nanr({.frame_counts = kFrontFrameCounts});
  members[kBackCellsMember] = build_ncer(back_cells_spec());
  members[kBackSequencesMember] = build_nanr({.frame_counts = kBackFrameCounts});
  members[kNormalPaletteMember] = build_nclr({.colours = test_colours(normal_palette_seed(species))});
  members[kShinyPaletteMember] = build_nclr({.colours = test_colours(shiny_palette_seed(species))});
  return members;
}

Bytes follower_btx0(std::uint32_t seed, std::uint8_t frames, std::uint8_t size_code) {
  const std::uint32_t side = 8u << size_code;
  Btx0Spec spec;
  for (std::uint8_t f = 0; f < frames; ++f) {
    // The same code serves for width and height, which keeps the texture square: code 0 gives 8
    // pixels, code 2 gives 32. Adding f to the seed makes consecutive frames differ.
    spec.textures.push_back({.width_code = size_code,
                             .height_code = size_code,
                             .pixels = pack_4bit(blob(side, side, seed + f).indices)});
  }
  spec.palettes.push_back({.colours = test_colours(seed)});
  spec.palettes.push_back({.colours = test_colours(seed + 500)});
  return build_btx0(spec);
}

std::vector<Bytes> follower_archive_members(std::size_t member_count, std::uint8_t frames, std::uint8_t size_code) {
  std::vector<Bytes> members(member_count);
  auto place = [&](std::size_t member) {
    // Table members past the requested count are skipped, so a short archive holds just those that
    // fit. The seed is the member number, so rows that share a member write identical bytes.
    if (member < member_count) members[member] = follower_btx0(static_cast<std::uint32_t>(member), frames, size_code);
  };
  for (const auto& row : pipeline::kFollowerTable) {
    place(row.follower_member);
    // The female member number is used only when the row says there is one.
    if (row.has_female != 0) place(row.female_member);
  }
  return members;
}

IndexedImage icon_picture(std::uint32_t seed) { return blob(32, 64, seed); }

Bytes icon_ncgr(const IndexedImage& picture) {
  // Sizes in the header are counted in 8-pixel tiles: a 32x64 icon is 8 high and 4 wide.
  return build_ncgr({.tiles_high = static_cast<std::uint16_t>(picture.height / 8),
                     .tiles_wide = static_cast<std::uint16_t>(picture.width / 8),
                     .pixels = ncgr_pixels(picture, /*eight_bit=*/false, /*tiled=*/true)});
}

std::vector<Bytes> icon_archive_members(std::size_t count) {
  std::vector<Bytes> members;
  // The palette is added unconditionally, so a count of 0 still gives one member; a count of 12
  // gives the palette and icons 1 to 11.
  members.push_back(build_nclr({.colours = test_colours(kIconPaletteSeed)}));
  for (std::uint32_t e = 1; e < count; ++e) members.push_back(icon_ncgr(icon_picture(e)));
  return members;
}

Bytes pack_narc(const std::vector<Bytes>& members) {
  NarcBuilder builder;
  // Empty members are added too; leaving them out would shift the number of every later one.
  for (const auto& member : members) builder.add_member(member);
  return builder.build();
}

}  // namespace tessarel::testing_support
