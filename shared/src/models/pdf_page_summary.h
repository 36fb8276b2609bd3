#pragma once

#include <optional>
#include <string>

namespace tessarel {

// What the document viewer needs to know of a page's stored record: that it exists, its saved scale and whether
// it carries measurements.
struct PdfPageSummary {
  std::string uid;
  std::optional<double> scaleDenominator;
  std::optional<std::string> paperFormat;
  bool hasMeasurements = false;
};

}  // namespace tessarel
