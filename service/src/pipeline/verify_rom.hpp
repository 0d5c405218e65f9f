#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <utility>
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

// A digest being computed on a thread of its own.
using PendingDigest = std::shared_future<Result<std::string>>;

// The same verification with its digest computed beside the anchor and beside
// whatever the caller does next: the size and header checks in order, then the
// digest starts on its own thread (reading by absolute positions) while the
// anchor is taken. The record answered has no digest or tier yet
// (settle_verified_digest fills them in). A failed anchor waits for the digest,
// whose failure comes first, as it does in verify_rom_slot.
Result<std::pair<VerifiedSlotRecord, PendingDigest>> verify_rom_slot_digest_aside(
    RomSlotId slot, containers::nitrofs::FileRomImage& image, const ExtractionConfig& config);

// Waits for the digest and puts it and its tier into the record; its failure passes through.
Result<void> settle_verified_digest(VerifiedSlotRecord& record, const PendingDigest& digest,
                                    const KnownDumpDigests& known = kKnownDumpDigests);

// The whole of a GBA image of 512 bytes to 32 MiB.
Result<std::vector<std::uint8_t>> read_gba_rom_fully(containers::nitrofs::RomImage& image);

}  // namespace tessarel::pipeline
