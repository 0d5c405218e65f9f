/*
 * Turns the service's error variant into its outward forms: a code name, a display sentence and
 * JSON. The code comes from a table indexed by the variant's position, while the display and JSON
 * forms visit the held alternative with one lambda per type, so an alternative without a lambda
 * fails to compile. The JSON object reuses that code, and the text form is a dump of the same
 * object. Operating-system errors and JSON error texts enter as Io, already put into words.
 */
#include "error/rom_extractor_error.hpp"

#include <nlohmann/json.hpp>

namespace tessarel::error {
namespace {

// Joins several lambdas into one callable for std::visit. The using declaration puts the call
// operators of all bases into one overload set; without it, looking up the operator across the
// bases would be ambiguous.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace

std::string os_error_text(const std::error_code& ec) {
  // The number is added only for these two categories, whose values are operating-system or errno
  // numbers. Other categories give their message alone.
  if (ec.category() == std::system_category() || ec.category() == std::generic_category()) {
    return ec.message() + " (os error " + std::to_string(ec.value()) + ")";
  }
  return ec.message();
}

RomExtractorError RomExtractorError::from(const std::error_code& ec) { return io(os_error_text(ec)); }

RomExtractorError RomExtractorError::from_json_error(std::string_view json_error_text) {
  return io(std::string(json_error_text));
}

std::string_view RomExtractorError::code() const {
  // The order must match the alternatives of Variant: a WrongSlotGameCode has index 3 and so gives
  // "WRONG_SLOT_GAME_CODE". The compiler does not check this, so an alternative added or moved
  // there needs the same change here.
  static constexpr std::string_view kCodes[] = {
      "IO",           "STREAM_TOO_SMALL",    "INVALID_GAME_CODE",
      "WRONG_SLOT_GAME_CODE", "HACK_ROM_GRAPHICS_TAMPERED", "CORRUPT_COMPRESSION",
      "CORRUPT_CONTAINER", "WEBP_ENCODE",    "PATH_TRAVERSAL_BLOCKED"};
  return kCodes[value_.index()];
}

std::string RomExtractorError::display() const {
  return std::visit(
      Overload{
          [](const Io& e) { return "I/O stream failure: " + e.message; },
          [](const StreamTooSmall& e) {
            return "ROM stream too small (" + std::to_string(e.byte_length) +
                   " bytes) to contain a valid cartridge image";
          },
          [](const InvalidGameCode&) {
            return std::string("Unrecognized or non-ASCII 4-byte game code in header");
          },
          [](const WrongSlotGameCode& e) {
            return "槽位 " + e.slot_id + " 卡带型号不匹配：需要 " + e.expected_prefixes +
                   "，实际读取为 " + e.actual_code;
          },
          [](const HackRomGraphicsTampered& e) {
            return "槽位 " + e.slot_id + " 检测到民间魔改 Hack ROM（图形表锚点不匹配，已拒绝导入）：" +
                   e.reason;
          },
          [](const CorruptCompression& e) {
            return "Corrupted LZ10/LZ11 compressed stream: " + e.message;
          },
          [](const CorruptContainer& e) {
            return "Corrupted binary container (" + e.container + "): " + e.reason;
          },
          [](const WebpEncode& e) { return "WebP encoding error: " + e.message; },
          [](const PathTraversalBlocked& e) {
            return "Forbidden cache path traversal attempt: " + e.message;
          },
      },
      value_);
}

nlohmann::json RomExtractorError::serialize() const {
  // nlohmann::json objects keep members ordered by name, as the JSON form requires.
  nlohmann::json out = nlohmann::json::object();
  out["code"] = std::string(code());
  // The shape of "message" follows the alternative: a string, a number for StreamTooSmall, or an
  // object where several fields are held. InvalidGameCode adds no "message" member at all.
  std::visit(Overload{
                 [&](const Io& e) { out["message"] = e.message; },
                 [&](const StreamTooSmall& e) { out["message"] = e.byte_length; },
                 [&](const InvalidGameCode&) {},
                 [&](const WrongSlotGameCode& e) {
                   // A braced list made up of pairs that each start with a string becomes a JSON
                   // object, not an array.
                   out["message"] = {{"slot_id", e.slot_id},
                                     {"expected_prefixes", e.expected_prefixes},
                                     {"actual_code", e.actual_code}};
                 },
                 [&](const HackRomGraphicsTampered& e) {
                   out["message"] = {{"slot_id", e.slot_id}, {"reason", e.reason}};
                 },
                 [&](const CorruptCompression& e) { out["message"] = e.message; },
                 [&](const CorruptContainer& e) {
                   out["message"] = {{"container", e.container}, {"reason", e.reason}};
                 },
                 [&](const WebpEncode& e) { out["message"] = e.message; },
                 [&](const PathTraversalBlocked& e) { out["message"] = e.message; },
             },
             value_);
  return out;
}

std::string RomExtractorError::to_json_text() const {
  // An indent of -1 gives one line without padding. The replace handler puts U+FFFD in place of
  // invalid UTF-8, where the default handler would throw while an error is being reported.
  return serialize().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tessarel::error
