#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/bytes.hpp"
#include "containers/nitrofs/nitrofs_index.hpp"

namespace tessarel::testing_support {

// Where the header tables ended up in an assembled DS image, and every file
// that was placed (as the NitroFS index should report it).
struct BuiltDsImage {
  std::vector<std::uint8_t> bytes;
  std::uint32_t fnt_offset = 0;
  std::uint32_t fnt_size = 0;
  std::uint32_t fat_offset = 0;
  std::uint32_t fat_size = 0;
  std::map<std::string, containers::nitrofs::NitroFsEntry> files;
};

// Offset of the first byte after the 512-byte DS header.
inline constexpr std::uint32_t kDsHeaderSize = 0x200;

// A zero-filled DS image of `min_size` bytes or more whose header table fields
// point at `fnt` (placed at 0x200) and `fat` (placed after it, 4-byte aligned).
// The tables are stored as given, so FAT entries hold absolute offsets; file
// data goes at ds_data_start() or later. `files` is left empty.
BuiltDsImage assemble_ds_image(codecs::ByteSpan fnt, codecs::ByteSpan fat,
                               std::uint64_t min_size = kDsHeaderSize);

// The first position after the tables that assemble_ds_image places.
std::uint32_t ds_data_start(std::size_t fnt_size, std::size_t fat_size);

// Builds a synthetic DS image: header (game code, revision), a name table made
// from the file paths, the allocation table and the file bytes.
//
//   auto image = DsImageBuilder().set_game_code("CPUE")
//                    .add_file("/a/0/0/4", narc_bytes).build();
//
// Directories are numbered depth first from the root (0xF000); within each
// directory files come before subdirectories, both in byte order of their
// names, and file ids run consecutively in directory order from
// `set_first_file_id` (default 0).
class DsImageBuilder {
 public:
  DsImageBuilder& set_game_code(std::string_view code);  // 4 bytes at 0x0C
  DsImageBuilder& set_revision(std::uint8_t revision);   // byte at 0x1E
  DsImageBuilder& set_first_file_id(std::uint16_t id);
  // Pads the image with zeros up to `size` bytes.
  DsImageBuilder& set_min_size(std::uint64_t size);
  // `path` is absolute ("/dir/name"); names are 1 to 127 bytes. Adding a path
  // again replaces its bytes.
  DsImageBuilder& add_file(std::string_view path, std::vector<std::uint8_t> bytes);

  [[nodiscard]] BuiltDsImage build_with_layout() const;
  [[nodiscard]] std::vector<std::uint8_t> build() const { return build_with_layout().bytes; }

 private:
  std::string game_code_ = "TEST";
  std::uint8_t revision_ = 0;
  std::uint16_t first_file_id_ = 0;
  std::uint64_t min_size_ = kDsHeaderSize;
  std::map<std::string, std::vector<std::uint8_t>> files_;
};

}  // namespace tessarel::testing_support
