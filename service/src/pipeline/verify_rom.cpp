/*
 * Verifies a ROM image against the slot it is meant for and builds a record of the findings. The
 * length and header checks run first, so an unsuitable image is refused before the costly work
 * starts. The whole-file digest then runs on its own thread while the calling thread takes the
 * anchor. `verify_rom_slot` settles the digest before it returns; callers of the digest-aside
 * variant must settle it themselves before relying on the record's hash or tier.
 */
#include "pipeline/verify_rom.hpp"

#include <algorithm>
#include <string>

#include "pipeline/ds_slot_anchors.hpp"
#include "pipeline/gba_slot_anchor.hpp"
#include "pipeline/rom_slot_layout.hpp"
#include "pipeline/sha1_digest.hpp"

namespace tessarel::pipeline {
namespace {

namespace nitrofs = containers::nitrofs;

bool is_game_code_byte(std::uint8_t b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_';
}

Result<std::uint64_t> checked_length(nitrofs::RomImage& image) {
  auto length = image.length();
  if (!length) return fail(std::move(length.error()));
  // An image of exactly 512 bytes passes.
  if (*length < kMinRomImageLength) return fail(RomExtractorError::stream_too_small(*length));
  return *length;
}

// Used for the wrong-slot message: the prefixes "AB" and "CD" would give "AB/CD", and an empty
// list gives an empty string.
std::string joined_prefixes(const RomSlotLayout& layout) {
  std::string out;
  for (std::string_view prefix : layout.code_prefixes) {
    if (!out.empty()) out += '/';
    out += prefix;
  }
  return out;
}

struct HeaderFields {
  std::string game_code;
  std::uint8_t revision = 0;
};

// Steps 3 to 6: game code, revision and the slot's accepted prefixes.
Result<HeaderFields> read_slot_header(RomSlotId slot, nitrofs::RomImage& image) {
  const RomSlotLayout& layout = rom_slot_layout(slot);
  auto code = nitrofs::read_exact_at(image, layout.game_code_offset, 4);
  if (!code) return fail(std::move(code.error()));
  // Runs before the code is turned into a string, so the code quoted in the wrong-slot error is
  // plain ASCII.
  if (!std::ranges::all_of(*code, is_game_code_byte)) return fail(RomExtractorError::invalid_game_code());
  HeaderFields header{std::string(code->begin(), code->end())};
  auto revision = nitrofs::read_exact_at(image, layout.revision_offset, 1);
  if (!revision) return fail(std::move(revision.error()));
  header.revision = (*revision)[0];
  if (!slot_accepts_game_code(slot, header.game_code)) {
    return fail(RomExtractorError::wrong_slot_game_code(std::string(slot.name()), joined_prefixes(layout),
                                                        header.game_code));
  }
  return header;
}

Result<std::string> slot_anchor(RomSlotId slot, nitrofs::RomImage& image, const ExtractionConfig& config) {
  // A DS image is handed on as an open image, while the other kind is first loaded whole because
  // its anchor is taken from bytes in memory.
  if (rom_slot_layout(slot).kind == RomImageKind::Ds) return ds_slot_anchor(slot, image, config);
  auto bytes = read_gba_rom_fully(image);
  if (!bytes) return fail(std::move(bytes.error()));
  return gba_slot_anchor(slot, *bytes, config);
}

}  // namespace

Result<VerifiedSlotRecord> verify_rom_slot(RomSlotId slot, nitrofs::FileRomImage& image,
                                           const ExtractionConfig& config, const KnownDumpDigests& known) {
  auto verified = verify_rom_slot_digest_aside(slot, image, config);
  if (!verified) return fail(std::move(verified.error()));
  if (auto settled = settle_verified_digest(verified->first, verified->second, known); !settled) {
    return fail(std::move(settled.error()));
  }
  // The explicit move is needed because a member of a local pair is not moved implicitly on
  // return.
  return std::move(verified->first);
}

Result<std::pair<VerifiedSlotRecord, PendingDigest>> verify_rom_slot_digest_aside(RomSlotId slot,
                                                                                   nitrofs::FileRomImage& image,
                                                                                   const ExtractionConfig& config) {
  auto length = checked_length(image);
  if (!length) return fail(std::move(length.error()));
  auto header = read_slot_header(slot, image);
  if (!header) return fail(std::move(header.error()));
  const int fd = image.file().fd();
  // The thread holds only the descriptor number, so the image must stay open until the digest is
  // ready. The async policy starts the work now instead of deferring it to the first get().
  // Dropping the last copy of the future waits for the thread to finish.
  PendingDigest digest = std::async(std::launch::async, [fd] { return sha1_hex_of_file(fd); }).share();
  auto anchor = slot_anchor(slot, image, config);
  if (!anchor) {
    // A shared future's get() gives a const reference, so this error is copied where the others
    // are moved.
    if (const auto& sha1 = digest.get(); !sha1) return fail(sha1.error());
    return fail(std::move(anchor.error()));
  }
  VerifiedSlotRecord record{
      .slotId = slot,
      .gameCode = std::move(header->game_code),
      .revision = header->revision,
      .byteLength = *length,
      .sha1Hex = {},
      .tier = VerificationTier::verified_compatible,
      .anchorFingerprint = std::move(*anchor),
  };
  return std::pair{std::move(record), std::move(digest)};
}

Result<void> settle_verified_digest(VerifiedSlotRecord& record, const PendingDigest& digest,
                                    const KnownDumpDigests& known) {
  const auto& sha1 = digest.get();
  // Returns before touching the record, so a failed digest leaves its hash and tier as they were.
  if (!sha1) return fail(sha1.error());
  record.sha1Hex = *sha1;
  record.tier = known.contains(record.slotId, *sha1) ? VerificationTier::verified_exact
                                                     : VerificationTier::verified_compatible;
  return {};
}

Result<std::vector<std::uint8_t>> read_gba_rom_fully(nitrofs::RomImage& image) {
  auto length = checked_length(image);
  if (!length) return fail(std::move(length.error()));
  // Tested before the read so that an oversized image is never loaded. The limit itself is
  // accepted: 33554432 bytes pass and one more fails.
  if (*length > kMaxGbaRomLength) {
    return fail(RomExtractorError::corrupt_container(
        "GBA-ROM", "GBA stream size " + std::to_string(*length) + " exceeds 32 MiB limit"));
  }
  return nitrofs::read_exact_at(image, 0, static_cast<std::size_t>(*length));
}

}  // namespace tessarel::pipeline
