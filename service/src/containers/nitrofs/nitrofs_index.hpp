#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "codecs/bytes.hpp"
#include "containers/nitrofs/rom_image.hpp"
#include "error/rom_extractor_error.hpp"

namespace tessarel::containers::nitrofs {

// Bounds on the tables of a DS image, checked before they are read.
inline constexpr std::uint64_t kMinImageLength = 512;
inline constexpr std::uint32_t kMinTableSize = 8;
inline constexpr std::uint32_t kMaxFntSize = 0x400000;
inline constexpr std::uint32_t kMaxFatSize = 0x800000;
inline constexpr std::uint32_t kMaxDirectoryDepth = 16;
// The most path text an index holds, summed over its files; real images hold a few
// kilobytes. Long directory names repeat in every path below them, so a small name
// table could otherwise ask for gigabytes of paths.
inline constexpr std::uint64_t kMaxIndexedPathBytes = 16u << 20;
inline constexpr std::uint16_t kRootDirectoryId = 0xF000;

// One file of a DS image: its FAT index and where its bytes lie in the image.
struct NitroFsEntry {
  std::uint16_t file_id = 0;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  friend bool operator==(const NitroFsEntry&, const NitroFsEntry&) = default;
};

// The file table of a DS image: absolute path ("/dir/name") to entry, ordered by
// the path's bytes. Directories have no entries of their own.
class NitroFsIndex {
 public:
  using Entries = std::map<std::string, NitroFsEntry, std::less<>>;

  // Reads the header, FNT and FAT of `image` and indexes every file whose FAT
  // entry lies inside the image.
  static Result<NitroFsIndex> open(RomImage& image);

  // Adds the files of directory `directory_id` and its subdirectories to
  // `index`, with paths under `prefix`. `depth` is 0 for the root.
  static Result<void> walk_dir(codecs::ByteSpan fnt, codecs::ByteSpan fat,
                               std::uint64_t image_length, std::uint16_t directory_id,
                               std::string_view prefix, std::uint32_t depth,
                               NitroFsIndex& index);

  [[nodiscard]] std::optional<NitroFsEntry> find(std::string_view path) const;
  [[nodiscard]] bool contains(std::string_view path) const { return entries_.contains(path); }
  [[nodiscard]] const Entries& entries() const { return entries_; }
  [[nodiscard]] std::size_t size() const { return entries_.size(); }
  [[nodiscard]] bool empty() const { return entries_.empty(); }

 private:
  struct Walk;
  static Result<void> walk(Walk& walk, std::uint16_t directory_id, std::string_view prefix,
                           std::uint32_t depth);

  Entries entries_;
};

}  // namespace tessarel::containers::nitrofs
