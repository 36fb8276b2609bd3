#include "shared/src/models/content_format.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

using enum ContentFormat::Value;

constexpr auto kMembers = wireTable<ContentFormat>("ContentFormat",
                                                   {
                                                       {markdown, "MARKDOWN", "markdown"},
                                                       {html, "HTML", "html"},
                                                   },
                                                   {.fallback = markdown});

}  // namespace

ContentFormat ContentFormat::fromString(std::optional<std::string_view> text) { return kMembers.parse(text); }

std::span<const ContentFormat> ContentFormat::values() { return kMembers.values(); }

std::string_view ContentFormat::toJson() const { return kMembers[*this].wire; }

std::string ContentFormat::toString() const { return kMembers.memberText(*this); }

void to_json(Json& json, ContentFormat value) { json = value.toJson(); }

}  // namespace tessarel
