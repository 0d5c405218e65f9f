#pragma once

// Decoding of the page's command arguments. Failures are the complete
// rejection texts of the call.

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "pipeline/records.hpp"

namespace tessarel {

inline constexpr std::string_view kGetRomCacheStateCommand = "get_rom_cache_state";
inline constexpr std::string_view kBakeAllRomSlotsCommand = "bake_all_rom_slots";
inline constexpr std::string_view kClearRomCacheCommand = "clear_rom_cache";
inline constexpr std::string_view kVerifySingleRomSlotCommand = "verify_single_rom_slot";

struct VerifySingleRomSlotArgs {
  pipeline::RomSlotId slotId;
  std::string uriOrPath;
};

// "slotId" then "uriOrPath".
std::expected<VerifySingleRomSlotArgs, std::string> decode_verify_single_rom_slot_args(
    const nlohmann::json& args);

// "request".
std::expected<pipeline::BakeAllSlotsRequest, std::string> decode_bake_all_rom_slots_args(
    const nlohmann::json& args);

// "command {command} missing required key {key}"
std::string missing_key_text(std::string_view command, std::string_view key);
// "invalid args `{key}` for command `{command}`: {reason}"
std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view reason);

}  // namespace tessarel
