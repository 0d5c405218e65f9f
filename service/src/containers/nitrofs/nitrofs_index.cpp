/*
 * Builds a map from path to file position out of a DS image's name table (FNT) and allocation
 * table (FAT). Opening reads the table locations from the header, checks them, loads both tables
 * and walks the directories recursively from the root. One Walk object is passed by reference
 * through the recursion, so its limits apply to the whole tree and not to each directory. Damaged
 * directory structure fails the walk, while a file with an unusable FAT entry is merely left out.
 */
#include "containers/nitrofs/nitrofs_index.hpp"

#include <bitset>
#include <cstddef>
#include <string>

#include "codecs/utf8_lossy.hpp"

namespace tessarel::containers::nitrofs {
namespace {

using codecs::ByteSpan;
using codecs::le16;
using codecs::le32;

constexpr std::uint64_t kHeaderTablesOffset = 0x40;

RomExtractorError corrupt_fnt(std::string reason) {
  return RomExtractorError::corrupt_container("NitroFS-FNT", std::move(reason));
}

// Writes lowercase hex without padding. The do-while makes 0 come out as "0x0".
std::string hex_id(std::uint16_t id) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[id & 0xF]);
    id = static_cast<std::uint16_t>(id >> 4);
  } while (id != 0);
  return "0x" + digits;
}

}  // namespace

// Main-table entries a directory id can name (its low 12 bits).
constexpr std::size_t kDirectorySlots = 0x1000;

// State shared by one walk. Each directory is walked at most once, so a name
// table that lists one directory in several places is refused instead of being
// walked once per path to it. Sub-table entries are counted too: directories
// whose sub-tables overlap would still visit the same bytes again, while
// disjoint sub-tables never visit more entries than the table has bytes (plus
// one shared terminator per directory). And the text of the indexed paths is
// bounded, which bounds the index's memory.
struct NitroFsIndex::Walk {
  // Views of the caller's tables, which must outlive the walk.
  ByteSpan fnt;
  ByteSpan fat;
  std::uint64_t image_length = 0;
  NitroFsIndex& index;
  std::uint64_t entry_budget = 0;
  std::uint64_t entries_visited = 0;
  // Indexed by the low 12 bits of a directory id, so ids that differ only in the top 4 bits count
  // as the same directory.
  std::bitset<kDirectorySlots> walked;
  std::uint64_t path_bytes = 0;
};

Result<NitroFsIndex> NitroFsIndex::open(RomImage& image) {
  auto length = image.length();
  if (!length) return fail(std::move(length.error()));
  const std::uint64_t image_length = *length;
  if (image_length < kMinImageLength) return fail(RomExtractorError::stream_too_small(image_length));

  auto header = read_exact_at(image, kHeaderTablesOffset, 16);
  if (!header) return fail(std::move(header.error()));
  const std::uint64_t fnt_offset = le32(*header, 0);
  const std::uint64_t fnt_size = le32(*header, 4);
  const std::uint64_t fat_offset = le32(*header, 8);
  const std::uint64_t fat_size = le32(*header, 12);
  // The fields are widened to 64 bits before they are added, so an offset plus a size cannot wrap
  // past the check. The size limits also bound the two reads below.
  if (fat_offset + fat_size > image_length || fnt_offset + fnt_size > image_length ||
      fnt_size < kMinTableSize || fnt_size > kMaxFntSize || fat_size < kMinTableSize ||
      fat_size > kMaxFatSize) {
    return fail(RomExtractorError::corrupt_container("NitroFS",
                                                     "FNT/FAT offsets out of bounds or invalid"));
  }

  auto fnt = read_exact_at(image, fnt_offset, static_cast<std::size_t>(fnt_size));
  if (!fnt) return fail(std::move(fnt.error()));
  auto fat = read_exact_at(image, fat_offset, static_cast<std::size_t>(fat_size));
  if (!fat) return fail(std::move(fat.error()));

  NitroFsIndex index;
  if (auto walked = walk_dir(*fnt, *fat, image_length, kRootDirectoryId, "", 0, index); !walked) {
    return fail(std::move(walked.error()));
  }
  return index;
}

