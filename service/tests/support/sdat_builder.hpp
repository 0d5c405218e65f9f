#pragma once

// Builder of synthetic SDAT sound archives whose wave archives are the cries of
// species: wave-archive record j holds the SWAR of species j.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tessarel::testing_support {

struct SdatWaveArchiveSpec {
  std::vector<std::uint8_t> bytes{};               // the SWAR file as stored
  std::optional<std::uint32_t> record_offset{};   // default: the record's real place; 0 = no record
  std::optional<std::uint16_t> file_id{};         // default: the FAT entry holding `bytes`
  std::optional<std::uint32_t> declared_size{};   // FAT size field; default bytes.size()
};

struct SdatSpec {
  // Record k of the wave-archive list (record 0 belongs to no species).
  std::vector<SdatWaveArchiveSpec> wave_archives{};
  std::optional<std::uint32_t> declared_record_count{};  // default: wave_archives.size()
  // FAT entries (stand-ins for sequences and banks) placed before the wave archives,
  // so file ids differ from record numbers.
  std::size_t leading_files = 3;
  std::optional<std::uint32_t> declared_info_size{};  // header field; default the real size
  std::optional<std::uint32_t> declared_fat_size{};   // header field; default the real size
};

// Layout: 64-byte header; INFO (block header, eight list offsets, the records of
// the wave archives with 0xABCD in the high half of each file id, then the
// wave-archive list as its last bytes); FAT; FILE with every file 32-byte aligned.
std::vector<std::uint8_t> build_sdat(const SdatSpec& spec);

// A 64-byte SWAR that decodes: its wave offset points back into the header, so
// the wave info block overlaps the reserved bytes (PCM16, no samples).
std::vector<std::uint8_t> minimal_swar();

// A SWAR of one PCM16 wave with `samples` copies of `value` at `rate`.
std::vector<std::uint8_t> tone_swar(std::int16_t value, std::size_t samples, std::uint16_t rate = 22050);

}  // namespace tessarel::testing_support
