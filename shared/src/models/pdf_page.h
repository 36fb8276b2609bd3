#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/base_model_with_status.h"

namespace tessarel {

class AssessmentFile;
class ImageMeasurementResult;
class LineItem;
class S3Object;

// One page of an assessment's PDF file: its rendering, size, extracted text, measurements, the line items on
// it and its drawing scale (1:`scaleDenominator` on `paperFormat`).
class PDFPage : public BaseModelWithStatus {
 public:
  // The move and the destruction are compiled once, with the record, rather than in each file that holds one.
  PDFPage(const PDFPage&) = default;
  PDFPage(PDFPage&&) noexcept;
  PDFPage& operator=(const PDFPage&) = default;
  PDFPage& operator=(PDFPage&&) noexcept = default;
  ~PDFPage() override;
  PDFPage() : BaseModelWithStatus(std::string()) {}

  // Absent and null give the defaults ("" id, page 0, empty lists); "pageNumber" and "scaleConfidence" take
  // integers only, "dpi" any number truncated. A mistyped value or a failing nested record throws.
  [[nodiscard]] static PDFPage fromJson(const Json& object);
  // The base keys, "pageNumber" always, then the set fields; lists only when not empty.
  [[nodiscard]] Json toJson() const override;
  // The base map, then every own field, set or not.
  [[nodiscard]] FieldMap toMap() const override;

  std::int64_t pageNumber = 0;
  std::optional<std::string> fileName;
  std::shared_ptr<S3Object> pageImage;
  std::optional<double> pageWidth;
  std::optional<double> pageHeight;
  std::optional<std::int64_t> dpi;
  std::vector<std::shared_ptr<ImageMeasurementResult>> imageMeasurementResults;
  std::vector<std::shared_ptr<LineItem>> lineItems;
  std::optional<std::string> summary;
  std::optional<std::string> extractedText;
  std::optional<double> scaleDenominator;
  std::optional<std::string> paperFormat;
  std::optional<std::int64_t> scaleConfidence;
  std::shared_ptr<AssessmentFile> assessmentFile;
};

}  // namespace tessarel
