/*
 * Locates the members of a NARC archive inside a ROM image and reads them on demand. Parsing
 * follows the chunks in order, BTAF, BTNF, GMIF, each found from the size of the one before, and
 * keeps only the member table and the payload's place. Member ranges are not checked while
 * parsing; read_member checks a range when it is asked for, so one bad member leaves the others
 * readable.
 */
#include "containers/nitrofs/narc_index.hpp"

#include <algorithm>
#include <string>
#include <string_view>

namespace tessarel::containers::nitrofs {
namespace {

using codecs::ByteSpan;
using codecs::le32;

RomExtractorError corrupt_narc(std::string reason) {
  return RomExtractorError::corrupt_container("NARC", std::move(reason));
}

// Does not check the length: the caller must supply at least `at` plus the magic's size in bytes.
bool has_magic(ByteSpan bytes, std::size_t at, std::string_view magic) {
  return std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

// Reads the 8-byte chunk header at `position`: its magic must be `magic`; gives
// the chunk size.
Result<std::uint32_t> read_chunk_size(RomImage& image, std::uint64_t position,
                                      std::string_view magic, std::string missing_reason) {
  auto header = read_exact_at(image, position, 8);
  if (!header) return fail(std::move(header.error()));
  if (!has_magic(*header, 0, magic)) return fail(corrupt_narc(std::move(missing_reason)));
  return le32(*header, 4);
}

}  // namespace

// Positions are 64-bit sums of the entry's offset and 32-bit fields. The image passed to
// read_member later must be the same one, since payload_offset is absolute.
Result<NarcIndex> NarcIndex::parse(RomImage& image, const NitroFsEntry& entry) {
  // 44 bytes is an archive with no members: 16 of file header, 12 of BTAF header and count, and 8
  // each for the BTNF and GMIF headers.
  if (entry.length < kNarcMinLength) {
    return fail(corrupt_narc("NARC slice smaller than minimum header"));
  }
  const std::uint64_t origin = entry.offset;
  auto head = read_exact_at(image, origin, 28);
  if (!head) return fail(std::move(head.error()));
  if (!has_magic(*head, 0, "NARC") || !has_magic(*head, 16, "BTAF")) {
    return fail(corrupt_narc("missing NARC/BTAF magic"));
  }
  const std::uint64_t btaf_size = le32(*head, 20);
  const std::uint32_t count = le32(*head, 24);
  // Checked before the table is read, which caps that buffer at 100000 * 8 = 800000 bytes.
  if (count > kNarcMaxMembers) {
    return fail(corrupt_narc("unreasonable NARC entry count " + std::to_string(count)));
  }

  auto table = read_exact_at(image, origin + 28, static_cast<std::size_t>(count) * 8);
  if (!table) return fail(std::move(table.error()));
  NarcIndex index;
  index.members.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    index.members.push_back({le32(*table, i * 8), le32(*table, i * 8 + 4)});
  }

  // The next chunk is placed by BTAF's declared size, not by the member count.
  const std::uint64_t btnf_position = origin + 16 + btaf_size;
  auto btnf_size = read_chunk_size(image, btnf_position, "BTNF", "missing BTNF chunk magic");
  if (!btnf_size) return fail(std::move(btnf_size.error()));
  const std::uint64_t gmif_position = btnf_position + *btnf_size;
  auto gmif_size = read_chunk_size(image, gmif_position, "GMIF", "missing GMIF chunk magic");
  if (!gmif_size) return fail(std::move(gmif_size.error()));

  index.payload_offset = gmif_position + 8;
  // The chunk size includes its own 8-byte header. A smaller value gives an empty payload instead
  // of wrapping around.
  index.payload_size = *gmif_size >= 8 ? *gmif_size - 8 : 0;
  return index;
}

Result<std::vector<std::uint8_t>> NarcIndex::read_member(RomImage& image, std::size_t index) const {
  if (index >= members.size()) {
    return fail(corrupt_narc("NARC entry index " + std::to_string(index) + " out of range"));
  }
  const NarcMember member = members[index];
  // The order check keeps the subtraction below from wrapping. With a payload of 100 bytes, an end
  // of 116 passes and 117 fails.
  if (member.end < member.start || member.end > payload_size + kNarcMemberEndTolerance) {
    return fail(corrupt_narc("invalid NARC entry range " + std::to_string(member.start) + ".." +
                             std::to_string(member.end)));
  }
  const std::uint64_t size = member.end - member.start;
  if (size == 0) return std::vector<std::uint8_t>{};
  // Bounds the allocation, as read_exact_at leaves that to its caller.
  if (size > kNarcMaxMemberSize) {
    return fail(corrupt_narc("NARC entry size " + std::to_string(size) + " exceeds 16 MiB bound"));
  }
  return read_exact_at(image, payload_offset + member.start, static_cast<std::size_t>(size));
}

}  // namespace tessarel::containers::nitrofs
