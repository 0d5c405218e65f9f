/*
 * Builds NCER files from cell specs, parses them and compares the resulting cells and parts. The
 * first tests feed single parts to pin down how the three attribute words are decoded; the later
 * ones vary the cell table, the part offsets and the file length. Truncation is not an error here:
 * a cell whose entry is incomplete is dropped with what follows, and a part that is incomplete is
 * left out of its cell. Parsing fails on a bad magic, a short file or too many parts in total.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "containers/nitro2d/ncer.hpp"
#include "support/byte_writer.hpp"
#include "support/failure_cases.hpp"
#include "support/nitro2d_builders.hpp"

namespace {

using namespace tessarel::testing_support;
using tessarel::containers::nitro2d::OamCellDescriptor;
using tessarel::containers::nitro2d::OamObjPart;
using tessarel::containers::nitro2d::parse_ncer_cells;

// Fields that a case leaves out of the expected part keep their defaults and are still compared,
// so a stray flip or tile offset fails the case too.
struct PartCase {
  std::string name;
  OamWords words;
  OamObjPart expected;
};

TEST(NcerCells, DecodesTheAttributeWordsOfAPart) {
  // Attribute 0 holds y in its low 8 bits and the shape in its top 2; attribute 1 holds x in its
  // low 9 bits, the flips in bits 12 and 13 and the size in its top 2. Both coordinates are
  // signed: x 0x1F0 is 496 - 512 = -16, and y 0xF8 is 248 - 256 = -8. Shape and size only give
  // dimensions together: size 3 is 64x64 square, 64x32 wide and 32x64 tall.
  const std::vector<PartCase> cases = {
      {"x 0x1F0 and y 0xF8 are negative", {0x00F8, 0x01F0, 0}, {.x = -16, .y = -8, .width = 8, .height = 8}},
      {"largest positive x and y", {0x007F, 0x00FF, 0}, {.x = 255, .y = 127, .width = 8, .height = 8}},
      {"smallest x and y", {0x0080, 0x0100, 0}, {.x = -256, .y = -128, .width = 8, .height = 8}},
      {"square size 3", {0x0000, 0xC000, 0}, {.width = 64, .height = 64}},
      {"square size 1", {0x0000, 0x4000, 0}, {.width = 16, .height = 16}},
      {"wide size 0", {0x4000, 0x0000, 0}, {.width = 16, .height = 8}},
      {"wide size 2", {0x4000, 0x8000, 0}, {.width = 32, .height = 16}},
      {"wide size 3", {0x4000, 0xC000, 0}, {.width = 64, .height = 32}},
      {"tall size 1", {0x8000, 0x4000, 0}, {.width = 8, .height = 32}},
      {"tall size 3", {0x8000, 0xC000, 0}, {.width = 32, .height = 64}},
      {"shape 3 is 8x8 at any size", {0xC000, 0xC000, 0}, {.width = 8, .height = 8}},
      {"flips", {0x0000, 0x3000, 0}, {.width = 8, .height = 8, .hFlip = true, .vFlip = true}},
      {"vertical flip alone", {0x0000, 0x2000, 0}, {.width = 8, .height = 8, .vFlip = true}},
      {"tile offset keeps 10 bits", {0x0000, 0x0000, 0xF3FF}, {.width = 8, .height = 8, .tileOffset = 0x3FF}},
      // Bits 8-13 of attribute 0 and 9-11 of attribute 1 (affine, mode, mosaic) are not read.
      {"other bits ignored", {0x3F05, 0x0E03, 0x0010}, {.x = 3, .y = 5, .width = 8, .height = 8, .tileOffset = 0x10}},
  };
  for (const PartCase& c : cases) {
    auto cells = parse_ncer_cells(build_ncer({.cells = {{.parts = {c.words}}}}));
    ASSERT_TRUE(cells.has_value()) << c.name << ": " << cells.error().display();
    // These counts are asserted before the indexing below, which would otherwise read past an
    // empty vector.
    ASSERT_EQ(cells->size(), 1u) << c.name;
    ASSERT_EQ((*cells)[0].parts.size(), 1u) << c.name;
    EXPECT_EQ((*cells)[0].parts[0], c.expected) << c.name;
  }
}

TEST(NcerCells, BuilderPartsRoundTrip) {
  // The negative coordinates must survive the narrow fields: -40 is stored as 0x1D8 in 9 bits and
  // -3 as 0xFD in 8. Shape 1 with size 2 comes back as 32x16.
  const OamPartSpec spec{.x = -40, .y = -3, .shape = 1, .size = 2, .tile_offset = 77, .h_flip = true};
  auto cells = parse_ncer_cells(build_ncer({.cells = {{.parts = {encode_oam_part(spec)}}}}));
  ASSERT_TRUE(cells.has_value()) << cells.error().display();
  EXPECT_EQ((*cells)[0].parts[0],
            (OamObjPart{.x = -40, .y = -3, .width = 32, .height = 16, .tileOffset = 77, .hFlip = true}));
}

// Three cells: two parts, none, one part.
NcerSpec three_cells(bool wide_entries) {
  // Every word is different, so a swapped word or a part given to the wrong cell shows. Words {1,
  // 2, 3} decode to y 1, x 2 and tile offset 3, because y comes first.
  return NcerSpec{.cells = {{.parts = {{0x0001, 0x0002, 0x0003}, {0x0004, 0x0005, 0x0006}}},
                            {.parts = {}},
                            {.parts = {{0x0007, 0x0008, 0x0009}}}},
                  .wide_entries = wide_entries};
}

std::vector<OamCellDescriptor> three_cells_expected() {
  return {{.cellIndex = 0,
           .parts = {{.x = 2, .y = 1, .width = 8, .height = 8, .tileOffset = 3},
                     {.x = 5, .y = 4, .width = 8, .height = 8, .tileOffset = 6}}},
          {.cellIndex = 1, .parts = {}},
          {.cellIndex = 2, .parts = {{.x = 8, .y = 7, .width = 8, .height = 8, .tileOffset = 9}}}};
}

TEST(NcerCells, PartDataFollowsATableOfEightOrSixteenByteEntries) {
  // Three entries take 24 bytes in one form and 48 in the other. A reader with the wrong entry
  // size would misread the later cells and look for the part data in the wrong place.
  for (const bool wide : {false, true}) {
    auto cells = parse_ncer_cells(build_ncer(three_cells(wide)));
    ASSERT_TRUE(cells.has_value()) << cells.error().display();
    EXPECT_EQ(*cells, three_cells_expected()) << (wide ? "16-byte entries" : "8-byte entries");
  }
}

TEST(NcerCells, CellsShareAndSkipPartDataByTheirOffsets) {
  // Cell 1 reuses cell 0's second part; the table sits 0x20 bytes after 0x18.
  NcerSpec spec = three_cells(false);
  // This moves the table from its usual 0x30 to 0x38, and the part data after it moves along.
  spec.table_offset = 0x20;
  // A part is three 16-bit words, so byte offset 6 is the second part in the shared data. The cell
  // stores no parts of its own and only declares one.
  spec.cells[1] = {.parts = {}, .declared_part_count = 1, .part_offset = 6};
  std::vector<OamCellDescriptor> expected = three_cells_expected();
  expected[1].parts = {expected[0].parts[1]};
  auto cells = parse_ncer_cells(build_ncer(spec));
  ASSERT_TRUE(cells.has_value()) << cells.error().display();
  EXPECT_EQ(*cells, expected);
}

TEST(NcerCells, CellTableCutInsideItsLastEntryYieldsTheCellsBeforeIt) {
  // Two cells whose parts would follow a three-entry table; the file ends four
  // bytes into the third entry, so no part data is present.
  const NcerSpec spec{.cells = {{.parts = {}, .declared_part_count = 2}, {.parts = {}}, {.parts = {}}}};
  Bytes file = build_ncer(spec);
  // The file ends at 0x44, while part data would start after three entries at 0x48. Cell 0
  // therefore declares two parts and gets none, and the third cell is dropped instead of being
  // returned empty.
  file.resize(0x30 + 2 * 8 + 4);
  auto cells = parse_ncer_cells(file);
  ASSERT_TRUE(cells.has_value()) << cells.error().display();
  EXPECT_EQ(*cells, (std::vector<OamCellDescriptor>{{.cellIndex = 0, .parts = {}}, {.cellIndex = 1, .parts = {}}}));
}

TEST(NcerCells, CellWhoseLastEntryBytesAreTheLastOfTheDataIsRead) {
  // A 16-byte entry of which only the 8 bytes read are present.
  NcerSpec spec{.cells = {{.parts = {}}, {.parts = {}}}, .wide_entries = true};
  Bytes file = build_ncer(spec);
  // The second entry starts at 0x40 and the file ends at 0x48. A reader that asked for the full 16
  // bytes would lose this cell.
  file.resize(0x30 + 16 + 8);
  auto cells = parse_ncer_cells(file);
  ASSERT_TRUE(cells.has_value()) << cells.error().display();
  EXPECT_EQ(cells->size(), 2u);
}

TEST(NcerCells, PartsRunningPastTheEndKeepThoseThatFit) {
  Bytes file = build_ncer(three_cells(false));
  file.resize(file.size() - 1);  // the last part of cell 2 loses its last byte
  std::vector<OamCellDescriptor> expected = three_cells_expected();
  // The part has 5 of its 6 bytes left, so it is dropped whole, while its cell stays in the list
  // with no parts.
  expected[2].parts.clear();
  auto cells = parse_ncer_cells(file);
  ASSERT_TRUE(cells.has_value()) << cells.error().display();
  EXPECT_EQ(*cells, expected);

  NcerSpec far = three_cells(false);
  far.cells[2] = {.parts = {}, .declared_part_count = 1, .part_offset = 0xFFFFFFF0};  // no wrap-around
  auto far_cells = parse_ncer_cells(build_ncer(far));
  ASSERT_TRUE(far_cells.has_value()) << far_cells.error().display();
  // The same expectation serves again: cell 2 is kept without parts, and the other cells are
  // untouched by its bad offset.
  EXPECT_EQ(*far_cells, expected);
}

TEST(NcerCells, EmptyTableAndTableFarPastTheEnd) {
  auto none = parse_ncer_cells(build_ncer({}));
  ASSERT_TRUE(none.has_value()) << none.error().display();
  EXPECT_TRUE(none->empty());

  NcerSpec far = three_cells(false);
  Bytes file = build_ncer(far);
  // Added to 0x18 in 32 bits this would wrap to offset 8, inside the file. Unlike NANR, which
  // still returns its declared sequences, no cells come back.
  put_le32(file, 0x1C, 0xFFFFFFF0);
  auto cells = parse_ncer_cells(file);
  ASSERT_TRUE(cells.has_value()) << cells.error().display();
  EXPECT_TRUE(cells->empty());
}

TEST(NcerCells, SharedPartDataCannotExpandPastThePartLimit) {
  // Sixteen cells share the same 65535 parts (1048560 in all); a seventeenth cell
  // adds 16 of them (exactly the limit) or 17 (one past it).
  const std::vector<OamWords> parts(65535, OamWords{0x0001, 0x0002, 0x0003});
  for (const std::uint16_t last : {std::uint16_t{16}, std::uint16_t{17}}) {
    NcerSpec spec;
    spec.cells.push_back({.parts = parts});
    // Offset 0 points each of these fifteen cells back at the first cell's parts, so each adds
    // another 65535 to the total.
    for (std::size_t i = 1; i < 16; ++i) spec.cells.push_back({.parts = {}, .declared_part_count = 65535, .part_offset = 0});
    spec.cells.push_back({.parts = {}, .declared_part_count = last, .part_offset = 0});
    auto cells = parse_ncer_cells(build_ncer(spec));
    // 1048560 + 16 is 1048576, which is still accepted; with 17 the whole parse fails rather than
    // returning a shortened list.
    if (last == 16) {
      ASSERT_TRUE(cells.has_value()) << cells.error().display();
      EXPECT_EQ(cells->size(), 17u);
      EXPECT_EQ(cells->back().parts.size(), 16u);
    } else {
      ASSERT_FALSE(cells.has_value());
      EXPECT_EQ(container_failure(cells.error()), "NCER: more than 1048576 parts in total");
    }
  }
}

TEST(NcerCells, MissingMagicOrShortFileFails) {
  expect_failures(magic_failures(build_ncer(three_cells(false)), 48, "NCER: missing RECN/KBEC magic"),
                  [](const Bytes& file) { return parse_ncer_cells(file); });
}

}  // namespace
