/*
 * Opens an animation bank and copies the frame count out of each 16-byte sequence entry. The
 * result has one element per declared sequence, however many entries the data holds.
 */
#include "containers/nitro2d/nanr.hpp"

#include "containers/nitro2d/nitro_file.hpp"

namespace tessarel::containers::nitro2d {
namespace {

constexpr NitroFormat kNanr{"NANR", "RNAN", "KBNA", 40};
constexpr std::uint64_t kSequenceEntrySize = 16;

}  // namespace

Result<std::vector<NanrSequenceSummary>> parse_nanr_sequences(codecs::ByteSpan bytes) {
  auto opened = open_nitro_file(bytes, kNanr);
  if (!opened) return fail(std::move(opened.error()));
  const codecs::ByteSpan data(*opened);

  const std::uint64_t count = codecs::le16(data, 0x18);
  const std::uint64_t table = kBlockDataStart + codecs::le32(data, 0x1C);
  // Counts an entry once its first 2 bytes are inside the data, since only the frame count is
  // read; the rest keep the default of 0.
  const std::uint64_t present = records_inside(table, kSequenceEntrySize, 2, data.size());

  std::vector<NanrSequenceSummary> sequences(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    sequences[i].sequenceIndex = i;
    if (i < present) sequences[i].frameCount = codecs::le16(data, table + i * kSequenceEntrySize);
  }
  return sequences;
}

}  // namespace tessarel::containers::nitro2d
