#pragma once

#include <string>

#include "platform/json/json_reader.h"

namespace cadix {

// What deciding a proposal would change downstream, as the backend computes it: one sentence per effect with a
// severity and an optional short tag.

enum class CadixCascadeEffectSeverity { ok, warn, bad, info };
enum class CadixCascadeSeverity { ok, warn, bad, info };

// The wire form of one element of "effects". Exactly "OK", "WARN" and "BAD" read their severity, anything else
// `info`; a description or tag that is no JSON text reads "".
struct CadixCascadeEffectDto {
  CadixCascadeEffectSeverity severity = CadixCascadeEffectSeverity::info;
  std::string description;
  std::string tag;

  [[nodiscard]] static CadixCascadeEffectDto fromJson(const tessarel::Json& json);
};

// The display form: an empty tag draws no tag box.
struct CadixCascadeEffect {
  CadixCascadeSeverity severity = CadixCascadeSeverity::info;
  std::string description;
  std::string tag;

  [[nodiscard]] static CadixCascadeEffect fromDto(const CadixCascadeEffectDto& dto);

  friend bool operator==(const CadixCascadeEffect&, const CadixCascadeEffect&) = default;
};

}  // namespace cadix
