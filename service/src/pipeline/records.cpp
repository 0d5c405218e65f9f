/*
 * Turns the pipeline's records into JSON and reads them back. Writing goes in two steps: a
 * serialize method builds an ordered_json tree, whose keys keep the order of insertion, and dump
 * turns that tree into text or an error string. Reading goes through json_read::read_struct, which
 * gets the record's field names and a callback that receives a field's index and fills the
 * matching member. The order of each name list is therefore tied to the member tables and switch
 * labels that use the index. The progress payload and the cache state are only written here, and
 * the bake request is only read.
 */
#include "pipeline/records.hpp"

#include <utility>

namespace tessarel::pipeline {
namespace {

using json_read::Node;
using nlohmann::ordered_json;

JsonWriteResult dump(const ordered_json& value, int indent) {
  try {
    // With the replace handler, invalid UTF-8 does not make the library throw; the catch turns any
    // other standard exception into the error text, so callers get a value either way.
    return value.dump(indent, ' ', /*ensure_ascii=*/false, ordered_json::error_handler_t::replace);
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

// A record whose members all share one type: its JSON names and members in
// declaration order.
template <class Record, class T, std::size_t N>
struct UniformRecord {
  std::string_view name;
  std::array<std::string_view, N> fields;
  // Paired with fields by index: members[i] holds the value named fields[i]. A list shorter than N
  // still compiles and leaves empty names or null member pointers at the end, so N must be raised
  // or lowered together with both lists.
  std::array<T Record::*, N> members;

  ordered_json serialize(const Record& record) const {
    ordered_json out = ordered_json::object();
    // Assigning in index order fixes the key order of the output, since ordered_json appends a new
    // key at the end.
    for (std::size_t i = 0; i < N; ++i) out[std::string(fields[i])] = record.*members[i];
    return out;
  }
  template <class ReadValue>
  ReadResult<Record> deserialize(const Node& node, ReadValue read_value) const {
    // Filled in place through the callback's reference capture. If a field fails, the partly
    // filled record is dropped and only the error is returned.
    Record record;
    auto read = json_read::read_struct(node, {name, fields}, [&](std::size_t i, const Node& value) {
      return json_read::assign(read_value(value), record.*members[i]);
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return record;
  }
};

// One table serves both directions, and its members have the same type. Swapping two entries in
// just one of the lists would compile and still survive a write and read round trip, while putting
// counts under the wrong JSON names.
const UniformRecord<CacheAssetCounts, std::uint64_t, 8> kAssetCounts{
    "CacheAssetCounts",
    {"kantoTilesets", "kantoOverworldSprites", "kantoItemIcons", "hoennTilesets",
     "battleSpritesSpecies", "followerSpritesSpecies", "criesWavCount", "sinnohReserveIcons"},
    {&CacheAssetCounts::kantoTilesets, &CacheAssetCounts::kantoOverworldSprites,
     &CacheAssetCounts::kantoItemIcons, &CacheAssetCounts::hoennTilesets,
     &CacheAssetCounts::battleSpritesSpecies, &CacheAssetCounts::followerSpritesSpecies,
     &CacheAssetCounts::criesWavCount, &CacheAssetCounts::sinnohReserveIcons}};

const UniformRecord<SamplePreviewAssets, std::string, 9> kSampleAssets{
    "SamplePreviewAssets",
    {"kantoGeneralBottomUrl", "kantoGeneralTopUrl", "playerRedOverworldUrl", "pokeBallIconUrl",
     "pikachuBattleFrontUrl", "pikachuBattleShinyUrl", "pikachuFollowerNormalUrl",
     "pikachuFollowerShinyUrl", "pikachuCryWavUrl"},
    {&SamplePreviewAssets::kantoGeneralBottomUrl, &SamplePreviewAssets::kantoGeneralTopUrl,
     &SamplePreviewAssets::playerRedOverworldUrl, &SamplePreviewAssets::pokeBallIconUrl,
     &SamplePreviewAssets::pikachuBattleFrontUrl, &SamplePreviewAssets::pikachuBattleShinyUrl,
     &SamplePreviewAssets::pikachuFollowerNormalUrl, &SamplePreviewAssets::pikachuFollowerShinyUrl,
     &SamplePreviewAssets::pikachuCryWavUrl}};

// Positions here are the case labels in VerifiedSlotRecord::deserialize: "slotId" is 0, "revision"
// is 2, "anchorFingerprint" is 6. Inserting a name in the middle shifts the later labels. The
// serialize method spells the keys out itself and must be changed too.
constexpr std::array<std::string_view, 7> kVerifiedSlotFields = {
    "slotId", "gameCode", "revision", "byteLength", "sha1Hex", "tier", "anchorFingerprint"};
constexpr std::array<std::string_view, 5> kManifestFields = {
    "extractorVersion", "ready", "slots", "assetCounts", "samplePreviewAssets"};
constexpr std::array<std::string_view, 1> kBakeRequestFields = {"slotUris"};

template <class T>
ordered_json serialize_slot_map(const SlotMap<T>& map) {
  // Starts as an explicit object so that an empty map is written as {} and not as null.
  ordered_json out = ordered_json::object();
  // The map is sorted by slot value, so keys come out in slot declaration order whatever order
  // they were inserted in.
  for (const auto& [slot, value] : map) {
    // Chosen at compile time: record types supply their own JSON tree, while plain values such as
    // strings convert directly.
    if constexpr (requires { value.serialize(); }) {
      out[std::string(slot.name())] = value.serialize();
    } else {
      out[std::string(slot.name())] = value;
    }
  }
  return out;
}

template <class T, class ReadValue>
ReadResult<void> read_slot_map(const Node& node, ReadValue read_value, SlotMap<T>& target) {
  // T is deduced from the target map. Keys go through RomSlotId::deserialize_key, so they must be
  // slot names, and values go through the reader the caller passes.
  return json_read::assign(json_read::read_map<RomSlotId, T>(node, &RomSlotId::deserialize_key, read_value),
                           target);
}

}  // namespace

// An indent of -1 makes the library write everything on one line without extra spaces.
JsonWriteResult write_compact_json(const ordered_json& value) { return dump(value, -1); }
JsonWriteResult write_pretty_json(const ordered_json& value) { return dump(value, 2); }

ordered_json VerifiedSlotRecord::serialize() const {
  ordered_json out = ordered_json::object();
  out["slotId"] = slotId.serialize();
  out["gameCode"] = gameCode;
  // An 8-bit unsigned integer is written by the library as a JSON number, not as a character.
  out["revision"] = revision;
  out["byteLength"] = byteLength;
  out["sha1Hex"] = sha1Hex;
  out["tier"] = tier.serialize();
  out["anchorFingerprint"] = anchorFingerprint;
  return out;
}

JsonWriteResult VerifiedSlotRecord::to_json_body() const { return write_compact_json(serialize()); }

ReadResult<VerifiedSlotRecord> VerifiedSlotRecord::deserialize(const Node& node) {
  VerifiedSlotRecord r;
  auto read = json_read::read_struct(
      node, {"VerifiedSlotRecord", kVerifiedSlotFields},
      [&](std::size_t i, const Node& value) -> ReadResult<void> {
        switch (i) {
          case 0: return json_read::assign(RomSlotId::deserialize(value), r.slotId);
          case 1: return json_read::assign(json_read::read_string(value), r.gameCode);
          case 2: return json_read::assign(json_read::read_uint<std::uint8_t>(value), r.revision);
          case 3: return json_read::assign(json_read::read_uint<std::uint64_t>(value), r.byteLength);
          case 4: return json_read::assign(json_read::read_string(value), r.sha1Hex);
          case 5: return json_read::assign(VerificationTier::deserialize(value), r.tier);
          // Stands for index 6, the last field. A name appended to kVerifiedSlotFields without its
          // own case would also land here and overwrite anchorFingerprint.
          default: return json_read::assign(json_read::read_string(value), r.anchorFingerprint);
        }
      });
  if (!read) return std::unexpected(std::move(read.error()));
  return r;
}

ordered_json CacheAssetCounts::serialize() const { return kAssetCounts.serialize(*this); }

ReadResult<CacheAssetCounts> CacheAssetCounts::deserialize(const Node& node) {
  // The reader's integer type matches the table's member type, so a value is read at the width in
  // which it is stored.
  return kAssetCounts.deserialize(node, &json_read::read_uint<std::uint64_t>);
}

ordered_json SamplePreviewAssets::serialize() const { return kSampleAssets.serialize(*this); }

ReadResult<SamplePreviewAssets> SamplePreviewAssets::deserialize(const Node& node) {
  return kSampleAssets.deserialize(node, &json_read::read_string);
}

ordered_json CacheLockManifest::serialize() const {
  ordered_json out = ordered_json::object();
  out["extractorVersion"] = extractorVersion;
  out["ready"] = ready;
  out["slots"] = serialize_slot_map(slots);
  out["assetCounts"] = assetCounts.serialize();
  out["samplePreviewAssets"] = samplePreviewAssets.serialize();
  return out;
}

JsonWriteResult CacheLockManifest::to_json_body() const { return write_compact_json(serialize()); }
JsonWriteResult CacheLockManifest::to_pretty_json() const { return write_pretty_json(serialize()); }

ReadResult<CacheLockManifest> CacheLockManifest::deserialize(std::string_view json_text) {
  auto node = json_read::parse_text(json_text);
  // Text that does not parse ends here with the parser's error; otherwise the node overload does
  // the field reading, so both entry points apply the same rules.
  if (!node) return std::unexpected(std::move(node.error()));
  return deserialize(*node);
}

ReadResult<CacheLockManifest> CacheLockManifest::deserialize(const Node& node) {
  CacheLockManifest m;
  auto read = json_read::read_struct(
      node, {"CacheLockManifest", kManifestFields},
      [&](std::size_t i, const Node& value) -> ReadResult<void> {
        switch (i) {
          case 0: return json_read::assign(json_read::read_uint<std::uint32_t>(value), m.extractorVersion);
          case 1: return json_read::assign(json_read::read_bool(value), m.ready);
          // Unlike the other cases this needs no assign around it, because read_slot_map already
          // stores into m.slots and returns the outcome.
          case 2: return read_slot_map(value, &VerifiedSlotRecord::deserialize, m.slots);
          case 3: return json_read::assign(CacheAssetCounts::deserialize(value), m.assetCounts);
          default:
            return json_read::assign(SamplePreviewAssets::deserialize(value), m.samplePreviewAssets);
        }
      });
  if (!read) return std::unexpected(std::move(read.error()));
  return m;
}

ordered_json RomCacheState::serialize() const {
  ordered_json out = ordered_json::object();
  out["cacheProtocolVersion"] = cacheProtocolVersion;
  out["cacheRootDir"] = cacheRootDir;
  // The key is present even without a lock: it then holds null, so a reader can tell "no lock"
  // from a misnamed field.
  out["existingLock"] = existingLock ? existingLock->serialize() : ordered_json(nullptr);
  return out;
}

JsonWriteResult RomCacheState::to_json_body() const { return write_compact_json(serialize()); }

ReadResult<BakeAllSlotsRequest> BakeAllSlotsRequest::deserialize(const Node& node) {
  BakeAllSlotsRequest request;
  // The record has a single field, so the callback ignores the index.
  auto read = json_read::read_struct(node, {"BakeAllSlotsRequest", kBakeRequestFields},
                                     [&](std::size_t, const Node& value) {
                                       return read_slot_map(value, &json_read::read_string,
                                                            request.slotUris);
                                     });
  if (!read) return std::unexpected(std::move(read.error()));
  return request;
}

ReadResult<BakeAllSlotsRequest> BakeAllSlotsRequest::from_command_arg(const nlohmann::json& value) {
  // Converting the argument to a node first lets it pass through the same reader as other input.
  auto node = json_read::from_json(value);
  if (!node) return std::unexpected(std::move(node.error()));
  return deserialize(*node);
}

ordered_json BakeProgressPayload::serialize() const {
  ordered_json out = ordered_json::object();
  out["slotId"] = slotId.serialize();
  out["phase"] = phase;
  out["completedUnits"] = completedUnits;
  out["totalUnits"] = totalUnits;
  out["overallPercent"] = overallPercent;
  return out;
}

std::expected<SerializedEvent, std::string> BakeProgressPayload::serialize_event(
    std::string_view event_name) const {
  // The payload is written before the event is built, so a write failure returns its text and no
  // event. On success the name is copied, and the event does not depend on the caller's buffer.
  auto payload = write_compact_json(serialize());
  if (!payload) return std::unexpected(std::move(payload.error()));
  return SerializedEvent{std::string(event_name), std::move(*payload)};
}

}  // namespace tessarel::pipeline
