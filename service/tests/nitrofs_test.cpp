/*
 * Builds DS images in memory, opens them through NitroFsIndex and compares either the whole path
 * map or the exact failure text. Ordinary trees come from DsImageBuilder, which also reports the
 * entries to expect. Broken or extreme tables are written by hand: the append helpers make the
 * name table (FNT), fat_of or explicit offsets the allocation table (FAT), and assemble_ds_image
 * joins them. The name table is finished before ds_data_start is asked for the data position,
 * because that depends on both table sizes. The last two tests go around the header and use bare
 * table spans or the image classes alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "containers/nitrofs/nitrofs_index.hpp"
#include "containers/nitrofs/rom_image.hpp"
#include "support/error_text.hpp"
#include "support/byte_writer.hpp"
#include "support/ds_image_builder.hpp"
#include "support/temp_dir.hpp"

namespace {

using tessarel::RomExtractorError;
using tessarel::containers::nitrofs::FileRomImage;
using tessarel::containers::nitrofs::MemoryRomImage;
using tessarel::containers::nitrofs::NitroFsEntry;
using tessarel::containers::nitrofs::NitroFsIndex;
using tessarel::testing_support::append_le16;
using tessarel::testing_support::append_le32;
using tessarel::testing_support::append_text;
using tessarel::testing_support::assemble_ds_image;
using tessarel::testing_support::bytes_of;
using tessarel::testing_support::ds_data_start;
using tessarel::testing_support::DsImageBuilder;
using tessarel::testing_support::put_le32;
using tessarel::testing_support::container_failure;
using Bytes = std::vector<std::uint8_t>;

// The image is local and gone when this returns, so the callers rely on an index that holds its
// entries itself.
tessarel::Result<NitroFsIndex> open_bytes(Bytes bytes) {
  MemoryRomImage image(std::move(bytes));
  return NitroFsIndex::open(image);
}

// One main-table entry of a name table.
void append_main_entry(Bytes& fnt, std::uint32_t subtable, std::uint16_t first_file,
                       std::uint16_t third = 0) {
  // 4 + 2 + 2 bytes make the 8 bytes per directory used in the offsets below; a table with only a
  // root has its sub-table at offset 8.
  append_le32(fnt, subtable);
  append_le16(fnt, first_file);
  append_le16(fnt, third);
}
// The length must be 1 to 127: a 0 byte ends a sub-table, and bit 7 marks a directory. No
// terminator is added, so the caller pushes the final 0 or leaves it out on purpose.
void append_file_entry(Bytes& fnt, std::string_view name) {
  fnt.push_back(static_cast<std::uint8_t>(name.size()));
  append_text(fnt, name);
}
// Bit 7 of the length byte tells a directory from a file, and the id follows the name in
// little-endian order. "loop" with id 0xF000 becomes 0x84, the four letters, 0x00, 0xF0.
void append_dir_entry(Bytes& fnt, std::string_view name, std::uint16_t id) {
  fnt.push_back(static_cast<std::uint8_t>(0x80 | name.size()));
  append_text(fnt, name);
  append_le16(fnt, id);
}

// A FAT of `count` entries that all point at one 4-byte file at `at`.
Bytes fat_of(std::size_t count, std::uint32_t at) {
  Bytes fat;
  for (std::size_t i = 0; i < count; ++i) {
    append_le32(fat, at);
    append_le32(fat, at + 4);
  }
  return fat;
}

// A name table whose directory i (id 0xF000 + i) has the sub-table `subtables[i]`
// and first file id 0.
Bytes fnt_of(const std::vector<Bytes>& subtables) {
  Bytes fnt;
  // Sub-tables follow the main entries directly: 17 directories put the first one at 136. The
  // third field stays 0 in each main entry, and the tests still expect the walk to reach the last
  // directory.
  auto offset = static_cast<std::uint32_t>(subtables.size() * 8);
  for (const Bytes& subtable : subtables) {
    append_main_entry(fnt, offset, 0);
    offset += static_cast<std::uint32_t>(subtable.size());
  }
  for (const Bytes& subtable : subtables) fnt.insert(fnt.end(), subtable.begin(), subtable.end());
  return fnt;
}

std::string nested_path(int levels) {
  std::string path;
  for (int i = 0; i < levels; ++i) path += "/d" + std::to_string(i);
  return path + "/leaf";
}

// Starting at 5 shows that ids come from the first file id and not from a count that begins at 0.
// The root's own file takes 5 although it was added third.
TEST(NitroFsIndex, IndexesEveryFileByAbsolutePath) {
  const auto built = DsImageBuilder()
                         .set_first_file_id(5)
                         .add_file("/a/0/0/4", bytes_of("narc bytes"))
                         .add_file("/a/0/0/5", bytes_of("more"))
                         .add_file("/wb_sound_data.sdat", bytes_of("SDAT"))
                         .add_file("/poketool/icongra/pl_poke_icon.narc", {})
                         .build_with_layout();
  auto index = open_bytes(built.bytes);
  ASSERT_TRUE(index.has_value()) << index.error().display();
  EXPECT_EQ(index->entries(), (NitroFsIndex::Entries(built.files.begin(), built.files.end())));

  // Root files first, then subdirectories depth first.
  EXPECT_EQ(index->find("/wb_sound_data.sdat")->file_id, 5);
  EXPECT_EQ(index->find("/a/0/0/4")->file_id, 6);
  EXPECT_EQ(index->find("/a/0/0/5")->file_id, 7);
  const NitroFsEntry sdat = *index->find("/wb_sound_data.sdat");
  EXPECT_EQ(Bytes(built.bytes.begin() + static_cast<std::ptrdiff_t>(sdat.offset),
                  built.bytes.begin() + static_cast<std::ptrdiff_t>(sdat.offset + sdat.length)),
            bytes_of("SDAT"));
  EXPECT_EQ(index->find("/poketool/icongra/pl_poke_icon.narc")->length, 0u);
  EXPECT_FALSE(index->find("/a/0/0").has_value());  // directories have no entries
  EXPECT_FALSE(index->contains("a/0/0/4"));
}

TEST(NitroFsIndex, ReadsTheSameFromAFile) {
  const auto built = DsImageBuilder().add_file("/x/y.bin", Bytes(1000, 7)).build_with_layout();
  tessarel::testing_support::TempDir dir;
  FileRomImage file(tessarel::testing_support::open_read_only(dir.write_file("rom.nds", built.bytes)));
  ASSERT_TRUE(file.file().is_open());
  EXPECT_EQ(file.length().value(), built.bytes.size());
  auto index = NitroFsIndex::open(file);
  ASSERT_TRUE(index.has_value()) << index.error().display();
  EXPECT_EQ(index->entries(), (NitroFsIndex::Entries(built.files.begin(), built.files.end())));
}

TEST(NitroFsIndex, ImageBelow512BytesIsTooSmall) {
  auto small = open_bytes(Bytes(511, 0));
  ASSERT_FALSE(small.has_value());
  EXPECT_EQ(small.error().display(), RomExtractorError::stream_too_small(511).display());

  auto minimum = open_bytes(Bytes(512, 0));  // reaches the header checks
  ASSERT_FALSE(minimum.has_value());
  EXPECT_EQ(container_failure(minimum.error()),
            "NitroFS: FNT/FAT offsets out of bounds or invalid");
}

TEST(NitroFsIndex, HeaderTableFieldsAreBounded) {
  const Bytes base = DsImageBuilder().add_file("/f", bytes_of("data")).build();
  struct Case {
    std::string name;
    std::size_t field;
    std::uint32_t value;
  };
  // Size 7 is one below a single 8-byte entry; the upper cases are one above 4 MiB and 8 MiB. The
  // one-file FAT has 8 bytes, so an offset 4 before the end leaves it 4 short. 0xFFFFFFF8 + 8 is
  // 2^32, which wraps to 0 in 32 bits and would look like a valid end.
  const std::vector<Case> cases = {
      {"fnt_size_7", 0x44, 7},
      {"fnt_size_above_4mib", 0x44, 0x400001},
      {"fat_size_7", 0x4C, 7},
      {"fat_size_above_8mib", 0x4C, 0x800001},
      {"fnt_past_image", 0x40, static_cast<std::uint32_t>(base.size() - 8)},
      {"fat_past_image", 0x48, static_cast<std::uint32_t>(base.size() - 4)},
      {"fat_offset_near_4gib", 0x48, 0xFFFFFFF8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = base;
    put_le32(bytes, c.field, c.value);
    auto index = open_bytes(bytes);
    ASSERT_FALSE(index.has_value());
    EXPECT_EQ(container_failure(index.error()), "NitroFS: FNT/FAT offsets out of bounds or invalid");
  }
}

// Both limits are inclusive. The FAT holds 1,048,576 entries, but no name refers to them, so
// nothing is indexed.
TEST(NitroFsIndex, LargestTablesAreAcceptedWhenTheyFit) {
  Bytes fnt;
  append_main_entry(fnt, 8, 0, 1);
  fnt.resize(0x400000, 0);  // the root's sub-table ends at once
  const auto built = assemble_ds_image(fnt, Bytes(0x800000, 0));
  auto index = open_bytes(built.bytes);
  ASSERT_TRUE(index.has_value()) << index.error().display();
  EXPECT_TRUE(index->empty());
}

TEST(NitroFsIndex, RootSubTableAtOrPastTheEndIsEmpty) {
  // The name table is 8 bytes long: 8 is exactly its end, 9 is just past it, and 0xFFFFFFFF would
  // wrap in 32 bits once something is added. None of them counts as an error.
  for (std::uint32_t subtable : {8u, 9u, 0xFFFFFFFFu}) {
    Bytes fnt;
    append_main_entry(fnt, subtable, 0, 1);
    auto index = open_bytes(assemble_ds_image(fnt, fat_of(1, 0)).bytes);
    ASSERT_TRUE(index.has_value()) << index.error().display();
    EXPECT_TRUE(index->empty());
  }
}

TEST(NitroFsIndex, FilesWithUnusableFatEntriesAreLeftOut) {
  // Ids 0..4: ok, reversed, ok (ending exactly at the image end), past the
  // image, past the FAT.
  Bytes fnt;
  append_main_entry(fnt, 8, 0, 1);
  for (std::string_view name : {"a", "b", "c", "d", "e"}) append_file_entry(fnt, name);
  fnt.push_back(0);
  // 32 bytes of FAT are four entries for five names, which puts id 4 past its end.
  const std::uint32_t data = ds_data_start(fnt.size(), 32);
  const std::uint32_t length = data + 16;
  Bytes fat;
  for (std::uint32_t v : {data, data + 4, data + 8, data + 4, length - 4, length, data, length + 1}) {
    append_le32(fat, v);
  }
  auto index = open_bytes(assemble_ds_image(fnt, fat, length).bytes);
  ASSERT_TRUE(index.has_value()) << index.error().display();
  // c keeps id 2, so a file that is left out still uses up its id; otherwise later names would get
  // the wrong FAT entries.
  EXPECT_EQ(index->entries(), (NitroFsIndex::Entries{{"/a", {0, data, 4}}, {"/c", {2, length - 4, 4}}}));
}

TEST(NitroFsIndex, LastEntryMayEndTheTableWithoutTerminator) {
  Bytes fnt;
  append_main_entry(fnt, 8, 0, 1);
  // No 0 byte follows, so the walk has to stop at the end of the name table as well as at a
  // terminator.
  append_file_entry(fnt, "tail");
  const std::uint32_t data = ds_data_start(fnt.size(), 8);
  auto index = open_bytes(assemble_ds_image(fnt, fat_of(1, data), data + 4).bytes);
  ASSERT_TRUE(index.has_value()) << index.error().display();
  EXPECT_EQ(index->entries(), (NitroFsIndex::Entries{{"/tail", {0, data, 4}}}));
}

TEST(NitroFsIndex, RepeatedPathKeepsTheLaterFile) {
  Bytes fnt;
  append_main_entry(fnt, 8, 0, 1);
  append_file_entry(fnt, "same");
  append_file_entry(fnt, "same");
  fnt.push_back(0);
  const std::uint32_t data = ds_data_start(fnt.size(), 16);
  Bytes fat;
  for (std::uint32_t v : {data, data + 4, data + 4, data + 12}) append_le32(fat, v);
  auto index = open_bytes(assemble_ds_image(fnt, fat, data + 12).bytes);
  ASSERT_TRUE(index.has_value());
  EXPECT_EQ(index->entries(), (NitroFsIndex::Entries{{"/same", {1, data + 4, 8}}}));
}

// After 0xFFFE and 0xFFFF a 16-bit id would wrap to 0; instead z stays at 0xFFFF. The FAT has
// 65,536 identical entries, so id 0 would be usable too, and only the id tells the two outcomes
// apart.
TEST(NitroFsIndex, FileIdsSaturateAt0xFFFF) {
  Bytes fnt;
  append_main_entry(fnt, 8, 0xFFFE, 1);
  for (std::string_view name : {"x", "y", "z"}) append_file_entry(fnt, name);
  fnt.push_back(0);
  const std::uint32_t data = ds_data_start(fnt.size(), 0x10000 * 8);
  auto index = open_bytes(assemble_ds_image(fnt, fat_of(0x10000, data), data + 4).bytes);
  ASSERT_TRUE(index.has_value());
  EXPECT_EQ(index->find("/x")->file_id, 0xFFFE);
  EXPECT_EQ(index->find("/y")->file_id, 0xFFFF);
  EXPECT_EQ(index->find("/z")->file_id, 0xFFFF);
}

// 0xC3 opens a two-byte sequence that the end of the name cuts off, and 0xFF never occurs in
// UTF-8. The complete pair 0xC3 0xA9 is kept.
TEST(NitroFsIndex, InvalidUtf8InNamesBecomesReplacementCharacters) {
  const auto built = DsImageBuilder()
                         .add_file("/dir\xC3/ok\xFF.bin", bytes_of("1"))
                         .add_file("/caf\xC3\xA9", bytes_of("2"))
                         .build();
  auto index = open_bytes(built);
  ASSERT_TRUE(index.has_value());
  EXPECT_TRUE(index->contains("/dir\uFFFD/ok\uFFFD.bin"));
  EXPECT_TRUE(index->contains("/caf\u00E9"));
}

TEST(NitroFsIndex, DirectoriesNestSixteenLevelsBelowTheRoot) {
  auto sixteen = open_bytes(DsImageBuilder().add_file(nested_path(16), bytes_of("x")).build());
  ASSERT_TRUE(sixteen.has_value()) << sixteen.error().display();
  EXPECT_TRUE(sixteen->contains(nested_path(16)));

  auto seventeen = open_bytes(DsImageBuilder().add_file(nested_path(17), bytes_of("x")).build());
  ASSERT_FALSE(seventeen.has_value());
  EXPECT_EQ(container_failure(seventeen.error()),
            "NitroFS-FNT: directory recursion depth exceeded 16");
}

// Id 0xF000 is the root, where the walk began, so this listing is already the second. The repeat
// is noticed before the depth limit could end the loop.
TEST(NitroFsIndex, DirectoryThatContainsItselfIsListedMoreThanOnce) {
  Bytes fnt;
  append_main_entry(fnt, 8, 0, 1);
  append_dir_entry(fnt, "loop", 0xF000);
  fnt.push_back(0);
  auto index = open_bytes(assemble_ds_image(fnt, fat_of(1, 0)).bytes);
  ASSERT_FALSE(index.has_value());
  EXPECT_EQ(container_failure(index.error()), "NitroFS-FNT: FNT directory 0xf000 listed more than once");
}

TEST(NitroFsIndex, ADirectoryListedTwiceIsRefusedAfterOnePass) {
  // Directory i lists directory i + 1 four times over 16 levels, with 4,096 files at
  // the bottom: 4^16 paths to each file if every listing were walked.
  constexpr int kLevels = 16;
  constexpr int kBottomFiles = 4096;
  // The extra sub-table is the bottom directory, index 16, id 0xF010.
  std::vector<Bytes> subtables(kLevels + 1);
  for (int level = 0; level < kLevels; ++level) {
    for (int k = 0; k < 4; ++k) {
      append_dir_entry(subtables[level], "d" + std::to_string(k), static_cast<std::uint16_t>(0xF000 + level + 1));
    }
    subtables[level].push_back(0);
  }
  for (int k = 0; k < kBottomFiles; ++k) append_file_entry(subtables[kLevels], "f" + std::to_string(k));
  subtables[kLevels].push_back(0);
  const Bytes fnt = fnt_of(subtables);

  auto index = open_bytes(assemble_ds_image(fnt, fat_of(kBottomFiles, 0x200)).bytes);
  ASSERT_FALSE(index.has_value());
  // The first path reaches the bottom; the second listing of directory 16 ends the walk.
  EXPECT_EQ(container_failure(index.error()), "NitroFS-FNT: FNT directory 0xf010 listed more than once");
}

TEST(NitroFsIndex, DirectoriesSharingOneSubTableAreBoundedByTheTableSize) {
  // The root lists 64 directories once each, and all of them point at one
  // sub-table of 512 files: every listing is walked once, yet the same entries
  // would be visited 64 times.
  constexpr int kDirectories = 64;
  constexpr int kFiles = 512;
  const std::uint32_t main_size = (kDirectories + 1) * 8;
  Bytes root;
  for (int k = 0; k < kDirectories; ++k) {
    append_dir_entry(root, "d" + std::to_string(k), static_cast<std::uint16_t>(0xF001 + k));
  }
  root.push_back(0);
  const std::uint32_t shared = main_size + static_cast<std::uint32_t>(root.size());
  Bytes fnt;
  append_main_entry(fnt, main_size, 0);
  // The ids differ although the offset is the same, so the check for repeated ids does not catch
  // this.
  for (int k = 0; k < kDirectories; ++k) append_main_entry(fnt, shared, 0);
  fnt.insert(fnt.end(), root.begin(), root.end());
  for (int k = 0; k < kFiles; ++k) append_file_entry(fnt, "f" + std::to_string(k));
  fnt.push_back(0);

  auto index = open_bytes(assemble_ds_image(fnt, fat_of(1, 0x200)).bytes);
  ASSERT_FALSE(index.has_value());
  // The limit grows with the name table. Here that has 3,346 bytes, so 7,442 visits are allowed,
  // while a full walk would need 64 for the directories and 64 * 512 for the files, 32,832
  // together.
  EXPECT_EQ(container_failure(index.error()),
            "NitroFS-FNT: FNT directory graph exceeds " + std::to_string(fnt.size() + 4096) +
                " entry visits");
}

TEST(NitroFsIndex, PathTextIsBoundedWhereLongNamesRepeatInEveryPath) {
  // Sixteen nested directories of 127-byte names above 8,200 files: a 34 KB name
  // table whose paths (2 KB each) would add up to more than 16 MiB.
  constexpr int kLevels = 16;
  constexpr int kFiles = 8200;
  std::vector<Bytes> subtables(kLevels + 1);
  for (int level = 0; level < kLevels; ++level) {
    append_dir_entry(subtables[level], std::string(127, static_cast<char>('a' + level)),
                     static_cast<std::uint16_t>(0xF000 + level + 1));
    subtables[level].push_back(0);
  }
  // Two characters used as digits in base 94 give 8,836 names, enough for 8,200 different files.
  // Repeated names would share one path.
  for (int k = 0; k < kFiles; ++k) {
    append_file_entry(subtables[kLevels],
                      std::string{static_cast<char>(33 + k % 94), static_cast<char>(33 + k / 94 % 94)});
  }
  subtables[kLevels].push_back(0);
  const Bytes fnt = fnt_of(subtables);

  auto index = open_bytes(assemble_ds_image(fnt, fat_of(kFiles, 0x200)).bytes);
  ASSERT_FALSE(index.has_value());
  // A path is 16 * 128 bytes of directories plus a slash and two characters, 2,051 in total. Times
  // 8,200 that is 16,818,200, just above the 16,777,216 allowed.
  EXPECT_EQ(container_failure(index.error()), "NitroFS-FNT: FNT file paths exceed 16777216 bytes");
}

TEST(NitroFsIndex, MalformedNameTablesFail) {
  struct Case {
    std::string name;
    Bytes subtable;  // the root's sub-table, placed right after its main entry
    std::string failure;
  };
  auto dir = [](std::uint16_t id) {
    Bytes b;
    append_dir_entry(b, "x", id);
    return b;
  };
  // The low 12 bits of an id select the main entry, and this table has only entry 0. 0xF123 asks
  // for 291 and 0x0002 for 2; 0x1000 selects 0, the root that is already being walked. In the last
  // four cases the length byte promises more than is left: 0x05 needs five characters and finds
  // two, 0x81 needs one character and then two id bytes.
  const std::vector<Case> cases = {
      {"subdirectory_index_past_main_table", dir(0xF123),
       "NitroFS-FNT: FNT directory index 0xf123 out of bounds"},
      {"plain_subdirectory_id", dir(0x0002), "NitroFS-FNT: FNT directory index 0x2 out of bounds"},
      {"id_whose_low_bits_name_the_root", dir(0x1000),
       "NitroFS-FNT: FNT directory 0x1000 listed more than once"},
      {"name_past_end", {0x05, 'a', 'b'}, "NitroFS-FNT: truncated FNT entry name"},
      {"subdirectory_name_past_end", {0x85, 'a'}, "NitroFS-FNT: truncated FNT entry name"},
      {"subdirectory_id_missing", {0x81, 'x'}, "NitroFS-FNT: truncated FNT subdirectory ID"},
      {"subdirectory_id_half", {0x81, 'x', 0x01}, "NitroFS-FNT: truncated FNT subdirectory ID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes fnt;
    append_main_entry(fnt, 8, 0, 1);
    fnt.insert(fnt.end(), c.subtable.begin(), c.subtable.end());
    auto index = open_bytes(assemble_ds_image(fnt, fat_of(1, 0)).bytes);
    ASSERT_FALSE(index.has_value());
    EXPECT_EQ(container_failure(index.error()), c.failure);
  }
}

TEST(NitroFsIndex, WalkDirStartsAtAnyDirectoryWithAPrefix) {
  const auto built = DsImageBuilder().add_file("/a/b/c", bytes_of("1")).build_with_layout();
  const tessarel::codecs::ByteSpan image(built.bytes);
  // Found files are added to the index passed in. The start directory's own name is not part of
  // the result: "/a" gives way to "/mount".
  NitroFsIndex index;
  // Directory 0xF001 is "/a" (numbered depth first).
  auto walked = NitroFsIndex::walk_dir(image.subspan(built.fnt_offset, built.fnt_size),
                                       image.subspan(built.fat_offset, built.fat_size),
                                       built.bytes.size(), 0xF001, "/mount", 3, index);
  ASSERT_TRUE(walked.has_value());
  EXPECT_EQ(index.entries(), (NitroFsIndex::Entries{{"/mount/b/c", built.files.at("/a/b/c")}}));

  // The depth passed in counts against the limit, so a start at 16 is refused with only b left to
  // descend into.
  NitroFsIndex deep;
  auto too_deep = NitroFsIndex::walk_dir(image.subspan(built.fnt_offset, built.fnt_size),
                                         image.subspan(built.fat_offset, built.fat_size),
                                         built.bytes.size(), 0xF001, "", 16, deep);
  ASSERT_FALSE(too_deep.has_value());
  EXPECT_EQ(container_failure(too_deep.error()), "NitroFS-FNT: directory recursion depth exceeded 16");
}

TEST(RomImage, ShortReadsAndSystemErrorsAreIo) {
  const Bytes bytes(100, 1);
  tessarel::testing_support::TempDir dir;
  FileRomImage file(tessarel::testing_support::open_read_only(dir.write_file("short.bin", bytes)));
  MemoryRomImage memory(bytes);
  for (tessarel::containers::nitrofs::RomImage* image :
       std::initializer_list<tessarel::containers::nitrofs::RomImage*>{&file, &memory}) {
    Bytes out(20);
    // Bytes 80 to 99 are the last 20 of 100. From 90 only 10 are left, and the short read is an
    // error instead of a partial success.
    ASSERT_TRUE(image->seek(80).has_value());
    EXPECT_TRUE(image->read_exact(out).has_value());
    ASSERT_TRUE(image->seek(90).has_value());
    auto past_end = image->read_exact(out);
    ASSERT_FALSE(past_end.has_value());
    EXPECT_EQ(past_end.error().code(), "IO");
    // Seeking to 2^64 - 1 succeeds, and the missing data shows only in the read. Position plus
    // length would wrap around here.
    ASSERT_TRUE(image->seek(~std::uint64_t{0}).has_value());
    EXPECT_FALSE(image->read_exact(out).has_value());
    EXPECT_TRUE(image->read_exact({}).has_value());  // nothing asked, nothing missing
  }

  // Linux lets a directory be opened for reading, but a read from it gives error 21, EISDIR, which
  // supplies a real system error.
  FileRomImage directory(tessarel::testing_support::open_read_only(dir.path()));
  Bytes out(4);
  auto failed = directory.read_exact(out);
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().display(), "I/O stream failure: Is a directory (os error 21)");
}

}  // namespace
