/*
 * Extracts one wave archive per species from a sound archive embedded in a ROM image and saves its
 * first wave as a WAV file. The walk checks the header, loads the INFO and FAT blocks whole, then
 * resolves each species number through INFO to a file id and through FAT to an offset and size.
 * Archives are read one at a time and moved into a callback, which decodes and writes them. A bad
 * header or a failed read ends the walk, whereas a species that cannot be located or decoded is
 * passed over.
 */
#include "pipeline/sdat_cries.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "codecs/audio/swar.hpp"
#include "codecs/bytes.hpp"
#include "pipeline/cache_files.hpp"

namespace tessarel::pipeline {
namespace {

using codecs::ByteSpan;
using codecs::le32;
using containers::nitrofs::read_exact_at;
using containers::nitrofs::RomImage;

// Offset of the wave-archive record list's offset within the INFO block.
constexpr std::uint64_t kWaveArchiveListField = 0x14;
// FAT entries start after the block's 12-byte header and are 16 bytes each.
constexpr std::uint64_t kFatEntriesStart = 12;
constexpr std::uint64_t kFatEntrySize = 16;

RomExtractorError corrupt_sdat(std::string reason) {
  return RomExtractorError::corrupt_container("SDAT", std::move(reason));
}

// The 32-bit field at `at` when all four bytes lie inside `block`.
std::optional<std::uint32_t> field_at(ByteSpan block, std::uint64_t at) {
  // Testing `at` against the size first keeps the unsigned subtraction from wrapping, and
  // subtracting avoids the overflow that `at + 4` could meet. In a 40-byte block, 36 is the last
  // offset that passes.
  if (at > block.size() || block.size() - at < 4) return std::nullopt;
  return le32(block, static_cast<std::size_t>(at));
}

struct WaveArchiveLocation {
  std::uint32_t offset = 0;  // from the SDAT's first byte
  std::uint32_t size = 0;
};

// Where the wave archive of species `species` lies, or nothing when its record
// or FAT entry is missing or its size is out of bounds.
std::optional<WaveArchiveLocation> locate_wave_archive(ByteSpan info, ByteSpan fat,
                                                       std::uint32_t list_offset,
                                                       std::uint16_t species) {
  // The list opens with a 4-byte count, so the record of species 25 sits at list_offset + 4 + 100.
  // The sum is taken in 64 bits so that a large list_offset cannot wrap round to a place inside
  // the block.
  const auto record = field_at(info, std::uint64_t{list_offset} + 4 + 4 * std::uint64_t{species});
  // A record offset of 0 counts as no archive. Other values are taken from the start of INFO, not
  // from the list.
  if (!record || *record == 0) return std::nullopt;
  const auto file_id = field_at(info, *record);
  if (!file_id) return std::nullopt;
  // Only the low 16 bits of the field select the FAT entry. File id 3 gives 12 + 16 * 3 = 60, so
  // its offset is read at 60 and its size at 64.
  const std::uint64_t entry = kFatEntriesStart + kFatEntrySize * (*file_id & 0xFFFF);
  const auto offset = field_at(fat, entry);
  const auto size = field_at(fat, entry + 4);
  if (!offset || !size) return std::nullopt;
  // Both bounds are inclusive. The caller allocates a buffer of this size, so the upper one caps
  // that allocation at 2 MiB.
  if (*size < kSdatMinWaveArchiveSize || *size > kSdatMaxWaveArchiveSize) return std::nullopt;
  return WaveArchiveLocation{*offset, *size};
}

}  // namespace

Result<void> write_cry_wav(const std::filesystem::path& cache_dir, std::uint16_t species,
                           std::vector<std::uint8_t> wav) {
  const auto path = cache_dir / "audio" / "cries" / (std::to_string(species) + ".wav");
  return write_file_creating_parents(
      path, std::string_view(reinterpret_cast<const char*>(wav.data()), wav.size()));
}

Result<void> walk_sdat_cry_archives(RomImage& image, std::uint64_t sdat_offset, std::uint64_t sdat_length,
                                    std::uint16_t species_count, const CryArchiveSink& take) {
  if (sdat_length < kSdatHeaderSize) return fail(corrupt_sdat("SDAT smaller than 64-byte header"));
  auto header = read_exact_at(image, sdat_offset, kSdatHeaderSize);
  if (!header) return fail(std::move(header.error()));
  if (std::string_view(reinterpret_cast<const char*>(header->data()), 4) != "SDAT") {
    return fail(corrupt_sdat("missing SDAT magic"));
  }
  // These four fields end at byte 0x27, inside the 64 bytes just read, so they need no bounds
  // check of their own.
  const std::uint32_t info_offset = le32(*header, 0x18);
  const std::uint32_t info_size = le32(*header, 0x1C);
  const std::uint32_t fat_offset = le32(*header, 0x20);
  const std::uint32_t fat_size = le32(*header, 0x24);
  // The minimum for INFO also guarantees that the list field at 0x14 can be read unchecked further
  // down, and the maximum limits what each block may allocate.
  if (fat_size < kSdatMinFatSize || fat_size > kSdatMaxBlockSize || info_size < kSdatMinInfoSize ||
      info_size > kSdatMaxBlockSize) {
    return fail(corrupt_sdat("invalid SDAT INFO/FAT chunk sizes"));
  }
  auto info = read_exact_at(image, sdat_offset + info_offset, info_size);
  if (!info) return fail(std::move(info.error()));
  auto fat = read_exact_at(image, sdat_offset + fat_offset, fat_size);
  if (!fat) return fail(std::move(fat.error()));

  const std::uint32_t list_offset = le32(*info, kWaveArchiveListField);
  // A count that lies outside the block is read as 0, so the walk then succeeds without handing
  // over an archive.
  const std::uint32_t record_count = field_at(*info, list_offset).value_or(0);

  // Record 0 is never visited, and a count of 10 makes 9 the last usable index. The counter is
  // wider than `species_count` so that the loop can end when that is 65535; a 16-bit counter would
  // wrap to 0.
  for (std::uint32_t j = 1; j <= species_count && j < record_count; ++j) {
    const auto species = static_cast<std::uint16_t>(j);
    const auto location = locate_wave_archive(*info, *fat, list_offset, species);
    if (!location) continue;
    std::vector<std::uint8_t> archive(location->size);
    if (auto sought = image.seek(sdat_offset + location->offset); !sought) {
      return fail(std::move(sought.error()));
    }
    if (auto read = image.read_exact(archive); !read) return fail(std::move(read.error()));
    if (auto taken = take(species, std::move(archive)); !taken) return taken;
  }
  return {};
}

Result<std::uint64_t> extract_sdat_cries(RomImage& image, std::uint64_t sdat_offset,
                                         std::uint64_t sdat_length, std::uint16_t species_count,
                                         const std::filesystem::path& cache_dir) {
  std::uint64_t written = 0;
  auto walked = walk_sdat_cry_archives(
      image, sdat_offset, sdat_length, species_count,
      [&](std::uint16_t species, std::vector<std::uint8_t> archive) -> Result<void> {
        auto wav = codecs::audio::decode_swar_first_wave_to_wav(archive);
        // Success is returned for an archive that does not decode, because an error would end the
        // walk and lose the species after it.
        if (!wav) return {};
        if (auto saved = write_cry_wav(cache_dir, species, std::move(*wav)); !saved) return saved;
        // Counted only once the file is saved, so skipped species do not appear in the total.
        ++written;
        return {};
      });
  if (!walked) return fail(std::move(walked.error()));
  return written;
}

}  // namespace tessarel::pipeline
