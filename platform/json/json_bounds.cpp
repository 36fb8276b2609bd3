#include "platform/json/json_bounds.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tessarel {

namespace {

// How deeply records nest on this thread now, reading or writing.
thread_local std::size_t nestingDepth = 0;

// The records being encoded on this thread, outermost first. Encoding nests no deeper than the data, so a
// linear search is cheaper than a set.
thread_local std::vector<const void*> encodingPath;

// The JSON text of `value`, appended to `out` until it holds more than `limit` bytes. Each level writes a bracket
// before it descends, so the recursion is no deeper than the limit.
void appendBounded(const Json& value, std::string& out, std::size_t limit) {
  if (out.size() > limit) return;
  const auto text = [](std::string_view raw, std::size_t length) {
    return Json(std::string(raw.substr(0, length))).dump(-1, ' ', false, Json::error_handler_t::replace);
  };
  if (value.is_object() || value.is_array()) {
    const bool isObject = value.is_object();
    out += isObject ? '{' : '[';
    bool first = true;
    for (auto entry = value.begin(); entry != value.end() && out.size() <= limit; ++entry) {
      if (!first) out += ',';
      first = false;
      if (isObject) out += text(entry.key(), limit) + ":";
      appendBounded(*entry, out, limit);
    }
    out += isObject ? '}' : ']';
  } else if (value.is_string()) {
    out += text(value.get_ref<const std::string&>(), limit + 1);
  } else {
    out += value.dump();
  }
}

}  // namespace

std::string excerptOf(std::string_view text) {
  if (text.size() <= kMaxExcerptLength) return std::string(text);
  std::size_t end = kMaxExcerptLength;
  // Back to the first byte of the character the cut falls in.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "...";
}

std::string excerptOfValue(const Json& value) {
  if (value.is_string()) return excerptOf(value.get_ref<const std::string&>());
  std::string text;
  appendBounded(value, text, kMaxExcerptLength);
  return excerptOf(text);
}

std::string fieldPrefix(std::string_view key) { return "JSON field \"" + std::string(key) + "\": "; }

void refuseNonFinite(std::string_view key, double value) {
  const char* text = std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
  throw FormatError(fieldPrefix(key) + text + " is not a finite number");
}

NestingGuard::NestingGuard(std::string_view key) {
  if (nestingDepth >= kMaxNestingDepth) {
    throw FormatError(fieldPrefix(key) + "records nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
  }
  ++nestingDepth;
}

NestingGuard::~NestingGuard() { --nestingDepth; }

bool isShallow(const Json& value) {
  std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 1}};
  while (!pending.empty()) {
    const auto [current, depth] = pending.back();
    pending.pop_back();
    if (!current->is_structured()) continue;
    if (depth > kMaxNestingDepth) return false;
    for (const Json& element : *current) pending.emplace_back(&element, depth + 1);
  }
  return true;
}

const Json& shallowValue(const Json& value, std::string_view key) {
  if (!isShallow(value)) {
    throw FormatError(fieldPrefix(key) + "nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
  }
  return value;
}

EncodingGuard::EncodingGuard(const void* record)
    : cycle_(std::find(encodingPath.begin(), encodingPath.end(), record) != encodingPath.end()) {
  if (!cycle_) encodingPath.push_back(record);
}

EncodingGuard::~EncodingGuard() {
  if (!cycle_) encodingPath.pop_back();
}

}  // namespace tessarel
