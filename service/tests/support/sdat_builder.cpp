/*
 * Assembles a sound archive in memory, with hooks for making its declared sizes, counts and
 * offsets disagree with its content. The INFO block is built first in its own buffer, because its
 * length decides where the FAT and FILE blocks start. The output then grows block by block, with
 * FAT entries patched as each file is placed and the header written last, once the sizes are
 * known. Two helpers supply small SWAR files to use as archive content.
 */
#include "support/sdat_builder.hpp"

#include <algorithm>

#include "support/byte_writer.hpp"
#include "support/swar_builder.hpp"

namespace tessarel::testing_support {
namespace {

constexpr std::size_t kHeaderSize = 0x40;
constexpr std::size_t kInfoListOffsets = 8;  // sequences, ..., wave archives (4th), ..., streams
constexpr std::uint32_t kFileIdHighBits = 0xABCD0000;

}  // namespace

std::vector<std::uint8_t> build_sdat(const SdatSpec& spec) {
  const std::size_t archive_count = spec.wave_archives.size();

  // INFO: block header and list offsets, one 4-byte record per wave archive, an
  // empty list shared by the other seven kinds, and the wave-archive list last.
  std::vector<std::uint8_t> info;
  append_text(info, "INFO");
  append_le32(info, 0);
  // 8 bytes of block header, 32 of list offsets and 24 of zero padding put the first record at
  // offset 64.
  info.resize(8 + 4 * kInfoListOffsets + 24, 0);
  const std::size_t records_at = info.size();
  for (std::size_t k = 0; k < archive_count; ++k) {
    const auto& archive = spec.wave_archives[k];
    // Archives follow the leading files in the FAT, so with 3 leading files archive 0 gets file id
    // 3.
    const auto file_id = archive.file_id.value_or(static_cast<std::uint16_t>(spec.leading_files + k));
    // The id is only the low 16 bits; a reader that takes the whole word gets a number far beyond
    // the FAT.
    append_le32(info, kFileIdHighBits | file_id);
  }
  const std::size_t empty_list_at = info.size();
  append_le32(info, 0);
  const std::size_t wave_list_at = info.size();
  append_le32(info, spec.declared_record_count.value_or(static_cast<std::uint32_t>(archive_count)));
  for (std::size_t k = 0; k < archive_count; ++k) {
    // Counted from the start of the INFO block, not of the file: record 2 is at 64 + 8 = 72.
    const auto real = static_cast<std::uint32_t>(records_at + 4 * k);
    append_le32(info, spec.wave_archives[k].record_offset.value_or(real));
  }
  for (std::size_t list = 0; list < kInfoListOffsets; ++list) {
    put_le32(info, 8 + 4 * list, static_cast<std::uint32_t>(list == 3 ? wave_list_at : empty_list_at));
  }
  put_le32(info, 4, static_cast<std::uint32_t>(info.size()));

  // Files: the leading stand-ins, then the wave archives.
  std::vector<std::vector<std::uint8_t>> files(spec.leading_files, bytes_of("stand-in file"));
  for (const auto& archive : spec.wave_archives) files.push_back(archive.bytes);

  // A 12-byte block header plus 16 bytes per file: 3 leading files and 2 archives make 12 + 80 =
  // 92.
  const std::size_t fat_size = 12 + 16 * files.size();
  const std::size_t info_at = kHeaderSize;
  const std::size_t fat_at = info_at + info.size();
  const std::size_t file_block_at = fat_at + fat_size;

  std::vector<std::uint8_t> out(kHeaderSize, 0);
  out.insert(out.end(), info.begin(), info.end());
  append_text(out, "FAT ");
  append_le32(out, static_cast<std::uint32_t>(fat_size));
  append_le32(out, static_cast<std::uint32_t>(files.size()));
  // Zero-fills the FAT entries so the loop below can patch them in place; the last 8 bytes of each
  // entry stay zero.
  out.resize(file_block_at, 0);
  append_text(out, "FILE");
  append_le32(out, 0);
  append_le32(out, static_cast<std::uint32_t>(files.size()));
  append_le32(out, 0);
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Padding must come before the offset is recorded, or the entry would point at the padding
    // instead of the file.
    pad_to_multiple(out, 32);
    const std::size_t entry = fat_at + 12 + 16 * i;
    put_le32(out, entry, static_cast<std::uint32_t>(out.size()));
    std::uint32_t size = static_cast<std::uint32_t>(files[i].size());
    // An override changes only the FAT field; the bytes are still stored whole.
    if (i >= spec.leading_files) size = spec.wave_archives[i - spec.leading_files].declared_size.value_or(size);
    put_le32(out, entry + 4, size);
    out.insert(out.end(), files[i].begin(), files[i].end());
  }
  put_le32(out, file_block_at + 4, static_cast<std::uint32_t>(out.size() - file_block_at));

  const auto magic = bytes_of("SDAT");
  std::copy(magic.begin(), magic.end(), out.begin());
  put_le16(out, 4, 0xFEFF);
  put_le16(out, 6, 0x0100);
  put_le32(out, 8, static_cast<std::uint32_t>(out.size()));
  put_le16(out, 12, static_cast<std::uint16_t>(kHeaderSize));
  put_le16(out, 14, 4);
  put_le32(out, 0x18, static_cast<std::uint32_t>(info_at));
  // This override reaches only the header; the size inside the INFO block itself stays the real
  // one.
  put_le32(out, 0x1C, spec.declared_info_size.value_or(static_cast<std::uint32_t>(info.size())));
  put_le32(out, 0x20, static_cast<std::uint32_t>(fat_at));
  put_le32(out, 0x24, spec.declared_fat_size.value_or(static_cast<std::uint32_t>(fat_size)));
  put_le32(out, 0x28, static_cast<std::uint32_t>(file_block_at));
  put_le32(out, 0x2C, static_cast<std::uint32_t>(out.size() - file_block_at));
  return out;
}

std::vector<std::uint8_t> minimal_swar() {
  std::vector<std::uint8_t> out;
  append_text(out, "SWAR");
  out.resize(16, 0);
  append_text(out, "DATA");
  out.resize(64, 0);
  // Wave info at 52: type 1 (PCM16), rate 22050; its timer and loop start are the
  // wave count (1) and its loop length is the offset field, so no data follows.
  out[52] = 1;
  put_le16(out, 54, 22050);
  // One 32-bit word read in two ways: as the wave count it is 1, as wave info its low half is
  // timer 1 and its high half loop start 0.
  put_le32(out, 56, 1);
  put_le32(out, 60, 52);
  return out;
}

std::vector<std::uint8_t> tone_swar(std::int16_t value, std::size_t samples, std::uint16_t rate) {
  const std::vector<std::int16_t> pcm(samples, value);
  const SwavSpec wave{.wave_type = 1, .sample_rate = rate, .data = pcm16_data(pcm)};
  // The span only borrows the local wave, which is enough because build_swar copies the bytes into
  // its result before returning.
  return build_swar(std::span<const SwavSpec>(&wave, 1));
}

}  // namespace tessarel::testing_support
