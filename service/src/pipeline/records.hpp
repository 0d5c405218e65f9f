#pragma once

// The records that cross to the page, the progress event and the lock
// manifest, with their JSON writers and strict readers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "pipeline/json_read.hpp"

namespace tessarel::pipeline {

using json_read::ReadResult;

// Finished JSON text, or the JSON writer's error text.
using JsonWriteResult = std::expected<std::string, std::string>;

// An enumeration whose JSON form is its name. `Tag` holds the unscoped `Value`
// enumeration and `kNames`, the names in declaration order.
template <class Tag>
class NamedEnum : public Tag {
 public:
  using Value = typename Tag::Value;
  static constexpr std::size_t kCount = Tag::kNames.size();

  constexpr NamedEnum() = default;
  constexpr NamedEnum(Value value) : value_(value) {}  // NOLINT: implicit by design
  constexpr operator Value() const { return value_; }  // NOLINT: switch and compare as the enum

  [[nodiscard]] constexpr std::string_view name() const { return Tag::kNames[value_]; }
  [[nodiscard]] nlohmann::ordered_json serialize() const { return std::string(name()); }

  [[nodiscard]] static std::optional<NamedEnum> from_name(std::string_view name) {
    for (std::size_t i = 0; i < kCount; ++i) {
      if (Tag::kNames[i] == name) return NamedEnum(static_cast<Value>(i));
    }
    return std::nullopt;
  }
  // A JSON string with the name, or {"name": null}.
  static ReadResult<NamedEnum> deserialize(const json_read::Node& node) {
    return from_index(json_read::read_unit_variant(node, Tag::kNames));
  }
  // An object key that must be one of the names.
  static ReadResult<NamedEnum> deserialize_key(std::string_view name) {
    return from_index(json_read::variant_index(name, Tag::kNames));
  }
  // A command argument as the shell parsed it.
  static ReadResult<NamedEnum> from_command_arg(const nlohmann::json& value) {
    auto node = json_read::from_json(value);
    if (!node) return std::unexpected(std::move(node.error()));
    return deserialize(*node);
  }

  friend std::ostream& operator<<(std::ostream& os, NamedEnum value) { return os << value.name(); }

 private:
  static ReadResult<NamedEnum> from_index(ReadResult<std::size_t> index) {
    if (!index) return std::unexpected(std::move(index.error()));
    return NamedEnum(static_cast<Value>(*index));
  }

  Value value_{};
};

struct RomSlotIdNames {
  enum Value : std::uint8_t {
    slot1_firered,
    slot2_emerald,
    slot3_black_white,
    slot4_heartgold_soulsilver,
    slot5_platinum,
  };
  static constexpr std::array<std::string_view, 5> kNames = {
      "slot1_firered", "slot2_emerald", "slot3_black_white", "slot4_heartgold_soulsilver",
      "slot5_platinum"};
};
// One of the five ROM slots; slots 1 and 2 hold GBA images, 3 to 5 DS images.
using RomSlotId = NamedEnum<RomSlotIdNames>;

inline constexpr std::array<RomSlotId, 5> kAllRomSlots = {
    RomSlotId::slot1_firered, RomSlotId::slot2_emerald, RomSlotId::slot3_black_white,
    RomSlotId::slot4_heartgold_soulsilver, RomSlotId::slot5_platinum};

struct VerificationTierNames {
  enum Value : std::uint8_t { verified_exact, verified_compatible };
  static constexpr std::array<std::string_view, 2> kNames = {"verified_exact", "verified_compatible"};
};
using VerificationTier = NamedEnum<VerificationTierNames>;

// A map keyed by slot; iteration is always in slot order.
template <class T>
using SlotMap = std::map<RomSlotId, T>;

// One accepted ROM image.
struct VerifiedSlotRecord {
  RomSlotId slotId;
  std::string gameCode;
  std::uint8_t revision = 0;
  std::uint64_t byteLength = 0;
  std::string sha1Hex;
  VerificationTier tier;
  std::string anchorFingerprint;

  [[nodiscard]] nlohmann::ordered_json serialize() const;
  [[nodiscard]] JsonWriteResult to_json_body() const;
  static ReadResult<VerifiedSlotRecord> deserialize(const json_read::Node& node);

