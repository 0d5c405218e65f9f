/*
 * Checks how NARC archives are indexed and their members read, first inside a DS image and then as
 * loose archives in memory. NarcIndex::parse reads the headers and member table of one slice of an
 * image; read_member then takes the same image and fetches one member by index. Bad magics,
 * excessive counts and cut-off tables fail in parse, while a bad member range or size fails only
 * when that member is read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "containers/nitrofs/narc_index.hpp"
#include "containers/nitrofs/nitrofs_index.hpp"
#include "containers/nitrofs/rom_image.hpp"
#include "support/error_text.hpp"
#include "support/byte_writer.hpp"
#include "support/ds_image_builder.hpp"
#include "support/narc_builder.hpp"

namespace {

using tessarel::RomExtractorError;
using tessarel::containers::nitrofs::MemoryRomImage;
using tessarel::containers::nitrofs::NarcIndex;
using tessarel::containers::nitrofs::NarcMember;
using tessarel::containers::nitrofs::NitroFsEntry;
using tessarel::containers::nitrofs::NitroFsIndex;
using tessarel::testing_support::append_le32;
using tessarel::testing_support::append_text;
using tessarel::testing_support::bytes_of;
using tessarel::testing_support::DsImageBuilder;
using tessarel::testing_support::NarcBuilder;
using tessarel::testing_support::put_le32;
using tessarel::testing_support::container_failure;
using Bytes = std::vector<std::uint8_t>;

// A NARC stored at offset 0 of an in-memory image of its own.
struct LooseNarc {
  // length is declared before image and members are initialised in that order, so the size is
  // taken before the bytes are moved away. Swapping the two declarations would read the size of a
  // moved-from vector.
  explicit LooseNarc(Bytes bytes) : length(bytes.size()), image(std::move(bytes)) {}
  tessarel::Result<NarcIndex> parse() { return NarcIndex::parse(image, NitroFsEntry{0, 0, length}); }
  std::uint64_t length;
  MemoryRomImage image;
};

// A NARC whose member table is given as it is, with `payload` after GMIF.
Bytes raw_narc(const std::vector<NarcMember>& members, const Bytes& payload,
               std::uint32_t gmif_size_field) {
  Bytes out;
  append_text(out, "NARC");
  // Fills the rest of the 16-byte file header with zeros; parse succeeds on such archives, so it
  // does not depend on these fields.
  for (int i = 0; i < 3; ++i) append_le32(out, 0);
  append_text(out, "BTAF");
  append_le32(out, static_cast<std::uint32_t>(12 + members.size() * 8));
  append_le32(out, static_cast<std::uint32_t>(members.size()));
  for (const NarcMember& m : members) {
    append_le32(out, m.start);
    append_le32(out, m.end);
  }
  // This name chunk is only its own 8-byte header. An archive with no members and no payload is
  // thus 16 + 12 + 8 + 8 = 44 bytes.
  append_text(out, "BTNF");
  append_le32(out, 8);
  append_text(out, "GMIF");
  append_le32(out, gmif_size_field);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

TEST(Narc, ReadsMembersOfAnArchiveInsideADsImage) {
  const std::vector<Bytes> members = {bytes_of("RGCN first"), {}, bytes_of("BTX0 and more"), Bytes(999, 3)};
  NarcBuilder narc;
  for (const Bytes& m : members) narc.add_member(m);
  const auto built = DsImageBuilder()
                         .add_file("/a/0/0/3", bytes_of("decoy"))
                         .add_file("/a/0/0/4", narc.build())
                         .build_with_layout();
  MemoryRomImage image(built.bytes);
  auto fs = NitroFsIndex::open(image);
  ASSERT_TRUE(fs.has_value()) << fs.error().display();
  const NitroFsEntry entry = fs->find("/a/0/0/4").value();

  auto index = NarcIndex::parse(image, entry);
  ASSERT_TRUE(index.has_value()) << index.error().display();
  ASSERT_EQ(index->members.size(), members.size());
  EXPECT_GT(index->payload_offset, entry.offset);
  for (std::size_t k = 0; k < members.size(); ++k) {
    auto member = index->read_member(image, k);
    ASSERT_TRUE(member.has_value()) << member.error().display();
    EXPECT_EQ(*member, members[k]) << "member " << k;
  }
  // Reads in any order: each one seeks on its own.
  EXPECT_EQ(index->read_member(image, 0).value(), members[0]);
}

// The image stays whole and only the slice length drops to 43, so the limit applies to the entry
// and not to the bytes behind it.
TEST(Narc, SliceBelow44BytesIsRefused) {
  const Bytes narc = NarcBuilder().build();
  ASSERT_GE(narc.size(), 44u);
  MemoryRomImage image(narc);
  auto short_slice = NarcIndex::parse(image, NitroFsEntry{0, 0, 43});
  ASSERT_FALSE(short_slice.has_value());
  EXPECT_EQ(container_failure(short_slice.error()), "NARC: NARC slice smaller than minimum header");
  EXPECT_TRUE(NarcIndex::parse(image, NitroFsEntry{0, 0, 44}).has_value());
}

TEST(Narc, ChunkMagicsAreChecked) {
  const Bytes good = NarcBuilder().add_member(bytes_of("abcd")).build();
  // One member makes the table 8 bytes long, which puts BTNF at 36 and, after the builder's
  // 16-byte chunk, GMIF at 52.
  const std::size_t btnf = 16 + 12 + 8;
  const std::size_t gmif = btnf + 16;
  struct Case {
    std::size_t at;
    std::string reason;
  };
  for (const Case& c : {Case{0, "missing NARC/BTAF magic"}, Case{16, "missing NARC/BTAF magic"},
                        Case{btnf, "missing BTNF chunk magic"}, Case{gmif, "missing GMIF chunk magic"}}) {
    Bytes bad = good;
    bad[c.at + 3] ^= 0x20;
    auto index = LooseNarc(bad).parse();
    ASSERT_FALSE(index.has_value());
    EXPECT_EQ(container_failure(index.error()), "NARC: " + c.reason) << "magic at " << c.at;
  }
}

TEST(Narc, MemberCountIsBounded) {
  auto at_limit = LooseNarc(raw_narc(std::vector<NarcMember>(100000), {}, 8)).parse();
  ASSERT_TRUE(at_limit.has_value()) << at_limit.error().display();
  EXPECT_EQ(at_limit->members.size(), 100000u);

  Bytes over = raw_narc({}, {}, 8);
  // Offset 24 is the count field: 16 header bytes, then BTAF's magic and size. No table for 100001
  // members follows, so the count has to be refused before the table is read, or this would be an
  // IO error.
  put_le32(over, 24, 100001);
  auto index = LooseNarc(over).parse();
  ASSERT_FALSE(index.has_value());
  EXPECT_EQ(container_failure(index.error()), "NARC: unreasonable NARC entry count 100001");
}

// A field of 108 leaves 100, while 7 and 0 give 0 rather than wrapping around. parse accepts 108
// with no payload present, so payload_size does not prove that the bytes exist.
TEST(Narc, PayloadSizeIsGmifSizeLessItsHeader) {
  for (const auto& [field, expected] : std::vector<std::pair<std::uint32_t, std::uint64_t>>{
           {108, 100}, {8, 0}, {7, 0}, {0, 0}}) {
    auto index = LooseNarc(raw_narc({}, {}, field)).parse();
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(index->payload_size, expected) << "GMIF size " << field;
    EXPECT_EQ(index->payload_offset, 16u + 12 + 8 + 8);
  }
}

TEST(Narc, TruncatedTablesAreIoErrors) {
  Bytes narc = NarcBuilder().add_member(bytes_of("abcd")).build();
  // 1000 is under the count limit, so parse goes on to the 8000-byte table and fails for want of
  // data.
  put_le32(narc, 24, 1000);  // the member table would run past the image
  auto index = LooseNarc(narc).parse();
  ASSERT_FALSE(index.has_value());
  EXPECT_EQ(index.error().code(), "IO");
}

TEST(Narc, MemberRangesAreChecked) {
  Bytes payload(120);
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i);
  // An end may pass payload_size by up to 16 bytes: against 100, 116 is accepted and 117 refused.
  // The payload holds 120 bytes, so the refusal does not come from running out of data.
  const std::vector<NarcMember> members = {{8, 4}, {100, 116}, {100, 117}, {5, 5}, {0, 120}};
  LooseNarc narc(raw_narc(members, payload, 108));  // payload_size 100
  auto index = narc.parse();
  ASSERT_TRUE(index.has_value());

  auto reversed = index->read_member(narc.image, 0);
  ASSERT_FALSE(reversed.has_value());
  EXPECT_EQ(container_failure(reversed.error()), "NARC: invalid NARC entry range 8..4");

  auto within_tolerance = index->read_member(narc.image, 1);
  ASSERT_TRUE(within_tolerance.has_value()) << within_tolerance.error().display();
  EXPECT_EQ(*within_tolerance, Bytes(payload.begin() + 100, payload.begin() + 116));

  auto past_tolerance = index->read_member(narc.image, 2);
  ASSERT_FALSE(past_tolerance.has_value());
  EXPECT_EQ(container_failure(past_tolerance.error()), "NARC: invalid NARC entry range 100..117");

  auto empty = index->read_member(narc.image, 3);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());

  auto past_count = index->read_member(narc.image, 5);
  ASSERT_FALSE(past_count.has_value());
  EXPECT_EQ(container_failure(past_count.error()), "NARC: NARC entry index 5 out of range");

  // A failed member leaves the index usable.
  EXPECT_TRUE(index->read_member(narc.image, 1).has_value());
}

TEST(Narc, MemberSizeIsBoundedBeforeReading) {
  const std::vector<NarcMember> members = {{0, 0x1000000}, {0, 0x1000001}, {0x10, 0x1000011}};
  // A declared size of 32 MiB lets these ranges pass the range check, so the size bound is what
  // the last two run into.
  LooseNarc narc(raw_narc(members, Bytes(64), 0x2000000));
  auto index = narc.parse();
  ASSERT_TRUE(index.has_value());

  // 16 MiB exactly passes the bound and then fails to read past the image.
  auto at_bound = index->read_member(narc.image, 0);
  ASSERT_FALSE(at_bound.has_value());
  EXPECT_EQ(at_bound.error().code(), "IO");

  // The third member ends at 0x1000011 but starts at 0x10, so both are 0x1000001 bytes long: the
  // bound is on end minus start.
  for (std::size_t k : {1u, 2u}) {
    auto over = index->read_member(narc.image, k);
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(container_failure(over.error()), "NARC: NARC entry size 16777217 exceeds 16 MiB bound");
  }
}

}  // namespace
