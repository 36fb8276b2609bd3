/*
 * Converts the two content formats to and from their wire texts through one compile-time table,
 * which also supplies the list of members.
 */
#include "shared/src/models/content_format.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

constexpr auto kContentFormatMembers = [] {
  using enum ContentFormat::Value;
  return wireTable<ContentFormat>("ContentFormat",
                                  {
                                      {markdown, "MARKDOWN", "markdown"},
                                      {html, "HTML", "html"},
                                  },
                                  {.fallback = markdown});
}();

}  // namespace

// "Html" gives html, while "PDF" or no text gives markdown, so an unknown format raises no error.
ContentFormat ContentFormat::fromString(std::optional<std::string_view> text) {
  return kContentFormatMembers.parse(text);
}

std::span<const ContentFormat> ContentFormat::values() { return kContentFormatMembers.values(); }

std::string_view ContentFormat::toJson() const { return kContentFormatMembers[*this].wire; }

std::string ContentFormat::toString() const { return kContentFormatMembers.memberText(*this); }

// Found by argument-dependent lookup when a format is put into a Json value, so the body holds
// "HTML".
void to_json(Json& json, ContentFormat value) { json = value.toJson(); }

}  // namespace tessarel
