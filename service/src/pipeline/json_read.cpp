/*
 * Turns JSON into a tree of nodes and reads typed values out of it, returning the failures it
 * detects as texts. Text goes through parse_text, which feeds parser events to a TreeBuilder; an
 * already parsed value goes through convert, and both apply the same nesting limit. The tree can
 * hold repeated members because the decision about them falls later, in read_struct. That function
 * leaves each field's conversion to a callback, so a failed read may already have delivered some
 * fields.
 */
#include "pipeline/json_read.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace tessarel::pipeline::json_read {
namespace {

constexpr std::string_view kRecursionLimit = "recursion limit exceeded";

// Quotes and escapes through the JSON library. The replace handler swaps invalid UTF-8 for a
// replacement character; the default handler would throw while an error text is being built.
std::string json_quoted(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Builds a Node tree from the parser's events, refusing deep nesting and
// anything after the one value.
class TreeBuilder {
 public:
  using json = nlohmann::json;

  bool null() { return add(Node{nullptr}); }
  bool boolean(bool v) { return add(Node{v}); }
  // The parser reports only numbers written with a minus sign as signed integers.
  // "-0" is read as the float -0.0, so an unsigned member refuses its sign.
  bool number_integer(json::number_integer_t v) {
    if (v == 0) return add(Node{Node::Float{-0.0, "-0.0"}});
    return add(Node{static_cast<std::int64_t>(v)});
  }
  // Digits too large for 64 bits arrive in number_float instead, so 18446744073709551616 later
  // fails an unsigned read as a wrong type.
  bool number_unsigned(json::number_unsigned_t v) { return add(Node{static_cast<std::uint64_t>(v)}); }
  bool number_float(json::number_float_t v, const json::string_t& text) {
    return add(Node{Node::Float{v, text}});
  }
  bool string(json::string_t& v) { return add(Node{std::move(v)}); }
  bool binary(json::binary_t&) {
    error_ = "unexpected binary value";
    return false;
  }
  bool start_object(std::size_t) { return open(Node{Node::Object{}}); }
  // Adds the member with a null placeholder that place() overwrites when the value arrives. Names
  // are not compared, so {"a":1,"a":2} yields two members.
  bool key(json::string_t& name) {
    auto& object = std::get<Node::Object>(open_.back()->value);
    object.push_back(Node::Member{std::move(name), Node{nullptr}});
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Node{Node::Array{}}); }
  bool end_array() { return close(); }
  // Once the root is complete, the parser can only be objecting to what follows it, hence the
  // fixed text; before that its own message is kept.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = complete_ ? std::string("trailing characters") : std::string(e.what());
    return false;
  }

  // Call once, after the parse, since it moves the root out. A handler that returned false left
  // its reason in error_; the end-of-input text is used only when none was recorded.
  ReadResult<Node> finish(bool parsed) {
    if (!parsed || !complete_) {
      return std::unexpected(error_.empty() ? std::string("EOF while parsing a value") : error_);
    }
    return std::move(root_);
  }

 private:
  // Places a value where the parser is: the root, the next array element or
  // the value of the member whose key came last.
  Node* place(Node value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Node& parent = *open_.back();
    if (auto* array = std::get_if<Node::Array>(&parent.value)) {
      array->push_back(std::move(value));
      return &array->back();
    }
    auto& object = std::get<Node::Object>(parent.value);
    object.back().value = std::move(value);
    return &object.back().value;
  }
  bool add(Node value) {
    place(std::move(value));
    if (open_.empty()) complete_ = true;
    return true;
  }
  bool open(Node container) {
    // With 126 containers open the next makes 127 and passes; with 127 open, 127 + 1 reaches
    // kMaxNesting and is refused.
    if (open_.size() + 1 >= kMaxNesting) {
      error_ = kRecursionLimit;
      return false;
    }
    // Pointers on the stack stay valid: a parent's vector does not grow
    // while one of its children is open.
    open_.push_back(place(std::move(container)));
    return true;
  }
  bool close() {
    open_.pop_back();
    if (open_.empty()) complete_ = true;
    return true;
  }

  Node root_{nullptr};
  // The containers still open, outermost first. The pointers lead into root_, so the builder must
  // not be moved or copied while a parse runs.
  std::vector<Node*> open_;
  bool complete_ = false;
  std::string error_;
};

