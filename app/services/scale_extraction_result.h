#pragma once

#include <string>

#include "platform/json/json_reader.h"

namespace tessarel {

// The drawing scale the backend read off a PDF page. A denominator that is not above 0 is no usable scale.
struct ScaleExtractionResult {
  // "scale_denominator" any number, 0 when absent or null; "paper_format" a text, "Unknown" then; "description" a
  // text, "" then. "scale_string" (text), "confidence" (number) and "page_size_mm" (an object of the numbers "width"
  // and "height") are checked but not kept. JsonTypeError for a wrongly typed value or a non-object.
  [[nodiscard]] static ScaleExtractionResult fromJson(const Json& object);

  double scaleDenominator = 0;
  std::string paperFormat = "Unknown";
  std::string description;

  bool operator==(const ScaleExtractionResult&) const = default;
};

}  // namespace tessarel
