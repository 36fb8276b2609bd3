/*
 * Turns JSON text into a tree and reads typed values out of it, with explicit type checks in place
 * of nlohmann's implicit conversions. Text first passes a bracket scan that bounds its nesting,
 * then nlohmann's SAX parser, whose events JsonTreeBuilder assembles into the tree. For reading,
 * findValue folds absent and null into nullptr, and one conversion function per type checks and
 * extracts the value. The public readers mostly pair such a conversion with a policy for a missing
 * value: none, or a JsonTypeError.
 */
#include "platform/json/json_reader.h"

#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/json/json_bounds.h"

// The header declares these same instantiations extern, so files including it rely on the
// definitions here; dropping one while its extern line stays can leave symbols unresolved at link
// time.
template class nlohmann::basic_json<nlohmann::ordered_map>;
template struct nlohmann::ordered_map<std::string, nlohmann::ordered_json, std::less<>>;
template class nlohmann::detail::serializer<nlohmann::ordered_json>;
template class nlohmann::detail::lexer<nlohmann::ordered_json,
                                       nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;
template class nlohmann::detail::lexer<nlohmann::ordered_json, nlohmann::detail::iterator_input_adapter<const char*>>;
template class nlohmann::detail::parser<nlohmann::ordered_json,
                                        nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;
template class nlohmann::detail::parser<nlohmann::ordered_json, nlohmann::detail::iterator_input_adapter<const char*>>;
template class nlohmann::detail::json_sax_dom_parser<nlohmann::ordered_json>;
template class nlohmann::detail::json_sax_dom_callback_parser<nlohmann::ordered_json>;

namespace tessarel {

namespace {

std::string quotedName(std::string_view field) { return "\"" + std::string(field) + "\""; }

// A null `value` stands for a missing key and is reported as found "null", like a JSON null. Being
// noreturn, it can end a function such as intOf without a return value.
[[noreturn]] void typeError(std::string_view field, std::string_view expected, const Json* value) {
  throw JsonTypeError(std::string(field), std::string(expected), value ? jsonTypeName(*value) : "null");
}

// `expected` serves only the missing case, since `read` names its own type on a mismatch. T may be
// a reference: requireObject passes const Json&, so its result points into `object`.
template <class T, class Read>
T required(const Json& object, std::string_view key, std::string_view expected, Read read) {
  const Json* value = findValue(object, key);
  if (!value) typeError(key, expected, nullptr);
  return read(*value, key);
}

std::string stringOf(const Json& value, std::string_view what) {
  if (!value.is_string()) typeError(what, "text", &value);
  return value.get_ref<const std::string&>();
}

// nlohmann's is_number_integer() is true of unsigned values too, and its parser stores
// non-negative integers as unsigned, so the two must be told apart. 42 arrives unsigned and is
// converted after the range test, -42 is taken as it is, and 9223372036854775808, one above the
// maximum, is refused.
std::int64_t intOf(const Json& value, std::string_view what) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get_ref<const Json::number_integer_t&>();
  if (value.is_number_unsigned()) {
    const auto number = value.get_ref<const Json::number_unsigned_t&>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(number);
    }
    // An integer the wire holds but an integer field cannot: say which bound it broke.
    throw JsonTypeError(std::string(what), "integer",
                        "integer above " + std::to_string(std::numeric_limits<std::int64_t>::max()));
  }
  typeError(what, "integer", &value);
}

double doubleOf(const Json& value, std::string_view what) {
  if (value.is_number_float()) return value.get_ref<const Json::number_float_t&>();
  // Unsigned is tested before integer because is_number_integer() is true of both. Integers beyond
  // 2^53 may round: 9007199254740993 becomes 9007199254740992.
  if (value.is_number_unsigned()) return static_cast<double>(value.get_ref<const Json::number_unsigned_t&>());
  if (value.is_number_integer()) return static_cast<double>(value.get_ref<const Json::number_integer_t&>());
  typeError(what, "number", &value);
}

