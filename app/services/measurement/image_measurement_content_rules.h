#pragma once

#include <optional>
#include <string>

#include "platform/json/json_reader.h"

namespace tessarel {

// An image's saved drawing scale: 1:denominator on the paper format.
struct SavedImageScale {
  double denominator = 0;
  std::string paperFormat;
  bool operator==(const SavedImageScale&) const = default;
};

// The wire shapes and texts of measuring an image as page 0 of its file. Pure functions.
struct ImageMeasurementContentRules {
  static constexpr int kPageNumber = 0;

  // The page-0 record made when the lookup answers 404.
  [[nodiscard]] static Json createPageBody(const std::string& fileId);
  // The scale of a lookup's body: none unless "page" is an object holding a "PDFPage.scaleDenominator" above 0
  // and a "PDFPage.paperFormat" text. A body of another shape gives none rather than an error: the image then
  // simply has no saved scale.
  [[nodiscard]] static std::optional<SavedImageScale> savedScaleOf(const Json& body);
  // The lookup's "page" object renamed into the keys of a page record, for PDFPage::fromJson; the scale keys stay
  // out. Throws JsonTypeError when "page" is not an object.
  [[nodiscard]] static Json pageRecordObject(const Json& body, const std::string& fileId);
  // {"scale_denominator": N, "paper_format": F}.
  [[nodiscard]] static Json scaleBody(double denominator, const std::string& paperFormat);
  // "1:100.0 (A3)": the denominator always written as a real number.
  [[nodiscard]] static std::string scaleText(double denominator, const std::string& paperFormat);
};

}  // namespace tessarel
