#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <system_error>
#include <type_traits>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace tessarel::error {

// The one error type of the service. Alternatives are in declaration order; the
// index of each is its position in the variant.
struct Io {
  std::string message;
  friend bool operator==(const Io&, const Io&) = default;
};
struct StreamTooSmall {
  std::uint64_t byte_length = 0;
  friend bool operator==(const StreamTooSmall&, const StreamTooSmall&) = default;
};
struct InvalidGameCode {
  friend bool operator==(const InvalidGameCode&, const InvalidGameCode&) = default;
};
struct WrongSlotGameCode {
  std::string slot_id;
  std::string expected_prefixes;
  std::string actual_code;
  friend bool operator==(const WrongSlotGameCode&, const WrongSlotGameCode&) = default;
};
struct HackRomGraphicsTampered {
  std::string slot_id;
  std::string reason;
  friend bool operator==(const HackRomGraphicsTampered&, const HackRomGraphicsTampered&) = default;
};
struct CorruptCompression {
  std::string message;
  friend bool operator==(const CorruptCompression&, const CorruptCompression&) = default;
};
struct CorruptContainer {
  std::string container;
  std::string reason;
  friend bool operator==(const CorruptContainer&, const CorruptContainer&) = default;
};
struct WebpEncode {
  std::string message;
  friend bool operator==(const WebpEncode&, const WebpEncode&) = default;
};
struct PathTraversalBlocked {
  std::string message;
  friend bool operator==(const PathTraversalBlocked&, const PathTraversalBlocked&) = default;
};

class RomExtractorError {
 public:
  using Variant = std::variant<Io, StreamTooSmall, InvalidGameCode, WrongSlotGameCode,
                               HackRomGraphicsTampered, CorruptCompression, CorruptContainer,
                               WebpEncode, PathTraversalBlocked>;

  template <class T>
    requires std::is_constructible_v<Variant, T&&>
  RomExtractorError(T&& value) : value_(std::forward<T>(value)) {}  // NOLINT: implicit by design

  static RomExtractorError io(std::string message) { return Io{std::move(message)}; }
  static RomExtractorError stream_too_small(std::uint64_t n) { return StreamTooSmall{n}; }
  static RomExtractorError invalid_game_code() { return InvalidGameCode{}; }
  static RomExtractorError wrong_slot_game_code(std::string slot_id, std::string expected_prefixes,
                                                std::string actual_code) {
    return WrongSlotGameCode{std::move(slot_id), std::move(expected_prefixes),
                             std::move(actual_code)};
  }
  static RomExtractorError hack_rom_graphics_tampered(std::string slot_id, std::string reason) {
    return HackRomGraphicsTampered{std::move(slot_id), std::move(reason)};
  }
  static RomExtractorError corrupt_compression(std::string message) {
    return CorruptCompression{std::move(message)};
  }
  static RomExtractorError corrupt_container(std::string container, std::string reason) {
    return CorruptContainer{std::move(container), std::move(reason)};
  }
  static RomExtractorError webp_encode(std::string message) { return WebpEncode{std::move(message)}; }
  static RomExtractorError path_traversal_blocked(std::string message) {
    return PathTraversalBlocked{std::move(message)};
  }

  // Conversion from an operating-system error: IO with the system's description
  // followed by the error number, e.g. "No such file or directory (os error 2)".
  static RomExtractorError from(const std::error_code& ec);
  // Conversion from a JSON writer error: IO with the writer's text.
  static RomExtractorError from_json_error(std::string_view json_error_text);

  // The variant name, which is also the JSON "code".
  [[nodiscard]] std::string_view code() const;
  // The display text of the variant.
  [[nodiscard]] std::string display() const;
  // The JSON form: {"code": ..., "message": ...} with members in name order.
  [[nodiscard]] nlohmann::json serialize() const;
  // The JSON form as compact text.
  [[nodiscard]] std::string to_json_text() const;

  [[nodiscard]] const Variant& value() const { return value_; }
  template <class T>
  [[nodiscard]] const T* get_if() const {
    return std::get_if<T>(&value_);
  }

  friend bool operator==(const RomExtractorError&, const RomExtractorError&) = default;

 private:
  Variant value_;
};


// Text of an operating-system error as the service reports it.
std::string os_error_text(const std::error_code& ec);

}  // namespace tessarel::error

namespace tessarel {
using error::RomExtractorError;
template <class T>
using Result = std::expected<T, RomExtractorError>;
// Shorthand for returning an error from a function with a Result type.
inline std::unexpected<RomExtractorError> fail(RomExtractorError e) {
  return std::unexpected<RomExtractorError>(std::move(e));
}
}  // namespace tessarel
