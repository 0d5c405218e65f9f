#pragma once

#include <functional>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "containers/nitrofs/rom_image.hpp"
#include "error/rom_extractor_error.hpp"

namespace tessarel::pipeline {

// Bounds on the parts of a sound archive that are held in memory.
inline constexpr std::uint64_t kSdatHeaderSize = 64;
inline constexpr std::uint32_t kSdatMinInfoSize = 40;
inline constexpr std::uint32_t kSdatMinFatSize = 12;
inline constexpr std::uint32_t kSdatMaxBlockSize = 0x200000;
inline constexpr std::uint32_t kSdatMinWaveArchiveSize = 64;
inline constexpr std::uint32_t kSdatMaxWaveArchiveSize = 0x200000;

// Writes the cry of species `species` to "audio/cries/{species}.wav" under
// `cache_dir`, creating the parent directories. Failures are IO.
Result<void> write_cry_wav(const std::filesystem::path& cache_dir, std::uint16_t species,
                           std::vector<std::uint8_t> wav);

// Takes the wave archive of one species, as read; a failure ends the walk.
using CryArchiveSink = std::function<Result<void>(std::uint16_t species, std::vector<std::uint8_t> archive)>;

// Walks the sound archive stored at `sdat_offset` (`sdat_length` bytes) in
// `image` and hands the wave archive of each species j, 1 <= j <= `species_count`,
// that has a usable record to `take`, in species order. Read failures end the walk.
Result<void> walk_sdat_cry_archives(containers::nitrofs::RomImage& image, std::uint64_t sdat_offset,
                                    std::uint64_t sdat_length, std::uint16_t species_count,
                                    const CryArchiveSink& take);

// Walks the sound archive stored at `sdat_offset` (`sdat_length` bytes) in
// `image` and writes the first wave of wave archive j as the cry of species j,
// for 1 <= j <= `species_count`. Species without a usable or decodable wave
// archive are skipped; read and write failures end the walk. Answers the number
// of cries written.
Result<std::uint64_t> extract_sdat_cries(containers::nitrofs::RomImage& image,
                                         std::uint64_t sdat_offset, std::uint64_t sdat_length,
                                         std::uint16_t species_count,
                                         const std::filesystem::path& cache_dir);


}  // namespace tessarel::pipeline
