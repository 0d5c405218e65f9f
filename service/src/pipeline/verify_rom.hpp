#pragma once

#include <cstdint>
#include <vector>

#include "containers/nitrofs/rom_image.hpp"
#include "error/rom_extractor_error.hpp"
#include "pipeline/extraction_config.hpp"
#include "pipeline/known_dumps.hpp"
#include "pipeline/records.hpp"

namespace tessarel::pipeline {

// Smallest image any slot accepts.
inline constexpr std::uint64_t kMinRomImageLength = 512;
// Largest GBA image that is read whole into memory.
inline constexpr std::uint64_t kMaxGbaRomLength = 0x2000000;

// Checks that `image` is a dump of the game `slot` expects (size, header game
// code, accepted code prefix, SHA-1 of the whole file, graphics anchor) and
// records what it found. The digest decides only the tier: `verified_exact` when
// it is among the slot's `known` digests. The image is read by absolute
// positions; its file position afterwards is unspecified. The caller opens and
// closes the file.
Result<VerifiedSlotRecord> verify_rom_slot(RomSlotId slot, containers::nitrofs::FileRomImage& image,
                                           const ExtractionConfig& config,
                                           const KnownDumpDigests& known = kKnownDumpDigests);

// The whole of a GBA image of 512 bytes to 32 MiB.
Result<std::vector<std::uint8_t>> read_gba_rom_fully(containers::nitrofs::RomImage& image);

}  // namespace tessarel::pipeline
