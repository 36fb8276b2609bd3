#include "shared/src/models/content_format.h"

#include <array>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, ContentFormat::kCount> kWireValues{"MARKDOWN", "HTML"};
constexpr std::array<std::string_view, ContentFormat::kCount> kNames{"markdown", "html"};

}  // namespace

ContentFormat ContentFormat::fromString(std::optional<std::string_view> text) {
  if (!text) return markdown;
  const auto index = matchUpperCase(*text, kWireValues);
  return index ? static_cast<Value>(*index) : markdown;
}

std::string_view ContentFormat::toJson() const { return kWireValues[value_]; }

std::string ContentFormat::toString() const { return memberText("ContentFormat", kNames[value_]); }

void to_json(Json& json, ContentFormat value) { json = value.toJson(); }

}  // namespace tessarel