// Copies recursively, with depth counting the containers around the value, so the outermost has
// depth 0. Scalars return before the depth check and do not count as a level.
ReadResult<Node> convert(const nlohmann::json& value, std::size_t depth) {
  using value_t = nlohmann::json::value_t;
  switch (value.type()) {
    case value_t::null:
    case value_t::discarded:
      return Node{nullptr};
    case value_t::boolean:
      return Node{value.get<bool>()};
    case value_t::number_integer:
      return Node{value.get<std::int64_t>()};
    case value_t::number_unsigned:
      return Node{value.get<std::uint64_t>()};
    case value_t::number_float:
      // The original spelling is gone by now, so error texts show the library's own rendering of
      // the number.
      return Node{Node::Float{value.get<double>(), value.dump()}};
    case value_t::string:
      return Node{value.get<std::string>()};
    case value_t::binary:
      return std::unexpected(std::string("unexpected binary value"));
    case value_t::array:
    case value_t::object:
      break;
  }
  // Same limit as TreeBuilder::open: a container at depth 126 passes, one at 127 is refused before
  // its children are visited.
  if (depth + 1 >= kMaxNesting) return std::unexpected(std::string(kRecursionLimit));
  if (value.is_array()) {
    Node::Array array;
    array.reserve(value.size());
    for (const auto& element : value) {
      auto node = convert(element, depth + 1);
      if (!node) return node;
      array.push_back(std::move(*node));
    }
    return Node{std::move(array)};
  }
  Node::Object object;
  object.reserve(value.size());
  for (auto it = value.begin(); it != value.end(); ++it) {
    auto node = convert(it.value(), depth + 1);
    if (!node) return node;
    object.push_back(Node::Member{it.key(), std::move(*node)});
  }
  return Node{std::move(object)};
}

std::string elements(std::size_t n) { return std::to_string(n) + (n == 1 ? " element" : " elements"); }

}  // namespace

ReadResult<Node> parse_text(std::string_view text) {
  // The library would skip a byte-order mark; JSON text has none.
  if (text.starts_with("\xEF\xBB\xBF")) return std::unexpected(std::string("expected value"));
  TreeBuilder builder;
  bool parsed = false;
  try {
    parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                       nlohmann::json::input_format_t::json, /*strict=*/true);
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
  auto node = builder.finish(parsed);
  // The parser takes a NUL byte for the end of the input. One before or inside the
  // value already fails; one after it is a trailing character like any other.
  if (node && text.find('\0') != std::string_view::npos) {
    return std::unexpected(std::string("trailing characters"));
  }
  return node;
}

// The library's objects hold unique keys in sorted order, so document order and repeats are lost
// before this point and read_struct finds no duplicates in such a tree.
ReadResult<Node> from_json(const nlohmann::json& value) { return convert(value, 0); }

std::string describe(const Node& node) {
  struct Describe {
    std::string operator()(std::nullptr_t) const { return "null"; }
    std::string operator()(bool v) const { return v ? "boolean `true`" : "boolean `false`"; }
    std::string operator()(std::int64_t v) const { return "integer `" + std::to_string(v) + "`"; }
    std::string operator()(std::uint64_t v) const { return "integer `" + std::to_string(v) + "`"; }
    std::string operator()(const Node::Float& v) const { return "floating point `" + v.text + "`"; }
    std::string operator()(const std::string& v) const { return "string " + json_quoted(v); }
    std::string operator()(const Node::Array&) const { return "sequence"; }
    std::string operator()(const Node::Object&) const { return "map"; }
  };
  return std::visit(Describe{}, node.value);
}

std::string invalid_type(const Node& node, std::string_view expected) {
  return "invalid type: " + describe(node) + ", expected " + std::string(expected);
}

ReadResult<std::string> read_string(const Node& node) {
  if (const auto* text = std::get_if<std::string>(&node.value)) return *text;
  return std::unexpected(invalid_type(node, "a string"));
}

ReadResult<bool> read_bool(const Node& node) {
  if (const auto* flag = std::get_if<bool>(&node.value)) return *flag;
  return std::unexpected(invalid_type(node, "a boolean"));
}

