#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/base_model_with_status.h"

namespace tessarel {

class Annotation;
class MeasurementResult;
class PDFPage;

// One saved set of measurements on a photo or a PDF page: the shapes drawn, the quantities derived from
// them and the scale reference. Reads keys in lower camel case or snake case; writes lower camel case.
class ImageMeasurementResult : public BaseModelWithStatus {
 public:
  // The move and the destruction are compiled once, with the record, rather than in each file that holds one.
  ImageMeasurementResult(const ImageMeasurementResult&) = default;
  ImageMeasurementResult(ImageMeasurementResult&&) noexcept;
  ImageMeasurementResult& operator=(const ImageMeasurementResult&) = default;
  ImageMeasurementResult& operator=(ImageMeasurementResult&&) noexcept = default;
  ~ImageMeasurementResult() override;
  ImageMeasurementResult() = default;

  // A missing "id" takes the clock's epoch milliseconds, a missing "method" "AI analysis". Snake-case keys and
  // the "scale_reference" object are read where the camel-case key is missing or null. A mistyped value or an
  // unreadable measurement or annotation throws and makes no result.
  [[nodiscard]] static ImageMeasurementResult fromJson(const Json& object);
  // The base keys, "method", then the set fields; lists only when not empty.
  [[nodiscard]] Json toJson() const override;
  // The base map, then every own field from "method" to "source", set or not.
  [[nodiscard]] FieldMap toMap() const override;

  std::string method = "AI analysis";
  std::optional<std::int64_t> overallConfidence;
  std::optional<std::int64_t> totalMeasurements;
  std::optional<std::string> analysisSummary;
  std::optional<bool> scaleReferenceDetected;
  std::optional<std::string> scaleReferenceType;
  std::optional<std::string> scaleReferenceValue;
  std::optional<std::int64_t> scaleReferenceConfidence;
  std::optional<std::string> scaleReferenceDescription;
  std::vector<std::shared_ptr<MeasurementResult>> measurements;
  std::vector<std::shared_ptr<Annotation>> annotations;
  std::optional<std::string> rawAIResponse;
  std::optional<std::string> pdfPageId;
  std::shared_ptr<PDFPage> pdfPage;
  std::optional<std::string> source;  // "drawing_tool" or "ai_agent"
};

}  // namespace tessarel
