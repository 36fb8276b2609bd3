/*
 * Reads one effect from JSON, tolerating members of the wrong kind, and converts it to the display
 * type.
 */
#include "hub/models/cadix_cascade_effect.h"

namespace cadix {
namespace {

std::string stringOrEmpty(const tessarel::Json& json, std::string_view key) {
  const tessarel::Json* value = tessarel::findValue(json, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

CadixCascadeEffectDto CadixCascadeEffectDto::fromJson(const tessarel::Json& json) {
  const std::string severity = stringOrEmpty(json, "severity");
  CadixCascadeEffectDto dto{.description = stringOrEmpty(json, "description"), .tag = stringOrEmpty(json, "tag")};
  // The comparisons are exact, so "ok" or a missing severity matches none of them and keeps the
  // default `info`.
  if (severity == "OK") dto.severity = CadixCascadeEffectSeverity::ok;
  if (severity == "WARN") dto.severity = CadixCascadeEffectSeverity::warn;
  if (severity == "BAD") dto.severity = CadixCascadeEffectSeverity::bad;
  return dto;
}

// The cast goes by position: a member added to or moved in one enumeration needs the same change
// in the other.
CadixCascadeEffect CadixCascadeEffect::fromDto(const CadixCascadeEffectDto& dto) {
  // The two enumerations list the same members in the same order.
  return {.severity = static_cast<CadixCascadeSeverity>(dto.severity), .description = dto.description, .tag = dto.tag};
}

}  // namespace cadix