// Accepts both integer alternatives but no floats, so 5.0 is a wrong type while 256 for a u8 is a
// wrong value.
ReadResult<std::uint64_t> read_unsigned(const Node& node, std::uint64_t max,
                                        std::string_view type_name) {
  const auto out_of_range = [&] {
    return std::unexpected("invalid value: " + describe(node) + ", expected " + std::string(type_name));
  };
  if (const auto* v = std::get_if<std::uint64_t>(&node.value)) {
    if (*v > max) return out_of_range();
    return *v;
  }
  if (const auto* v = std::get_if<std::int64_t>(&node.value)) {
    // The sign test must come before the cast: -1 would turn into 18446744073709551615, which a
    // u64 limit lets through.
    if (*v < 0 || static_cast<std::uint64_t>(*v) > max) return out_of_range();
    return static_cast<std::uint64_t>(*v);
  }
  return std::unexpected(invalid_type(node, type_name));
}

ReadResult<std::size_t> variant_index(std::string_view name, std::span<const std::string_view> names) {
  const auto it = std::ranges::find(names, name);
  if (it != names.end()) return static_cast<std::size_t>(it - names.begin());
  std::string text = "unknown variant `" + std::string(name) + "`, expected ";
  if (names.size() == 2) {
    text += "`" + std::string(names[0]) + "` or `" + std::string(names[1]) + "`";
  } else {
    text += "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) text += ", ";
      text += "`" + std::string(names[i]) + "`";
    }
  }
  return std::unexpected(std::move(text));
}

ReadResult<std::size_t> read_unit_variant(const Node& node, std::span<const std::string_view> names) {
  if (const auto* text = std::get_if<std::string>(&node.value)) return variant_index(*text, names);
  if (const auto* object = std::get_if<Node::Object>(&node.value)) {
    if (object->size() != 1) {
      return std::unexpected(std::string("invalid value: map, expected map with a single key"));
    }
    const auto& member = object->front();
    // The name is checked before the content, so {"x":5} with an unknown x reports the variant,
    // not the 5.
    auto index = variant_index(member.name, names);
    if (!index) return index;
    if (!std::holds_alternative<std::nullptr_t>(member.value.value)) {
      return std::unexpected(invalid_type(member.value, "unit variant"));
    }
    return index;
  }
  return std::unexpected(invalid_type(node, "string or map"));
}

ReadResult<void> read_struct(const Node& node, const StructShape& shape,
                             const FieldReader& read_field) {
  const std::size_t count = shape.fields.size();
  if (const auto* object = std::get_if<Node::Object>(&node.value)) {
    std::vector<bool> seen(count, false);
    // Members are handled in document order, so the first bad one is reported. Missing fields come
    // up only after every present one was read, and then the first in declaration order is named.
    for (const auto& member : *object) {
      const auto it = std::ranges::find(shape.fields, member.name);
      if (it == shape.fields.end()) continue;  // unknown member: already parsed, dropped
      const auto index = static_cast<std::size_t>(it - shape.fields.begin());
      // Checked before the callback, so a repeat cannot overwrite the value already delivered,
      // even when both are equal.
      if (seen[index]) return std::unexpected("duplicate field `" + member.name + "`");
      if (auto read = read_field(index, member.value); !read) return read;
      seen[index] = true;
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (!seen[i]) return std::unexpected("missing field `" + std::string(shape.fields[i]) + "`");
    }
    return {};
  }
  if (const auto* array = std::get_if<Node::Array>(&node.value)) {
    for (std::size_t i = 0; i < count; ++i) {
      // A short array fails only after its elements were read: with three fields and two elements,
      // fields 0 and 1 are delivered, then the text says invalid length 2.
      if (i >= array->size()) {
        return std::unexpected("invalid length " + std::to_string(array->size()) + ", expected struct " +
                               std::string(shape.name) + " with " + elements(count));
      }
      if (auto read = read_field(i, (*array)[i]); !read) return read;
    }
    // Surplus elements are an error and are not passed to the callback, whereas unknown object
    // members are tolerated.
    if (array->size() > count) {
      return std::unexpected("invalid length " + std::to_string(array->size()) +
                             ", expected fewer elements in array");
    }
    return {};
  }
  return std::unexpected(invalid_type(node, "struct " + std::string(shape.name)));
}

}  // namespace tessarel::pipeline::json_read
