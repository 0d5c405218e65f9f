#pragma once

// Strict reading of records from JSON: members in any order or an array in
// declaration order, unknown members skipped, repeated or missing members
// refused, integer widths enforced. Errors are plain texts.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace tessarel::pipeline::json_read {

template <class T>
using ReadResult = std::expected<T, std::string>;

// A parsed JSON value that keeps object members in document order, repeats
// included, so that the record readers can judge them.
struct Node {
  struct Float {
    double value = 0;
    std::string text;  // as written, for error texts
  };
  struct Member;
  using Array = std::vector<Node>;
  using Object = std::vector<Member>;

  std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, Float, std::string, Array, Object>
      value;
};
struct Node::Member {
  std::string name;
  Node value;
};

// Arrays and objects nested this deep (the outermost counts as 1) are refused.
inline constexpr std::size_t kMaxNesting = 128;

// Parses one JSON document. Only JSON white space may follow the value.
ReadResult<Node> parse_text(std::string_view text);

// Takes over a value that was already parsed elsewhere (command arguments).
ReadResult<Node> from_json(const nlohmann::json& value);

// What a value is, as error texts name it: "integer `5`", "map", ...
std::string describe(const Node& node);
std::string invalid_type(const Node& node, std::string_view expected);

ReadResult<std::string> read_string(const Node& node);
ReadResult<bool> read_bool(const Node& node);
ReadResult<std::uint64_t> read_unsigned(const Node& node, std::uint64_t max,
                                        std::string_view type_name);

template <std::unsigned_integral T>
ReadResult<T> read_uint(const Node& node) {
  static constexpr std::string_view kNames[] = {"u8", "u16", "u32", "u64"};
  constexpr std::size_t name_index = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3;
  auto value = read_unsigned(node, std::numeric_limits<T>::max(), kNames[name_index]);
  if (!value) return std::unexpected(std::move(value.error()));
  return static_cast<T>(*value);
}

// Index of `name` among an enumeration's names, or the unknown-variant text.
ReadResult<std::size_t> variant_index(std::string_view name, std::span<const std::string_view> names);

// An enumeration value: a string naming it, or an object with exactly one
// member that names it and holds null.
ReadResult<std::size_t> read_unit_variant(const Node& node, std::span<const std::string_view> names);

struct StructShape {
  std::string_view name;
  std::span<const std::string_view> fields;
};

// Reads a record of `shape` from an object or an array; `read_field` is called
// once per member with the member's index in declaration order.
using FieldReader = std::function<ReadResult<void>(std::size_t index, const Node& value)>;
ReadResult<void> read_struct(const Node& node, const StructShape& shape,
                             const FieldReader& read_field);

// Reads an object into an ordered map. A repeated key keeps the last value.
template <class Key, class Value, class ReadKey, class ReadValue>
ReadResult<std::map<Key, Value>> read_map(const Node& node, ReadKey read_key,
                                          ReadValue read_value) {
  const auto* object = std::get_if<Node::Object>(&node.value);
  if (object == nullptr) return std::unexpected(invalid_type(node, "a map"));
  std::map<Key, Value> out;
  for (const auto& member : *object) {
    ReadResult<Key> key = read_key(member.name);
    if (!key) return std::unexpected(std::move(key.error()));
    ReadResult<Value> value = read_value(member.value);
    if (!value) return std::unexpected(std::move(value.error()));
    out.insert_or_assign(*key, std::move(*value));
  }
  return out;
}

// Stores a read value into `target`, or passes the error on.
template <class T>
ReadResult<void> assign(ReadResult<T> value, T& target) {
  if (!value) return std::unexpected(std::move(value.error()));
  target = std::move(*value);
  return {};
}

}  // namespace tessarel::pipeline::json_read
