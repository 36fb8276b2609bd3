/*
 * Reads one comment of a thread from JSON and maps its audience to and from the wire text, with
 * unknown or mistyped input falling to a default instead of failing.
 */
#include "hub/models/cadix_diary_comment.h"

namespace cadix {
namespace {

// The kind is tested first because get<std::string>() throws on a value that is no string.
std::string textOr(const tessarel::Json& object, std::string_view key) {
  const tessarel::Json* value = tessarel::findValue(object, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

std::string_view wireValue(CadixDiaryAudience audience) {
  switch (audience) {
    case CadixDiaryAudience::client:
      return "CLIENT";
    case CadixDiaryAudience::internal:
      return "INTERNAL";
    // Leaves the switch, so the final return also covers a value outside the enumerators.
    case CadixDiaryAudience::all:
      break;
  }
  return "ALL";
}

CadixDiaryAudience diaryAudienceFromWire(std::string_view text) {
  if (text == "CLIENT") return CadixDiaryAudience::client;
  if (text == "INTERNAL") return CadixDiaryAudience::internal;
  return CadixDiaryAudience::all;
}

CadixDiaryComment CadixDiaryComment::fromJson(const tessarel::Json& object) {
  if (!object.is_object()) return {};
  return CadixDiaryComment{.id = textOr(object, "id"),
                           .body = textOr(object, "body"),
                           .authorName = textOr(object, "authorName"),
                           .createdAt = textOr(object, "createdAt"),
                           .audience = diaryAudienceFromWire(textOr(object, "audience"))};
}

}  // namespace cadix
