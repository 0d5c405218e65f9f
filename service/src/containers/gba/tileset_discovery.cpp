/*
 * Searches a GBA image for its table of tile-set records and identifies the image by a hash of the
 * first set's data. At each 4-byte step a cheap pretest comes first, then consecutive records are
 * read until one fails, and the first run that is long enough wins. Only then is the fingerprint
 * computed from record 0 and, in strict mode, compared with the expected one. The record checks
 * also guarantee the byte ranges that the fingerprint step reads, so they must not be loosened on
 * their own.
 */
#include "containers/gba/tileset_discovery.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>

#include "containers/gba/tileset_anchors.hpp"

namespace tessarel::containers::gba {
namespace {

using codecs::ByteSpan;
using codecs::le32;

// Four flag bytes followed by five 32-bit words.
constexpr std::size_t kRecordSize = 24;
constexpr std::size_t kFirstCandidate = 192;
constexpr std::size_t kCandidateStep = 4;
constexpr std::size_t kMaxRunRecords = 76;
constexpr std::size_t kMinSlack = 256;
constexpr std::size_t kPaletteBlockBytes = 512;
constexpr std::size_t kAnchorPaletteBytes = 64;
constexpr std::size_t kAnchorAttributeBytes = 64;
constexpr std::uint8_t kLz10Magic = 0x10;

// Where the two game-specific words sit in a record.
struct RecordLayout {
  std::size_t callback_at;
  std::size_t attributes_at;
};

// The attribute pointer and the callback swap places between the two layouts. The wrong layout
// makes a record with a null callback fail, since the attribute pointer may not be null.
constexpr RecordLayout layout_of(GbaGame game) {
  return game == GbaGame::FireRed ? RecordLayout{16, 20} : RecordLayout{20, 16};
}

std::string_view slot_id_of(GbaGame game) {
  return game == GbaGame::FireRed ? "slot1_firered" : "slot2_emerald";
}

// Subtracts only after the first comparison, so neither a large offset nor offset + length can
// wrap around. An offset equal to the image length fits only a length of 0.
bool fits(std::size_t offset, std::size_t length, std::size_t image_length) {
  return offset <= image_length && image_length - offset >= length;
}

// The record at `at` as a header, or nothing when it fails any structural test.
std::optional<GbaTilesetHeader> read_record(ByteSpan image, std::size_t at, RecordLayout layout) {
  const std::size_t n = image.size();
  if (!fits(at, kRecordSize, n)) return std::nullopt;
  const std::uint8_t compressed = image[at];
  const std::uint8_t secondary = image[at + 1];
  if (compressed > 1 || secondary > 1 || image[at + 2] != 0 || image[at + 3] != 0) {
    return std::nullopt;
  }

  // Early exits: in most images the first pointer test already fails.
  const std::uint32_t tiles = le32(image, at + 4);
  if (!is_valid_image_pointer(tiles, n)) return std::nullopt;
  const std::uint32_t palettes = le32(image, at + 8);
  if (!is_valid_image_pointer(palettes, n)) return std::nullopt;
  const std::uint32_t metatiles = le32(image, at + 12);
  if (!is_valid_image_pointer(metatiles, n)) return std::nullopt;
  const std::uint32_t attributes = le32(image, at + layout.attributes_at);
  if (!is_valid_image_pointer(attributes, n)) return std::nullopt;
  const std::uint32_t callback = le32(image, at + layout.callback_at);
  // The callback is the one pointer that may be null.
  if (callback != 0 && !is_valid_image_pointer(callback, n)) return std::nullopt;

  GbaTilesetHeader header{
      .tiles_offset = image_offset_of(tiles),
      .palettes_offset = image_offset_of(palettes),
      .metatiles_offset = image_offset_of(metatiles),
      .metatile_attributes_offset = image_offset_of(attributes),
      .compressed = compressed == 1,
      .secondary = secondary == 1,
  };
  // anchor_fingerprint later takes 64 attribute bytes and the first 64 of these 512 palette bytes
  // without a check of its own.
  if (!fits(header.metatile_attributes_offset, kAnchorAttributeBytes, n) ||
      !fits(header.palettes_offset, kPaletteBlockBytes, n)) {
    return std::nullopt;
  }
  if (header.compressed && image[header.tiles_offset] != kLz10Magic) return std::nullopt;
  return header;
}

// Cheap test of a run start: a primary record's flag bytes and, so that zero
// runs are rejected without reading the whole record, its tiles pointer. The
// caller guarantees a whole record at `at`.
bool passes_pretest(ByteSpan image, std::size_t at) {
  // The second flag must be 0 here though read_record also accepts 1, so a run starts at a primary
  // record while later ones may be secondary.
  return image[at] <= 1 && image[at + 1] == 0 && image[at + 2] == 0 && image[at + 3] == 0 &&
         is_valid_image_pointer(le32(image, at + 4), image.size());
}

// Reads consecutive valid records from `at` into `run`; returns how many.
std::size_t read_run(ByteSpan image, std::size_t at, RecordLayout layout,
                     std::array<GbaTilesetHeader, kMaxRunRecords>& run) {
  std::size_t length = 0;
  while (length < kMaxRunRecords) {
    auto header = read_record(image, at + kRecordSize * length, layout);
    if (!header) break;
    run[length++] = *header;
  }
  return length;
}

// Needs a header that passed read_record, whose range checks cover both subspans. The palette
// bytes are hashed before the attribute bytes, and that order is part of the fingerprint.
Result<std::string> anchor_fingerprint(ByteSpan image, const GbaTilesetHeader& first) {
  std::array<std::uint8_t, kAnchorPaletteBytes + kAnchorAttributeBytes> input{};
  const auto palettes = image.subspan(first.palettes_offset, kAnchorPaletteBytes);
  const auto attributes = image.subspan(first.metatile_attributes_offset, kAnchorAttributeBytes);
  std::ranges::copy(palettes, input.begin());
  std::ranges::copy(attributes, input.begin() + kAnchorPaletteBytes);

  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int digest_length = 0;
  if (EVP_Digest(input.data(), input.size(), digest.data(), &digest_length, EVP_sha256(),
                 nullptr) != 1 ||
      digest_length < 8) {
    return fail(RomExtractorError::io("SHA-256 digest failed"));
  }
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string text;
  text.reserve(16);
  for (std::size_t i = 0; i < 8; ++i) {
    // High half first: a byte 0xCF gives "cf".
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0x0F]);
  }
  return text;
}

}  // namespace