// Each call starts with fresh limits. If it fails, files added before the error stay in `index`;
// open discards its index in that case.
Result<void> NitroFsIndex::walk_dir(ByteSpan fnt, ByteSpan fat, std::uint64_t image_length,
                                    std::uint16_t directory_id, std::string_view prefix,
                                    std::uint32_t depth, NitroFsIndex& index) {
  // One visit per table byte plus one terminator per possible directory: a 256-byte table allows
  // 256 + 4096 = 4352.
  const std::uint64_t budget = static_cast<std::uint64_t>(fnt.size()) + kDirectorySlots;
  Walk state{fnt, fat, image_length, index, budget, 0, {}, 0};
  return walk(state, directory_id, prefix, depth);
}

Result<void> NitroFsIndex::walk(Walk& w, std::uint16_t directory_id, std::string_view prefix,
                                std::uint32_t depth) {
  // The root has depth 0, so 16 levels below it are accepted and the 17th fails. This also bounds
  // the call stack.
  if (depth > kMaxDirectoryDepth) {
    return fail(corrupt_fnt("directory recursion depth exceeded 16"));
  }
  const ByteSpan fnt = w.fnt;
  // Id 0xF003 names slot 3, whose 8-byte main-table entry starts at byte 24.
  const std::size_t slot = directory_id & 0x0FFF;
  const std::size_t main_entry = slot * 8;
  if (main_entry + 8 > fnt.size()) {
    return fail(corrupt_fnt("FNT directory index " + hex_id(directory_id) + " out of bounds"));
  }
  if (w.walked.test(slot)) {
    return fail(corrupt_fnt("FNT directory " + hex_id(directory_id) + " listed more than once"));
  }
  // Marked before the entries are read, so a directory that contains itself or a parent is caught
  // on re-entry.
  w.walked.set(slot);
  // The main entry gives the sub-table's offset and the id of the directory's first file. Later
  // files get consecutive ids, which the name table does not store.
  std::size_t h = le32(fnt, main_entry);
  std::uint16_t file_id = le16(fnt, main_entry + 4);
  if (h >= fnt.size()) return {};

  while (true) {
    if (w.entries_visited == w.entry_budget) {
      return fail(corrupt_fnt("FNT directory graph exceeds " + std::to_string(w.entry_budget) +
                              " entry visits"));
    }
    ++w.entries_visited;

    const std::uint8_t b = fnt[h];
    // A zero byte ends the directory. Otherwise the top bit marks a subdirectory and the low 7
    // bits give the name length: 0x85 is a subdirectory with a 5-byte name.
    if (b == 0) return {};
    const std::size_t name_length = b & 0x7F;
    const std::size_t name_start = h + 1;
    h = name_start + name_length;
    if (h > fnt.size()) return fail(corrupt_fnt("truncated FNT entry name"));

    std::string path(prefix);
    path += '/';
    path += codecs::decode_utf8_lossy(fnt.subspan(name_start, name_length));

    if ((b & 0x80) != 0) {
      // The subtraction cannot wrap, because h was just checked against the table size.
      if (fnt.size() - h < 2) return fail(corrupt_fnt("truncated FNT subdirectory ID"));
      const std::uint16_t sub_id = le16(fnt, h);
      // `path` outlives the recursive call, which only views it as its prefix.
      if (auto walked = walk(w, sub_id, path, depth + 1); !walked) return walked;
      h += 2;
    } else {
      const std::size_t fat_entry = static_cast<std::size_t>(file_id) * 8;
      if (fat_entry + 8 <= w.fat.size()) {
        const std::uint64_t start = le32(w.fat, fat_entry);
        const std::uint64_t end = le32(w.fat, fat_entry + 4);
        if (end >= start && end <= w.image_length) {
          // Counted before the path is moved from. A repeated path is counted again, although it
          // replaces the earlier entry.
          w.path_bytes += path.size();
          if (w.path_bytes > kMaxIndexedPathBytes) {
            return fail(corrupt_fnt("FNT file paths exceed " + std::to_string(kMaxIndexedPathBytes) +
                                    " bytes"));
          }
          w.index.entries_.insert_or_assign(std::move(path),
                                            NitroFsEntry{file_id, start, end - start});
        }
      }
      // Advances for skipped files too, or every later name in the directory would be paired with
      // the wrong FAT entry. It stops at 0xFFFF instead of wrapping to 0.
      if (file_id != 0xFFFF) ++file_id;
    }
    // A table that ends right after an entry closes the directory as a terminator would.
    if (h >= fnt.size()) return {};
  }
}

std::optional<NitroFsEntry> NitroFsIndex::find(std::string_view path) const {
  const auto it = entries_.find(path);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

}  // namespace tessarel::containers::nitrofs
