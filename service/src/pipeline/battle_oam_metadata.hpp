#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "containers/nitro2d/nanr.hpp"
#include "containers/nitro2d/ncer.hpp"
#include "pipeline/records.hpp"

namespace tessarel::pipeline {

// One species' entry of "sprites/battle/oam-metadata.json".
struct BattleOamSpeciesRecord {
  std::uint16_t speciesId = 0;
  bool hasFemaleVariant = false;
  std::uint64_t frontCellCount = 0;
  std::uint64_t backCellCount = 0;
  std::vector<containers::nitro2d::NanrSequenceSummary> frontSequences{};
  std::vector<containers::nitro2d::NanrSequenceSummary> backSequences{};
  std::optional<containers::nitro2d::OamCellDescriptor> frontPrimaryCell{};

  [[nodiscard]] nlohmann::ordered_json serialize() const;

  friend bool operator==(const BattleOamSpeciesRecord&, const BattleOamSpeciesRecord&) = default;
};

// The battle metadata of a bake, keyed by species number.
using BattleOamMetadata = std::map<std::uint16_t, BattleOamSpeciesRecord>;

// Compact JSON: one object whose members are the species numbers in decimal,
// in ascending numeric order; "{}" when empty.
JsonWriteResult battle_oam_metadata_to_json(const BattleOamMetadata& metadata);

}  // namespace tessarel::pipeline