  friend bool operator==(const VerifiedSlotRecord&, const VerifiedSlotRecord&) = default;
};

// What the bake wrote.
struct CacheAssetCounts {
  std::uint64_t kantoTilesets = 0;
  std::uint64_t kantoOverworldSprites = 0;
  std::uint64_t kantoItemIcons = 0;
  std::uint64_t hoennTilesets = 0;
  std::uint64_t battleSpritesSpecies = 0;
  std::uint64_t followerSpritesSpecies = 0;
  std::uint64_t criesWavCount = 0;
  std::uint64_t sinnohReserveIcons = 0;

  [[nodiscard]] nlohmann::ordered_json serialize() const;
  static ReadResult<CacheAssetCounts> deserialize(const json_read::Node& node);

  friend bool operator==(const CacheAssetCounts&, const CacheAssetCounts&) = default;
};

// "local-asset" URLs of sample baked files.
struct SamplePreviewAssets {
  std::string kantoGeneralBottomUrl;
  std::string kantoGeneralTopUrl;
  std::string playerRedOverworldUrl;
  std::string pokeBallIconUrl;
  std::string pikachuBattleFrontUrl;
  std::string pikachuBattleShinyUrl;
  std::string pikachuFollowerNormalUrl;
  std::string pikachuFollowerShinyUrl;
  std::string pikachuCryWavUrl;

  [[nodiscard]] nlohmann::ordered_json serialize() const;
  static ReadResult<SamplePreviewAssets> deserialize(const json_read::Node& node);

  friend bool operator==(const SamplePreviewAssets&, const SamplePreviewAssets&) = default;
};

// The content of "cache-lock.json" and the answer of a bake.
struct CacheLockManifest {
  std::uint32_t extractorVersion = 0;
  bool ready = false;
  SlotMap<VerifiedSlotRecord> slots;
  CacheAssetCounts assetCounts;
  SamplePreviewAssets samplePreviewAssets;

  [[nodiscard]] nlohmann::ordered_json serialize() const;
  // Compact JSON.
  [[nodiscard]] JsonWriteResult to_json_body() const;
  // The indented JSON of "cache-lock.json": two spaces per level, no final newline.
  [[nodiscard]] JsonWriteResult to_pretty_json() const;
  // One JSON document; only JSON white space may follow it.
  static ReadResult<CacheLockManifest> deserialize(std::string_view json_text);
  static ReadResult<CacheLockManifest> deserialize(const json_read::Node& node);

  friend bool operator==(const CacheLockManifest&, const CacheLockManifest&) = default;
};

// The answer of `get_rom_cache_state`.
struct RomCacheState {
  std::uint32_t cacheProtocolVersion = 1;
  std::string cacheRootDir;
  std::optional<CacheLockManifest> existingLock;

  [[nodiscard]] nlohmann::ordered_json serialize() const;
  [[nodiscard]] JsonWriteResult to_json_body() const;
};

// The `request` argument of `bake_all_rom_slots`: the chosen ROM per slot.
struct BakeAllSlotsRequest {
  SlotMap<std::string> slotUris;

  static ReadResult<BakeAllSlotsRequest> deserialize(const json_read::Node& node);
  static ReadResult<BakeAllSlotsRequest> from_command_arg(const nlohmann::json& value);

  friend bool operator==(const BakeAllSlotsRequest&, const BakeAllSlotsRequest&) = default;
};

inline constexpr std::string_view kRomBakeProgressEvent = "rom-bake-progress";

// An event ready to emit: its name and compact JSON payload.
struct SerializedEvent {
  std::string event;
  std::string payload;
};

// The payload of "rom-bake-progress".
struct BakeProgressPayload {
  RomSlotId slotId;
  std::string phase;
  std::uint64_t completedUnits = 0;
  std::uint64_t totalUnits = 0;
  std::uint8_t overallPercent = 0;

  [[nodiscard]] nlohmann::ordered_json serialize() const;
  [[nodiscard]] std::expected<SerializedEvent, std::string> serialize_event(
      std::string_view event_name) const;
};

// Writes a JSON value compactly or indented by two spaces. Texts that are not
// valid UTF-8 have the bad bytes replaced by U+FFFD.
JsonWriteResult write_compact_json(const nlohmann::ordered_json& value);
JsonWriteResult write_pretty_json(const nlohmann::ordered_json& value);

}  // namespace tessarel::pipeline
