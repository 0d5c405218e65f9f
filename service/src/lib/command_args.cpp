/*
 * Takes typed arguments out of a command's JSON and words the rejection when one is absent or
 * malformed. Both public decoders go through one helper, which finds the key, runs the decoder
 * given for it and wraps a failure with the key and command names.
 */
#include "lib/command_args.hpp"

#include "pipeline/json_read.hpp"

namespace tessarel {
namespace {

template <class T, class Decode>
std::expected<T, std::string> decode_arg(const nlohmann::json& args, std::string_view command,
                                         std::string_view key, Decode decode) {
  // Arguments that are not an object, such as null or an array, count as lacking the key.
  const auto it = args.is_object() ? args.find(std::string(key)) : args.end();
  // The missing-key text becomes the reason inside the outer text: "invalid args `request` for
  // command `bake_all_rom_slots`: command bake_all_rom_slots missing required key request".
  if (it == args.end()) return std::unexpected(invalid_args_text(key, command, missing_key_text(command, key)));
  auto value = decode(*it);
  if (!value) return std::unexpected(invalid_args_text(key, command, value.error()));
  return std::move(*value);
}

pipeline::ReadResult<std::string> decode_string(const nlohmann::json& value) {
  auto node = pipeline::json_read::from_json(value);
  if (!node) return std::unexpected(std::move(node.error()));
  return pipeline::json_read::read_string(*node);
}

}  // namespace

std::string missing_key_text(std::string_view command, std::string_view key) {
  return "command " + std::string(command) + " missing required key " + std::string(key);
}

// The key comes before the command here, but after it in missing_key_text. Both are string views,
// so swapped arguments would still compile.
std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) +
         "`: " + std::string(reason);
}

std::expected<VerifySingleRomSlotArgs, std::string> decode_verify_single_rom_slot_args(
    const nlohmann::json& args) {
  constexpr auto command = kVerifySingleRomSlotCommand;
  // Decoding stops at the first failure, so when both arguments are bad the rejection names
  // slotId.
  auto slot = decode_arg<pipeline::RomSlotId>(args, command, "slotId", &pipeline::RomSlotId::from_command_arg);
  if (!slot) return std::unexpected(std::move(slot.error()));
  auto uri = decode_arg<std::string>(args, command, "uriOrPath", &decode_string);
  if (!uri) return std::unexpected(std::move(uri.error()));
  return VerifySingleRomSlotArgs{*slot, std::move(*uri)};
}

std::expected<pipeline::BakeAllSlotsRequest, std::string> decode_bake_all_rom_slots_args(
    const nlohmann::json& args) {
  return decode_arg<pipeline::BakeAllSlotsRequest>(args, kBakeAllRomSlotsCommand, "request",
                                                   &pipeline::BakeAllSlotsRequest::from_command_arg);
}

}  // namespace tessarel