// Integers never pass through a double, so large ones keep every digit. For reals, 3.9 gives 3 and
// -3.9 gives -3.
std::int64_t truncatedIntOf(const Json& value, std::string_view what) {
  if (!value.is_number_float()) return intOf(value, what);
  const double truncated = std::trunc(value.get_ref<const Json::number_float_t&>());
  // 2^63 itself is out of range; every double below it converts exactly.
  constexpr double kLimit = 9223372036854775808.0;
  // The range is negated as a whole so that NaN, for which both comparisons are false, is refused
  // too. It must precede the cast, since converting an out-of-range double to an integer is
  // undefined behaviour.
  if (!(truncated >= -kLimit && truncated < kLimit)) {
    throw JsonTypeError(std::string(what), "integer", "real outside -2^63 to 2^63");
  }
  return static_cast<std::int64_t>(truncated);
}

bool boolOf(const Json& value, std::string_view what) {
  if (!value.is_boolean()) typeError(what, "boolean", &value);
  return value.get_ref<const Json::boolean_t&>();
}

// Returns its argument by reference, which lets readObject take the address of the element in the
// caller's tree instead of a copy.
const Json& objectOf(const Json& value, std::string_view what) {
  if (!value.is_object()) typeError(what, "object", &value);
  return value;
}

const Json& arrayOf(const Json& value, std::string_view what) {
  if (!value.is_array()) typeError(what, "array", &value);
  return value;
}

template <class T, class Read>
std::optional<T> readOptional(const Json& object, std::string_view key, Read read) {
  const Json* value = findValue(object, key);
  if (!value) return std::nullopt;
  return read(*value, key);
}

template <class T, class Read>
std::optional<T> optionalValue(const Json& value, std::string_view what, Read read) {
  if (value.is_null()) return std::nullopt;
  return read(value, what);
}

}  // namespace

// The base class is initialised before the members, so the message is built while the three
// strings are intact; only then are they moved into the fields. Example: JSON field "age":
// expected integer, found real.
JsonTypeError::JsonTypeError(std::string field, std::string expected, std::string found)
    : FormatError("JSON field " + quotedName(field) + ": expected " + expected + ", found " + found),
      field_(std::move(field)),
      expected_(std::move(expected)),
      found_(std::move(found)) {}

std::string jsonTypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "boolean";
    case Json::value_t::string:
      return "string";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "integer";
    case Json::value_t::number_float:
      return "real";
    case Json::value_t::object:
      return "object";
    case Json::value_t::array:
      return "array";
    default:
      return "binary";
  }
}

const Json& expectObject(const Json& value, std::string_view what) { return objectOf(value, what); }

