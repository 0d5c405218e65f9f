/*
 * Checks how overworld character sheets and item icons are extracted from a FireRed image. A test
 * fills a table spec, has the matching builder place it in a synthetic image, runs an extractor on
 * the bytes and looks up the resulting WebP files by name. The expected pixels are computed here
 * from the same raw tile and palette bytes, so the extractor's drawing is compared with a second,
 * simpler one. The parameterised cases alter the default tables and state whether one file
 * changes, one file goes missing or the whole table is no longer found.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "containers/gba/item_icons.hpp"
#include "containers/gba/overworld_sprites.hpp"
#include "support/firered_sprite_tables.hpp"
#include "support/webp_decode.hpp"

namespace {

using tessarel::containers::gba::extract_firered_overworld_npcs;
using tessarel::containers::gba::extract_firered_phase1_item_icons;
using tessarel::containers::gba::NamedWebpFiles;
using namespace tessarel::testing_support;
using Bytes = std::vector<std::uint8_t>;

// Keeps the iteration order of the container, so comparing the result with a literal list checks
// the order as well as the names.
std::vector<std::string> names_of(const NamedWebpFiles& files) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  return names;
}

// Repeats the top three bits of a 5-bit channel in the low bits, so the range ends stay exact: 0
// gives 0, 16 gives 132 and 31 gives 255.
std::uint8_t widen(unsigned c) { return static_cast<std::uint8_t>((c << 3) | (c >> 2)); }

// Colour `index` of BGR555 `palette` bytes with colour 0 transparent; an index
// past the end is transparent black.
Bytes colour_of(const Bytes& palette, std::size_t index) {
  // Both bytes of a colour must be present. In an 8-byte palette index 3 ends at byte 7 and is
  // read, while index 4 would need byte 9 and gives transparent black.
  if (index == 0 || 2 * index + 1 >= palette.size()) return Bytes(4, 0);
  const unsigned v = palette[2 * index] | (palette[2 * index + 1] << 8);
  // Red sits in the low five bits and blue in bits 10 to 14; bit 15 is ignored. The value 0x03E0
  // has only green set and becomes {0, 255, 0, 255}.
  return {widen(v & 31), widen((v >> 5) & 31), widen((v >> 10) & 31), 255};
}

// The colour index of pixel (x, y) of 4bpp tiles laid out row by row.
std::size_t tiled_index(const Bytes& tiles, std::size_t tiles_wide, std::size_t x, std::size_t y) {
  // A tile is 8 by 8 pixels in 32 bytes, four bytes to a row. With tiles_wide 2, pixel (9, 17)
  // lies in tile 2 * 2 + 1 = 5, at byte 5 * 32 + 1 * 4 + 0 = 164.
  const std::size_t tile = (y / 8) * tiles_wide + x / 8;
  const std::uint8_t pair = tiles[tile * 32 + (y % 8) * 4 + (x % 8) / 2];
  // The left pixel of each pair is in the low half of the byte, so an odd x takes the high half.
  return x % 2 == 1 ? pair >> 4 : pair & 15;
}

// The fatal ASSERT macros need a void function, so this one records a non-fatal failure and
// returns a default image; the calling test carries on.
DecodedWebp decoded(const NamedWebpFiles& files, const std::string& name) {
  const auto found = files.find(name);
  if (found == files.end()) {
    ADD_FAILURE() << "no file " << name;
    return {};
  }
  auto image = decode_webp(found->second);
  EXPECT_TRUE(image && image->lossless) << name;
  return image.value_or(DecodedWebp{});
}

// ---- Overworld sheets --------------------------------------------------------

struct Character {
  // Position of the character's record in the graphics table, and also the key of its raw frames
  // in OverworldTables.
  std::uint16_t index;
  const char* name;
};
// The highest index, 72, means the graphics table needs at least 73 records for all of these to be
// found.
const std::vector<Character> kCharacters = {
    {0, "player_red"}, {7, "player_green"}, {18, "youngster"}, {19, "boy"},
    {20, "bug_catcher"}, {22, "lass"}, {58, "nurse_joy"}, {59, "mart_clerk"},
    {65, "prof_oak"}, {66, "rival_blue"}, {72, "gym_leader_brock"}};

// When tables is given it receives what the builder placed, so a test can compute expected pixels
// from the raw frames and palettes.
Bytes image_with_overworld_tables(const OverworldTablesSpec& spec, OverworldTables* tables = nullptr) {
  GbaImageBuilder builder(0x2000);
  auto placed = add_firered_overworld_tables(builder, spec);
  if (tables != nullptr) *tables = std::move(placed);
  return std::move(builder).build();
}

TEST(OverworldSprites, BuildsElevenSheetsOfNineFramesInNameOrder) {
  OverworldTables tables;
  const Bytes image = image_with_overworld_tables({}, &tables);
  const NamedWebpFiles sheets = extract_firered_overworld_npcs(image);
  EXPECT_EQ(names_of(sheets),
            (std::vector<std::string>{"boy", "bug_catcher", "gym_leader_brock", "lass",
                                      "mart_clerk", "nurse_joy", "player_green", "player_red",
                                      "prof_oak", "rival_blue", "youngster"}));
  for (const Character& c : kCharacters) {
    const DecodedWebp sheet = decoded(sheets, c.name);
    ASSERT_EQ(sheet.width, 144u) << c.name;
    ASSERT_EQ(sheet.height, 32u) << c.name;
    // A record names its palette by tag, not by position, so the expected colours are looked up by
    // the tag in the default record.
    const Bytes& palette = tables.palettes.at(default_overworld_graphics(c.index).palette_tag);
    const auto& frames = tables.frames.at(c.index);
    for (std::uint32_t y = 0; y < 32; ++y) {
      for (std::uint32_t x = 0; x < 144; ++x) {
        // Frames stand side by side, 16 pixels wide each, so nine of them make 144. Column 35 is
        // column 3 of frame 2.
        const Bytes expected = colour_of(palette, tiled_index(frames[x / 16], 2, x % 16, y));
        // A fatal check stops at the first wrong pixel; otherwise one bad sheet could report up to
        // 144 * 32 = 4608 failures.
        ASSERT_EQ(sheet.pixel(x, y), expected) << c.name << " at " << x << "," << y;
      }
    }
  }
}

// A change to the default tables and what it does to one character's sheet.
struct OverworldCase {
  const char* name;
  std::function<void(OverworldTablesSpec&)> configure;
  const char* character;
  std::uint32_t expected_width;  // 0: the character is left out
  // Set when the sheet keeps its size but has nothing drawn in it.
  bool all_transparent = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const OverworldCase& c, std::ostream* os) { *os << c.name; }

class OverworldCaseTest : public testing::TestWithParam<OverworldCase> {};

TEST_P(OverworldCaseTest, SheetOfTheCharacter) {
  const OverworldCase& c = GetParam();
  OverworldTablesSpec spec;
  c.configure(spec);
  const NamedWebpFiles sheets = extract_firered_overworld_npcs(image_with_overworld_tables(spec));
  if (c.expected_width == 0) {
    EXPECT_FALSE(sheets.contains(c.character));
    // A bad record costs only its own sheet; the other ten must still be there.
    EXPECT_EQ(sheets.size(), kCharacters.size() - 1);
    return;
  }
  const DecodedWebp sheet = decoded(sheets, c.character);
  EXPECT_EQ(sheet.width, c.expected_width);
  EXPECT_EQ(sheet.height, 32u);
  if (c.all_transparent) {
    // Alpha counts too: each of the four bytes of a pixel must be 0.
    EXPECT_EQ(sheet.rgba, Bytes(sheet.rgba.size(), 0));
  }
}

// Replaces the boy's record (graphics index 19) with a changed default one.
std::function<void(OverworldTablesSpec&)> boy_with(std::function<void(OverworldGraphicsSpec&)> change) {
  // The change is captured by value because the returned function runs after boy_with has ended.
  // Starting from the default record leaves the changed field as the only difference.
  return [change](OverworldTablesSpec& spec) {
    OverworldGraphicsSpec g = default_overworld_graphics(19);
    change(g);
    spec.graphics[19] = g;
  };
}

// The width counts the good frames before the first bad one: with entry 3 bad, frames 0 to 2
// remain and 3 * 16 = 48. A bad entry 0 leaves no frame, so no sheet. A 16 by 32 frame at 4 bits
// per pixel needs 256 bytes; with a stated size of 128 the sheet stays 144 wide but is blank, not
// half drawn. A table of 72 records ends at index 71, just before gym_leader_brock.
INSTANTIATE_TEST_SUITE_P(
    Rules, OverworldCaseTest,
    testing::Values(
        OverworldCase{"FirstFrameOfWrongSize",
                      boy_with([](auto& g) { g.first_wrong_size_entry = 0; }), "boy", 0},
        OverworldCase{"FourthFrameFirstBad",
                      boy_with([](auto& g) { g.first_wrong_size_entry = 3; }), "boy", 48},
        OverworldCase{"FrameSizeTooSmallForItsPixels",
                      boy_with([](auto& g) { g.frame_size = 128; }), "boy", 144, true},
        OverworldCase{"WidthNotAMultipleOf8", boy_with([](auto& g) { g.width = 12; }), "boy", 0},
        OverworldCase{"ZeroHeight", boy_with([](auto& g) { g.height = 0; }), "boy", 0},
        OverworldCase{"GraphicsTableTooShortForTheLastCharacter",
                      [](auto& s) { s.graphics_count = 72; }, "gym_leader_brock", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OverworldSprites, MissingPaletteFallsBackToTheFourColourPalette) {
  const std::vector<Bytes> fallback = {
      {0, 0, 0, 0}, {240, 240, 240, 255}, {200, 80, 60, 255}, {60, 80, 180, 255}};
  // The palette can be missing in two ways: the whole palette table is absent, or it is present
  // but lacks the boy's tag.
  for (const bool palette_table : {false, true}) {
    OverworldTablesSpec spec;
    spec.palette_table = palette_table;
    boy_with([](auto& g) { g.palette_tag = 0x1200; })(spec);  // no palette carries this tag
    OverworldTables tables;
    const NamedWebpFiles sheets =
        extract_firered_overworld_npcs(image_with_overworld_tables(spec, &tables));
    const DecodedWebp sheet = decoded(sheets, "boy");
    ASSERT_EQ(sheet.width, 144u);
    const auto& frames = tables.frames.at(19);
    for (std::uint32_t x = 0; x < 144; ++x) {
      const std::size_t index = tiled_index(frames[x / 16], 2, x % 16, 5);
      // The fallback has four colours, so tile indices 4 to 15 come out as transparent black.
      EXPECT_EQ(sheet.pixel(x, 5), index < 4 ? fallback[index] : Bytes(4, 0)) << x;
    }
    // Without the palette table every character is drawn with the fallback.
    if (!palette_table) {
      // The record of player_red is unchanged here, so only the absent table can explain its
      // fallback colours.
      const DecodedWebp red = decoded(sheets, "player_red");
      for (std::uint32_t x = 0; x < 16; ++x) {
        const std::size_t index = tiled_index(tables.frames.at(0)[0], 2, x, 0);
        EXPECT_EQ(red.pixel(x, 0), index < 4 ? fallback[index] : Bytes(4, 0)) << x;
      }
    }
  }
}

TEST(OverworldSprites, NoGraphicsTableGivesNoSheets) {
  OverworldTablesSpec without;
  without.graphics_table = false;
  const Bytes image = image_with_overworld_tables(without);
  EXPECT_TRUE(extract_firered_overworld_npcs(image).empty());

  // A signature record with the wrong tag hides the table too.
  OverworldTablesSpec spec;
  // Record 7 belongs to player_green but also helps to recognise the table. A wrong tag here
  // therefore removes all sheets, whereas an unknown tag on the boy only changes his colours.
  auto g = default_overworld_graphics(7);
  g.palette_tag = 0x1111;
  spec.graphics[7] = g;
  EXPECT_TRUE(extract_firered_overworld_npcs(image_with_overworld_tables(spec)).empty());
}

// ---- Item icons --------------------------------------------------------------

const std::vector<std::pair<std::size_t, std::string>> kItems = {
    {1, "master_ball"}, {2, "ultra_ball"}, {3, "great_ball"}, {4, "poke_ball"},
    {13, "potion"}, {14, "antidote"}, {18, "paralyze_heal"}, {21, "hyper_potion"},
    {22, "super_potion"}, {24, "revive"}, {86, "repel"}};

Bytes image_with_icon_table(const ItemIconTableSpec& spec, ItemIconTable* table = nullptr) {
  GbaImageBuilder builder(0x2000);
  auto placed = add_firered_item_icon_table(builder, spec);
  if (table != nullptr) *table = std::move(placed);
  return std::move(builder).build();
}

// The parameter tiles is the side of the square icon in tiles: 3 means 24 pixels and 4 means 32.
void expect_icon_matches(const NamedWebpFiles& icons, const ItemIconTableSpec& spec,
                         std::size_t id, const std::string& name, std::size_t tiles) {
  const DecodedWebp icon = decoded(icons, name);
  const std::uint32_t side = static_cast<std::uint32_t>(tiles * 8);
  ASSERT_EQ(icon.width, side) << name;
  ASSERT_EQ(icon.height, side) << name;
  // Items may share a picture, so the picture is reached through picture_of, while palettes are
  // indexed by item directly.
  const Bytes& picture = spec.pictures[spec.picture_of[id]];
  for (std::uint32_t y = 0; y < side; ++y) {
    for (std::uint32_t x = 0; x < side; ++x) {
      ASSERT_EQ(icon.pixel(x, y), colour_of(spec.palettes[id], tiled_index(picture, tiles, x, y)))
          << name << " at " << x << "," << y;
    }
  }
}

TEST(ItemIcons, BuildsElevenIconsInNameOrder) {
  const ItemIconTableSpec spec = default_item_icon_table();
  const NamedWebpFiles icons = extract_firered_phase1_item_icons(image_with_icon_table(spec));
  EXPECT_EQ(names_of(icons),
            (std::vector<std::string>{"antidote", "great_ball", "hyper_potion", "master_ball",
                                      "paralyze_heal", "poke_ball", "potion", "repel", "revive",
                                      "super_potion", "ultra_ball"}));
  for (const auto& [id, name] : kItems) expect_icon_matches(icons, spec, id, name, 4);
}

TEST(ItemIcons, SizeFollowsTheDecompressedPictureLength) {
  struct SizeCase {
    std::size_t bytes;
    std::size_t tiles;  // 0: left out
  };
  // A square of 3 tiles needs 3 * 3 * 32 = 288 bytes and one of 4 needs 512. The largest side that
  // fits is used, so 511 still gives 3, the surplus of 300 or 600 is ignored, and below 288 there
  // is no icon.
  for (const SizeCase c : {SizeCase{300, 3}, SizeCase{288, 3}, SizeCase{600, 4},
                           SizeCase{511, 3}, SizeCase{287, 0}, SizeCase{200, 0}}) {
    ItemIconTableSpec spec = default_item_icon_table();
    // Any bytes added are 0x21, colours 1 and 2, so padding is told apart from the transparent
    // colour 0.
    spec.pictures[1].resize(c.bytes, 0x21);
    const NamedWebpFiles icons = extract_firered_phase1_item_icons(image_with_icon_table(spec));
    if (c.tiles == 0) {
      EXPECT_FALSE(icons.contains("master_ball")) << c.bytes;
      EXPECT_EQ(icons.size(), 10u) << c.bytes;
    } else {
      expect_icon_matches(icons, spec, 1, "master_ball", c.tiles);
    }
  }
}

TEST(ItemIcons, ShortPaletteDrawsTransparentBlackPastItsEnd) {
  ItemIconTableSpec spec = default_item_icon_table();
  spec.palettes[2].resize(8);  // four colours
  const NamedWebpFiles icons = extract_firered_phase1_item_icons(image_with_icon_table(spec));
  expect_icon_matches(icons, spec, 2, "ultra_ball", 4);
}

TEST(ItemIcons, AnItemWhoseDataDoesNotDecompressIsLeftOut) {
  ItemIconTable table;
  Bytes image = image_with_icon_table(default_item_icon_table(), &table);
  image[table.palette_offsets[3]] = 0x11;  // not an LZ10 stream any more
  // An entry takes 8 bytes, and byte 3 is the top byte of its first little-endian word, where a
  // cartridge pointer has 0x08 or 0x09.
  image[table.table_offset + 8 * 24 + 3] = 0x0A;  // revive's picture word is no image pointer
  const NamedWebpFiles icons = extract_firered_phase1_item_icons(image);
  EXPECT_FALSE(icons.contains("great_ball"));
  EXPECT_FALSE(icons.contains("revive"));
  EXPECT_EQ(icons.size(), 9u);
}

struct SignatureCase {
  const char* name;
  std::function<void(ItemIconTableSpec&)> configure;
};

void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.name; }

class IconSignatureTest : public testing::TestWithParam<SignatureCase> {};

// Unlike a single damaged item, a broken signature makes the extractor reject the table as a
// whole, so not one icon is returned.
TEST_P(IconSignatureTest, TableIsNotAccepted) {
  ItemIconTableSpec spec = default_item_icon_table();
  GetParam().configure(spec);
  EXPECT_TRUE(extract_firered_phase1_item_icons(image_with_icon_table(spec)).empty());
}

// The signature rests on which entries share a picture and on the data sizes of some of them.
// These limits are stricter than those for drawing: a 300-byte picture still gives master_ball an
// icon of 3 tiles, but on entry 4 it rules out the table.
INSTANTIATE_TEST_SUITE_P(
    Rules, IconSignatureTest,
    testing::Values(
        SignatureCase{"Entries0And4SharePicture", [](auto& s) { s.picture_of[4] = 0; }},
        SignatureCase{"Entries2And3SharePicture", [](auto& s) { s.picture_of[3] = 2; }},
        SignatureCase{"Entry22OwnPicture", [](auto& s) { s.picture_of[22] = 22; }},
        SignatureCase{"Group15SameAs13",
                      [](auto& s) {
                        // The four entries move together, so they still share one picture and only
                        // their difference from entry 13 is lost.
                        for (std::size_t k = 15; k <= 18; ++k) s.picture_of[k] = 13;
                      }},
        SignatureCase{"Group19SameAs15", [](auto& s) { s.picture_of[19] = s.picture_of[20] = 15; }},
        SignatureCase{"PokeBallPictureOf300Bytes", [](auto& s) { s.pictures[4].resize(300); }},
        SignatureCase{"PotionPictureOf256Bytes", [](auto& s) { s.pictures[13].resize(256); }},
        SignatureCase{"PokeBallPaletteOf20Colours", [](auto& s) { s.palettes[4].resize(40, 1); }},
        SignatureCase{"PokeBallPaletteOf7Colours", [](auto& s) { s.palettes[4].resize(14); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FireRedSprites, ImagesBelow4096BytesGiveNothing) {
  GbaImageBuilder builder(0x2000);
  add_firered_overworld_tables(builder);
  add_firered_item_icon_table(builder);
  Bytes image = std::move(builder).build();
  // Both extractors must first succeed on the full image, so that the empty results below come
  // from the cut.
  ASSERT_FALSE(extract_firered_overworld_npcs(image).empty());
  ASSERT_FALSE(extract_firered_phase1_item_icons(image).empty());
  image.resize(4095);
  EXPECT_TRUE(extract_firered_overworld_npcs(image).empty());
  EXPECT_TRUE(extract_firered_phase1_item_icons(image).empty());
}

}  // namespace
