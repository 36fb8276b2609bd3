#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/annotation.h"
#include "shared/src/models/image_measurement_result.h"

namespace tessarel {

// The two lists of a measurement result's create or update body, from annotations normalised to the image. The
// caller adds the rest of the body and passes one timestamp (UTC ISO-8601 text, written unchanged) to both.
// Measurable shapes get default names from running counts in list order: "Line " + n, "Rectangle " + n, and
// "Polygon " + n or "Freeform " + n from one count shared by both. Pure; nothing throws for any list.

using MeasurementNames = std::map<std::string, std::string>;

// One record per annotation: "id" only for ids the backend gave ("0x..."), "type", "label" (null when none),
// "metadata" (the annotation's whole JSON form as one text), "createdAt", "updatedAt".
[[nodiscard]] Json buildAnnotationsInput(const std::vector<std::shared_ptr<Annotation>>& annotations,
                                         const std::string& timestamp);

// A length per line, an area per rectangle and per closed freeform (closed by its flag, or by a first-to-last
// gap of at most 30 image pixels), in real units at 1:`scaleDenominator`: millimetres and square metres, or feet
// and square feet in the imperial system. Empty without a scale denominator or a known paper format. Names come
// from `customNames` under the default name, else the default name.
[[nodiscard]] Json buildMeasurementsInput(const std::vector<std::shared_ptr<Annotation>>& annotations,
                                          const MeasurementNames& customNames, Size2D imageSize,
                                          const std::string& timestamp, std::optional<std::string_view> paperFormat,
                                          std::optional<double> scaleDenominator,
                                          std::optional<std::string_view> unitSystem);

// Default name to label, for the measurable shapes with a label that is not empty. Here only a freeform whose
// flag says closed counts as measurable.
[[nodiscard]] MeasurementNames customNamesFromLabels(const std::vector<std::shared_ptr<Annotation>>& annotations);

// The two lists of one save, as buildAnnotationsInput and buildMeasurementsInput made them.
struct MeasurementSavePayload {
  Json annotations = Json::array();
  Json measurements = Json::array();
};

// Where a new result belongs: a drawing page, else a photo.
struct MeasurementResultOwner {
  std::optional<std::string> imageId;
  std::optional<std::string> pdfPageId;
};

// A new result of the user's drawing: "method", "source", "annotations", "measurements" only when not empty, the
// scale reference keys only with a denominator ("1:" + the rounded denominator), then "pdfPage" {"id"} and
// "pdfPageId" for a page, else "assessmentImage" {"id"}.
[[nodiscard]] Json buildNewResultBody(const MeasurementSavePayload& payload, std::optional<double> scaleDenominator,
                                      const MeasurementResultOwner& owner);
// An update: "annotations", "measurements" (also empty) and the scale reference keys under the same rule.
[[nodiscard]] Json buildResultUpdateBody(const MeasurementSavePayload& payload, std::optional<double> scaleDenominator);

// The newest result of `source` by "createdAt", a missing time counting as the epoch; the first listed of equal
// times. Null when none has that source.
[[nodiscard]] std::shared_ptr<ImageMeasurementResult> latestBySource(
    const std::vector<std::shared_ptr<ImageMeasurementResult>>& results, std::string_view source);
// Every result of `source`, newest first by the same rule.
[[nodiscard]] std::vector<std::shared_ptr<ImageMeasurementResult>> resultsBySourceNewestFirst(
    const std::vector<std::shared_ptr<ImageMeasurementResult>>& results, std::string_view source);

}  // namespace tessarel