// The result points into `object`, so it holds only while that tree lives unchanged. Since a
// non-object gives nullptr, requireInt called on an array reports its key as found "null".
const Json* findValue(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

std::optional<std::string> readString(const Json& object, std::string_view key) {
  return readOptional<std::string>(object, key, stringOf);
}

std::optional<std::int64_t> readInt(const Json& object, std::string_view key) {
  return readOptional<std::int64_t>(object, key, intOf);
}

std::optional<double> readDouble(const Json& object, std::string_view key) {
  return readOptional<double>(object, key, doubleOf);
}

std::optional<std::int64_t> readTruncatedInt(const Json& object, std::string_view key) {
  return readOptional<std::int64_t>(object, key, truncatedIntOf);
}

std::optional<bool> readBool(const Json& object, std::string_view key) {
  return readOptional<bool>(object, key, boolOf);
}

const Json* readObject(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  return value ? &objectOf(*value, key) : nullptr;
}

const Json* readArray(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  return value ? &arrayOf(*value, key) : nullptr;
}

std::string requireString(const Json& object, std::string_view key) {
  return required<std::string>(object, key, "text", stringOf);
}

std::int64_t requireInt(const Json& object, std::string_view key) {
  return required<std::int64_t>(object, key, "integer", intOf);
}

double requireDouble(const Json& object, std::string_view key) {
  return required<double>(object, key, "number", doubleOf);
}

const Json& requireObject(const Json& object, std::string_view key) {
  return required<const Json&>(object, key, "object", objectOf);
}

const Json& requireArray(const Json& object, std::string_view key) {
  return required<const Json&>(object, key, "array", arrayOf);
}

std::optional<std::string> asString(const Json& value, std::string_view what) {
  return optionalValue<std::string>(value, what, stringOf);
}

std::optional<std::int64_t> asTruncatedInt(const Json& value, std::string_view what) {
  return optionalValue<std::int64_t>(value, what, truncatedIntOf);
}

std::optional<double> asDouble(const Json& value, std::string_view what) {
  return optionalValue<double>(value, what, doubleOf);
}

std::optional<double> readFiniteDouble(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  return value ? asFiniteDouble(*value, key) : std::nullopt;
}

std::optional<double> asFiniteDouble(const Json& value, std::string_view what) {
  const auto number = asDouble(value, what);
  if (number && !std::isfinite(*number)) refuseNonFinite(what, *number);
  return number;
}

Json readObjectOrObjectText(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  // Depth is checked before the copy, because copying a tree recurses into its nested values.
  if (value && value->is_object()) return isShallow(*value) ? *value : Json::object();
  if (value && value->is_string()) {
    // The text is decoded once only: text holding an array, or a JSON string that itself contains
    // an object's text, ends in the empty object below.
    std::optional<Json> parsed = parseJsonOrNone(value->get_ref<const std::string&>());
    if (parsed && parsed->is_object()) return std::move(*parsed);
  }
  return Json::object();
}

namespace {

// The text elements of the array, handing every other element to `other`.
template <class Other>
std::vector<std::string> textsOf(const Json& array, Other other) {
  std::vector<std::string> texts;
  texts.reserve(array.size());
  for (const Json& element : array) {
    if (element.is_string()) {
      texts.push_back(element.get_ref<const std::string&>());
    } else {
      other(element);
    }
  }
  return texts;
}

}  // namespace

std::optional<std::vector<std::string>> readStringList(const Json& object, std::string_view key) {
  const Json* array = readArray(object, key);
  if (!array) return std::nullopt;
  // The callback throws at the first element that is not text, null included, so ["a", null]
  // yields an error and no partial list.
  return textsOf(*array, [key](const Json& element) { typeError(key, "text", &element); });
}

std::optional<std::vector<std::string>> readStringEntries(const Json& object, std::string_view key) {
  const Json* array = readArray(object, key);
  if (!array) return std::nullopt;
  // ["a", 1, null, "b"] gives "a" and "b"; an array without texts gives an empty list, which
  // differs from none.
  return textsOf(*array, [](const Json&) {});
}

std::optional<std::vector<std::string>> readStringEntriesOfAnyList(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  // findValue is used because readArray would throw on a value of another type.
  if (!value || !value->is_array()) return std::nullopt;
  return textsOf(*value, [](const Json&) {});
}

namespace {

// nlohmann's parser has no depth limit of its own; a scan outside strings finds the depth first.
bool nestsWithinLimit(std::string_view text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // A backslash consumes the next character, so in "a\"[" the inner quote does not end the
      // string and the bracket stays uncounted.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxJsonDepth) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

// The tree nlohmann's own parser builds, each object made once all of its members are read. An ordered object is a
// vector of (const key, value) pairs, which cannot move: grown member by member while parsing, every reallocation
// copied the members read so far, deep, so an object's first members (a page's items) were copied several times.
// A key given twice keeps its first place and takes its last value, as there.
class JsonTreeBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  // sax_parse calls these handlers in document order, and true tells it to continue. Scalars go
  // straight to put(), while containers are collected in a Level and handed to put() when they
  // close.
  bool null() { return put(nullptr); }
  bool boolean(bool value) { return put(value); }
  bool number_integer(number_integer_t value) { return put(value); }
  bool number_unsigned(number_unsigned_t value) { return put(value); }
  bool number_float(number_float_t value, const string_t&) { return put(value); }
  bool string(string_t& value) { return put(std::move(value)); }
  bool binary(binary_t& value) { return put(Json::binary(std::move(value))); }
  bool start_object(std::size_t) { return open(true); }
  // Stores a placeholder value for the next put() at this depth to fill. A container opened in
  // between works on a deeper level, so this pair is still the last one when that container
  // closes.
  bool key(string_t& key) {
    levels_[depth_ - 1].members.emplace_back(std::move(key), nullptr);
    return true;
  }
  // depth_ drops before put() runs, so the finished object lands in its parent, or in root_ when
  // nothing else is open.
  bool end_object() { return put(objectOf(levels_[--depth_].members)); }
  bool start_array(std::size_t) { return open(false); }
  bool end_array() { return put(std::move(levels_[--depth_].array)); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  [[nodiscard]] Json take() { return std::move(root_); }

 private:
  // What is open at one depth; kept from one object to the next, so that the members' vector is allocated once per
  // depth rather than once per object.
  struct Level {
    bool object = false;
    std::vector<std::pair<std::string, Json>> members;
    Json array;
  };
  // Past this many members, a key given twice is found by a hash rather than a scan.
  static constexpr std::size_t kScannedMembers = 32;

  bool open(bool object) {
    // Entries from depth_ upwards are closed levels awaiting reuse, and one is added only when
    // nesting exceeds the deepest so far. The reference is taken afterwards, since growth can move
    // the levels.
    if (depth_ == levels_.size()) levels_.emplace_back();
    Level& level = levels_[depth_++];
    level.object = object;
    if (object) {
      // Drops the moved-from pairs of the previous object at this depth but keeps the capacity.
      level.members.clear();
    } else {
      level.array = Json::array();
    }
    return true;
  }

  template <class Value>
  bool put(Value&& value) {
    if (depth_ == 0) {
      root_ = Json(std::forward<Value>(value));
      return true;
    }
    Level& level = levels_[depth_ - 1];
    if (level.object) {
      level.members.back().second = Json(std::forward<Value>(value));
    } else {
      level.array.get_ref<Json::array_t&>().emplace_back(std::forward<Value>(value));
    }
    return true;
  }

  // {"a":1,"b":2,"a":3} becomes a=3, b=2. The map's emplace_back is that of the underlying vector
  // and checks no duplicates, so the lookup before it is what keeps keys unique.
  static Json objectOf(std::vector<std::pair<std::string, Json>>& members) {
    Json object(Json::value_t::object);
    auto& map = object.get_ref<Json::object_t&>();
    map.reserve(members.size());
    std::unordered_map<std::string_view, std::size_t> places;
    // Decided on the count before duplicates merge: 32 members are scanned, 33 are hashed, which
    // avoids quadratic comparisons in large objects.
    const bool hashed = members.size() > kScannedMembers;
    for (auto& [key, value] : members) {
      Json* same = nullptr;
      if (hashed) {
        if (const auto found = places.find(key); found != places.end()) {
          same = &(map.begin() + static_cast<std::ptrdiff_t>(found->second))->second;
        }
      } else {
        for (auto& member : map) {
          if (member.first == key) {
            same = &member.second;
            break;
          }
        }
      }
      if (same) {
        *same = std::move(value);
        continue;
      }
      map.emplace_back(std::move(key), std::move(value));
      // The key now lives in the map, whose storage was reserved and so stays where it is.
      if (hashed) places.emplace(map.back().first, map.size() - 1);
    }
    return object;
  }

  std::vector<Level> levels_;
  std::size_t depth_ = 0;
  Json root_;
};

std::optional<Json> parsedTree(std::string_view text) {
  JsonTreeBuilder builder;
  // sax_parse is strict by default, so text left over after the first complete value also fails.
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
  return builder.take();
}

}  // namespace

Json parseJson(std::string_view text) {
  // Scanning first gives deep text its own message, even if it is malformed too. Empty text passes
  // the scan and is then refused by the parser.
  if (!nestsWithinLimit(text)) {
    throw FormatError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
  std::optional<Json> decoded = parsedTree(text);
  if (!decoded) throw FormatError("Malformed JSON");
  return std::move(*decoded);
}

// The text null gives an optional that holds a null Json, which differs from none.
std::optional<Json> parseJsonOrNone(std::string_view text) {
  if (!nestsWithinLimit(text)) return std::nullopt;
  return parsedTree(text);
}

}  // namespace tessarel
