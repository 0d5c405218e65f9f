/*
 * Turns the battle metadata of a bake into compact JSON text. battle_oam_metadata_to_json walks
 * the map and serializes each record, which builds its sequence lists and its optional front cell
 * through the local helpers. Ordered JSON objects keep their members in insertion order, so the
 * order of the assignments here is the order in the written text.
 */
#include "pipeline/battle_oam_metadata.hpp"

#include <string>

namespace tessarel::pipeline {
namespace {

using containers::nitro2d::NanrSequenceSummary;
using containers::nitro2d::OamCellDescriptor;
using containers::nitro2d::OamObjPart;
using nlohmann::ordered_json;

ordered_json part_json(const OamObjPart& part) {
  ordered_json out = ordered_json::object();
  out["x"] = part.x;
  out["y"] = part.y;
  out["width"] = part.width;
  out["height"] = part.height;
  out["tileOffset"] = part.tileOffset;
  out["hFlip"] = part.hFlip;
  out["vFlip"] = part.vFlip;
  return out;
}

ordered_json cell_json(const OamCellDescriptor& cell) {
  ordered_json parts = ordered_json::array();
  for (const auto& part : cell.parts) parts.push_back(part_json(part));
  ordered_json out = ordered_json::object();
  out["cellIndex"] = cell.cellIndex;
  out["parts"] = std::move(parts);
  return out;
}

ordered_json sequences_json(const std::vector<NanrSequenceSummary>& sequences) {
  ordered_json out = ordered_json::array();
  for (const auto& sequence : sequences) {
    ordered_json entry = ordered_json::object();
    entry["sequenceIndex"] = sequence.sequenceIndex;
    entry["frameCount"] = sequence.frameCount;
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace

ordered_json BattleOamSpeciesRecord::serialize() const {
  ordered_json out = ordered_json::object();
  out["speciesId"] = speciesId;
  out["hasFemaleVariant"] = hasFemaleVariant;
  out["frontCellCount"] = frontCellCount;
  out["backCellCount"] = backCellCount;
  out["frontSequences"] = sequences_json(frontSequences);
  out["backSequences"] = sequences_json(backSequences);
  // A species without a front cell still gets this member, as null, so every entry has the same
  // seven keys.
  out["frontPrimaryCell"] = frontPrimaryCell ? cell_json(*frontPrimaryCell) : ordered_json(nullptr);
  return out;
}

JsonWriteResult battle_oam_metadata_to_json(const BattleOamMetadata& metadata) {
  ordered_json out = ordered_json::object();
  // The map iterates by number, so species 2 comes before 10; sorting the decimal text would put
  // "10" first.
  for (const auto& [species, record] : metadata) out[std::to_string(species)] = record.serialize();
  return write_compact_json(out);
}

}  // namespace tessarel::pipeline