Result<GbaTilesetScan> discover_gba_tileset_headers(ByteSpan image, GbaGame game,
                                                    std::uint64_t min_count, bool strict,
                                                    std::string_view expected_anchor) {
  // A single record that happens to look valid is never enough.
  const std::uint64_t m = std::max<std::uint64_t>(min_count, 2);
  const std::size_t n = image.size();
  // 24 * m + 256 without overflow: a minimum that large exceeds every image.
  constexpr std::uint64_t kLargestM =
      (std::numeric_limits<std::uint64_t>::max() - kMinSlack) / kRecordSize;
  if (m > kLargestM || n < kRecordSize * m + kMinSlack) {
    return fail(RomExtractorError::stream_too_small(n));
  }

  // A run never holds more than the cap, so a larger minimum is never met.
  const RecordLayout layout = layout_of(game);
  // Last offset where m whole records still fit, which is what passes_pretest relies on; for m = 2
  // it is n - 48. The size check above keeps the subtraction from wrapping.
  const std::size_t scan_limit = n - kRecordSize * m;
  std::array<GbaTilesetHeader, kMaxRunRecords> run{};
  std::size_t run_length = 0;
  // With m above 76 the loop body never runs and the search ends in the not-found error. A
  // rejected run moves c by 4 bytes only, not past the run.
  for (std::size_t c = kFirstCandidate; m <= kMaxRunRecords && c <= scan_limit;
       c += kCandidateStep) {
    if (!passes_pretest(image, c)) continue;
    const std::size_t length = read_run(image, c, layout, run);
    if (length >= m) {
      run_length = length;
      break;
    }
  }
  if (run_length == 0) {
    return fail(RomExtractorError::corrupt_container(
        "GBA-TilesetTable", "unable to locate contiguous GBA struct Tileset table"));
  }

  // Computed in both modes: without strict a mismatch is no error, and the caller can still
  // compare the returned text itself.
  auto fingerprint = anchor_fingerprint(image, run[0]);
  if (!fingerprint) return fail(fingerprint.error());
  if (strict && *fingerprint != expected_anchor) {
    std::string reason = "gTileset_General graphics anchor mismatch (expected ";
    reason += expected_anchor;
    reason += ", got " + *fingerprint + "); modified Hack ROMs are not supported";
    return fail(RomExtractorError::hack_rom_graphics_tampered(std::string(slot_id_of(game)),
                                                              std::move(reason)));
  }
  // Rejected candidates wrote fewer than m entries into run, so the accepted run has overwritten
  // all of them.
  return GbaTilesetScan{
      .headers = std::vector<GbaTilesetHeader>(run.begin(), run.begin() + run_length),
      .anchor_fingerprint = std::move(*fingerprint),
  };
}

Result<GbaTilesetScan> discover_gba_tileset_headers(ByteSpan image, GbaGame game,
                                                    std::uint64_t min_count, bool strict) {
  return discover_gba_tileset_headers(image, game, min_count, strict,
                                      expected_tileset_anchor(game));
}

}  // namespace tessarel::containers::gba
