/*
 * Lays out a Nintendo DS image with a header, a file name table (FNT), a file allocation table
 * (FAT) and file data. The builder collects paths and contents, then turns them into a directory
 * tree, numbers the directories and writes the name table, which fixes the order of file ids. Data
 * offsets depend on the final size of both tables, so the allocation table is filled after the
 * name table is complete. assemble_ds_image() also accepts ready-made tables, which lets a caller
 * supply its own.
 */
#include "support/ds_image_builder.hpp"

#include <algorithm>
#include <stdexcept>

#include "support/byte_writer.hpp"

namespace tessarel::testing_support {
namespace {

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// A node of the path tree. The file pointers refer to contents owned by the builder, so the tree
// must not outlive them; the maps keep names sorted, which makes numbering independent of the
// order of add_file() calls.
struct Directory {
  std::map<std::string, Directory> subdirectories;
  std::map<std::string, const std::vector<std::uint8_t>*> files;
  std::uint16_t index = 0;
  std::uint16_t parent_id = 0;
  std::uint16_t first_file_id = 0;
};

std::vector<std::string> split_path(std::string_view path) {
  if (path.empty() || path.front() != '/') throw std::invalid_argument("path must start with /");
  std::vector<std::string> parts;
  std::size_t start = 1;
  while (true) {
    const std::size_t slash = path.find('/', start);
    // For the last component slash is npos, and substr cuts the huge length down to the rest of
    // the path.
    const std::string_view part = path.substr(start, slash - start);
    // The name table stores the length in the low 7 bits of a byte whose top bit marks a
    // directory, hence the limit of 127. A doubled or trailing slash gives an empty component and
    // is rejected.
    if (part.empty() || part.size() > 127) throw std::invalid_argument("bad path component");
    parts.emplace_back(part);
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

// Numbers directories depth first and hands out file ids in that order.
void number(Directory& dir, std::vector<Directory*>& order) {
  // The index is the position in order, so it must be taken before the push. The root gets 0.
  dir.index = static_cast<std::uint16_t>(order.size());
  order.push_back(&dir);
  for (auto& [name, sub] : dir.subdirectories) {
    // Directory ids start at 0xF000, so children of directory 3 get parent 0xF003. The stored
    // pointers stay valid because map nodes do not move.
    sub.parent_id = static_cast<std::uint16_t>(0xF000 | dir.index);
    number(sub, order);
  }
}

}  // namespace

std::uint32_t ds_data_start(std::size_t fnt_size, std::size_t fat_size) {
  // This must use the same rounding as the table offsets in assemble_ds_image(), or file data
  // would overlap the allocation table.
  return static_cast<std::uint32_t>(align4(align4(kDsHeaderSize + fnt_size) + fat_size));
}

BuiltDsImage assemble_ds_image(codecs::ByteSpan fnt, codecs::ByteSpan fat, std::uint64_t min_size) {
  BuiltDsImage image;
  image.fnt_offset = kDsHeaderSize;
  image.fnt_size = static_cast<std::uint32_t>(fnt.size());
  image.fat_offset = static_cast<std::uint32_t>(align4(kDsHeaderSize + fnt.size()));
  image.fat_size = static_cast<std::uint32_t>(fat.size());
  const std::size_t end = ds_data_start(fnt.size(), fat.size());
  // A minimum size below the end of the tables has no effect, so the copies below stay within the
  // buffer. The rest is zero.
  image.bytes.assign(std::max<std::uint64_t>(min_size, end), 0);
  put_le32(image.bytes, 0x40, image.fnt_offset);
  put_le32(image.bytes, 0x44, image.fnt_size);
  put_le32(image.bytes, 0x48, image.fat_offset);
  put_le32(image.bytes, 0x4C, image.fat_size);
  std::copy(fnt.begin(), fnt.end(), image.bytes.begin() + image.fnt_offset);
  std::copy(fat.begin(), fat.end(), image.bytes.begin() + image.fat_offset);
  return image;
}

DsImageBuilder& DsImageBuilder::set_game_code(std::string_view code) {
  if (code.size() != 4) throw std::invalid_argument("game code must be 4 bytes");
  game_code_ = code;
  return *this;
}

DsImageBuilder& DsImageBuilder::set_revision(std::uint8_t revision) {
  revision_ = revision;
  return *this;
}

DsImageBuilder& DsImageBuilder::set_first_file_id(std::uint16_t id) {
  first_file_id_ = id;
  return *this;
}

DsImageBuilder& DsImageBuilder::set_min_size(std::uint64_t size) {
  min_size_ = size;
  return *this;
}

DsImageBuilder& DsImageBuilder::add_file(std::string_view path, std::vector<std::uint8_t> bytes) {
  split_path(path);  // validates
  // Adding a path again replaces its contents.
  files_.insert_or_assign(std::string(path), std::move(bytes));
  return *this;
}

BuiltDsImage DsImageBuilder::build_with_layout() const {
  Directory root;
  for (const auto& [path, bytes] : files_) {
    const std::vector<std::string> parts = split_path(path);
    Directory* dir = &root;
    // Indexing the map creates missing directories on the way; the last component is left out
    // because it is the file name.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) dir = &dir->subdirectories[parts[i]];
    dir->files[parts.back()] = &bytes;
  }
  std::vector<Directory*> order;
  number(root, order);
  // The sum is one past the last id: starting at 0xFFFE, two files reach 0x10000 and still fit,
  // three do not.
  if (first_file_id_ + files_.size() > 0x10000) throw std::invalid_argument("file ids past 0xFFFF");

  // Main table, then one sub-table per directory.
  std::vector<std::uint8_t> fnt(order.size() * 8);
  std::uint32_t next_file_id = first_file_id_;
  std::vector<std::pair<std::string, const std::vector<std::uint8_t>*>> files_in_id_order;
  std::vector<std::string> prefixes(order.size());
  for (Directory* dir : order) {
    dir->first_file_id = static_cast<std::uint16_t>(next_file_id);
    const std::size_t entry = dir->index * 8u;
    // The sub-table begins at the current end of the table. With two directories the main table
    // takes 16 bytes, so the first sub-table is at 16.
    put_le32(fnt, entry, static_cast<std::uint32_t>(fnt.size()));
    put_le16(fnt, entry + 4, dir->first_file_id);
    // The root has no parent, so this field holds the number of directories instead.
    put_le16(fnt, entry + 6,
             dir->index == 0 ? static_cast<std::uint16_t>(order.size()) : dir->parent_id);
    for (const auto& [name, bytes] : dir->files) {
      fnt.push_back(static_cast<std::uint8_t>(name.size()));
      append_text(fnt, name);
      // A parent comes before its children in order, so the prefix is already set when a
      // directory's turn comes. The root's is empty, which gives paths like "/name".
      files_in_id_order.emplace_back(prefixes[dir->index] + "/" + name, bytes);
      ++next_file_id;
    }
    for (const auto& [name, sub] : dir->subdirectories) {
      // The high bit tells a directory from a file: a four-letter directory name is written as
      // 0x84 and is followed by the directory's id.
      fnt.push_back(static_cast<std::uint8_t>(0x80 | name.size()));
      append_text(fnt, name);
      append_le16(fnt, static_cast<std::uint16_t>(0xF000 | sub.index));
      prefixes[sub.index] = prefixes[dir->index] + "/" + name;
    }
    // A zero length byte ends the sub-table; it is needed even for an empty directory.
    fnt.push_back(0);
  }

  // File data after the tables, each file 4-byte aligned.
  // An image without files still gets the smallest valid FAT.
  std::vector<std::uint8_t> fat(std::max<std::size_t>(next_file_id * 8u, 8));
  std::map<std::string, containers::nitrofs::NitroFsEntry> placed;
  std::size_t cursor = ds_data_start(fnt.size(), fat.size());
  std::vector<std::pair<std::size_t, const std::vector<std::uint8_t>*>> data;
  for (std::size_t i = 0; i < files_in_id_order.size(); ++i) {
    const auto& [path, bytes] = files_in_id_order[i];
    const std::uint16_t id = static_cast<std::uint16_t>(first_file_id_ + i);
    // Entries are indexed by file id, not by position in the list. With first id 5 and two files
    // the table has seven entries, and the first five stay zero.
    put_le32(fat, id * 8u, static_cast<std::uint32_t>(cursor));
    put_le32(fat, id * 8u + 4, static_cast<std::uint32_t>(cursor + bytes->size()));
    placed[path] = {id, cursor, bytes->size()};
    data.emplace_back(cursor, bytes);
    // The recorded end is the exact one, and only the next start is rounded: 5 bytes at 0x4100 end
    // at 0x4105, and the next file starts at 0x4108.
    cursor = align4(cursor + bytes->size());
  }

  BuiltDsImage image = assemble_ds_image(fnt, fat, std::max<std::uint64_t>(min_size_, cursor));
  // Code, revision and contents go in last, because assembling allocates a zeroed image and fills
  // in only the table fields and tables.
  std::copy(game_code_.begin(), game_code_.end(), image.bytes.begin() + 0x0C);
  image.bytes[0x1E] = revision_;
  for (const auto& [at, bytes] : data) {
    std::copy(bytes->begin(), bytes->end(), image.bytes.begin() + static_cast<std::ptrdiff_t>(at));
  }
  image.files = std::move(placed);
  return image;
}

}  // namespace tessarel::testing_support
