#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/annotation.h"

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

}  // namespace tessarel
