/*
 * Checks the battle metadata JSON, the follower table and the DS member parsers, which need no ROM
 * image for it. The JSON is compared as a whole string, so key order and null handling count as
 * part of the format. The table is checked by sample rows and by rules that hold across its full
 * length.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pipeline/battle_oam_metadata.hpp"
#include "pipeline/ds_member_parsers.hpp"
#include "pipeline/follower_table.hpp"
#include "support/nitro2d_builders.hpp"

namespace {

using tessarel::containers::nitro2d::OamCellDescriptor;
using tessarel::containers::nitro2d::OamObjPart;
using tessarel::pipeline::battle_oam_metadata_to_json;
using tessarel::pipeline::BattleOamSpeciesRecord;
using tessarel::pipeline::FollowerTableRow;
using tessarel::pipeline::kFollowerTable;

// The records are passed with 10 before 9. As text, "10" would also sort before "9", so the
// expected order shows that keys are sorted as numbers.
TEST(BattleOamMetadataJson, SpeciesInNumericOrderWithNullPrimaryCell) {
  BattleOamSpeciesRecord nine{.speciesId = 9, .hasFemaleVariant = true};
  nine.frontSequences = {{0, 4}};
  BattleOamSpeciesRecord ten{.speciesId = 10, .hasFemaleVariant = false};
  ten.frontCellCount = 3;
  ten.backCellCount = 1;
  // 65535 is the largest 16-bit value and must come out unsigned and uncut.
  ten.backSequences = {{0, 2}, {1, 65535}};
  ten.frontPrimaryCell = OamCellDescriptor{
      .cellIndex = 0,
      .parts = {OamObjPart{.x = -8, .y = -128, .width = 64, .height = 32, .tileOffset = 1023, .hFlip = true,
                           .vFlip = false}}};
  // Species 9 never gets a primary cell, which has to appear as null; the key is not left out.
  const auto json = battle_oam_metadata_to_json({{10, ten}, {9, nine}});
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ(*json,
            R"({"9":{"speciesId":9,"hasFemaleVariant":true,"frontCellCount":0,"backCellCount":0,)"
            R"("frontSequences":[{"sequenceIndex":0,"frameCount":4}],"backSequences":[],"frontPrimaryCell":null},)"
            R"("10":{"speciesId":10,"hasFemaleVariant":false,"frontCellCount":3,"backCellCount":1,)"
            R"("frontSequences":[],"backSequences":[{"sequenceIndex":0,"frameCount":2},)"
            R"({"sequenceIndex":1,"frameCount":65535}],"frontPrimaryCell":{"cellIndex":0,"parts":[)"
            R"({"x":-8,"y":-128,"width":64,"height":32,"tileOffset":1023,"hFlip":true,"vFlip":false}]}}})");
  EXPECT_EQ(battle_oam_metadata_to_json({}).value(), "{}");
}

// Row i belongs to species i + 1, hence the species - 1 below.
TEST(FollowerTable, MembersAndFemaleVariants) {
  struct Row {
    std::size_t species;
    FollowerTableRow row;
  };
  for (const Row& r : std::vector<Row>{{1, {297, 0, 0}},
                                       {2, {298, 0, 0}},
                                       {3, {299, 1, 300}},
                                       {4, {301, 0, 0}},
                                       {25, {322, 1, 323}},
                                       {201, {501, 1, 506}},
                                       {202, {529, 1, 530}},
                                       {203, {531, 0, 0}},
                                       {450, {794, 1, 795}},
                                       {493, {845, 0, 0}}}) {
    EXPECT_EQ(kFollowerTable[r.species - 1], r.row) << "species " << r.species;
  }
  std::size_t female_rows = 0;
  for (std::size_t s = 1; s <= kFollowerTable.size(); ++s) {
    const auto& row = kFollowerTable[s - 1];
    if (s > 1) {
      // Members rise strictly, but not by a fixed step: species 201 starts at 501 and species 202
      // at 529, so a member cannot be computed from the species number.
      EXPECT_GT(row.follower_member, kFollowerTable[s - 2].follower_member) << "species " << s;
    }
    if (row.has_female != 0) {
      ++female_rows;
    } else {
      // Zero stands for no female member, so it must agree with has_female.
      EXPECT_EQ(row.female_member, 0) << "species " << s;
    }
  }
  EXPECT_EQ(female_rows, 13u);
}

// The try_ parsers answer junk with an empty result, which carries no reason, while the palette
// parser returns an error with a code.
TEST(DsMemberParsers, FailuresAnswerNoListOrTheError) {
  const std::vector<std::uint8_t> junk(64, 0x21);
  EXPECT_FALSE(tessarel::pipeline::try_parse_ncer_entry(junk).has_value());
  EXPECT_FALSE(tessarel::pipeline::try_parse_nanr_entry(junk).has_value());
  EXPECT_EQ(tessarel::pipeline::parse_nclr_entry(junk).error().code(), "CORRUPT_CONTAINER");

  using tessarel::testing_support::build_nclr;
  const auto palette = tessarel::pipeline::parse_nclr_entry(build_nclr({.colours = {0x7FFF, 0x001F}}));
  ASSERT_TRUE(palette.has_value());
  EXPECT_EQ((*palette)[0].a, 0);  // colour 0 transparent
  EXPECT_EQ((*palette)[1].a, 255);
}

}  // namespace
