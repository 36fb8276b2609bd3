/*
 * Converts an image measurement result to and from JSON through one constant table of fields, so
 * reading, writing and mapping share the same keys. fromJson fills a default-made record from the
 * table and then derives the page id from a nested page; toJson and toMap walk the same table over
 * a finished record. Two rules defined here extend the shared ones: one falls back to a nested
 * scale object, the other builds annotations through their own factory. A field added to the class
 * is read and written only once it has an entry in the table.
 */
#include "shared/src/models/image_measurement_result.h"

#include "shared/src/models/annotation.h"
#include "shared/src/models/measurement_result.h"
#include "shared/src/models/pdf_page.h"
#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// The key, else `inner` of the "scale_reference" object, which must be an object when present.
template <class Rule>
struct ScaleReferenceRule : Rule {
  std::string_view inner;
  // The nested object is fetched before the key is tried, so a malformed "scale_reference" is
  // rejected even when the flat key would have supplied the value.
  [[nodiscard]] auto get(const Json& object, std::string_view key) const {
    const Json* scale = readObject(object, "scale_reference");
    auto value = Rule::get(object, key);
    // The same rule reads both places, so their type checks agree. Without "scaleReferenceType",
    // an input of {"scale_reference": {"type": "door"}} gives "door"; with it, the nested text is
    // ignored.
    if (!value && scale) value = Rule::get(*scale, inner);
    return value;
  }
};
template <class Rule>
[[nodiscard]] constexpr ScaleReferenceRule<Rule> scaleReference(Rule rule, std::string_view inner) {
  // Aggregate initialization fills the base rule first and then the inner key, so this order must
  // follow the struct's layout.
  return {rule, inner};
}

// Annotations of any kind, each read by Annotation::fromJson.
struct AnnotationsRule : ListRule<std::shared_ptr<Annotation>> {
  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    // No array gives nullopt, which stays distinct from an empty array: that one gives an empty
    // list.
    const Json* array = readArray(object, key);
    if (!array) return std::nullopt;
    // Held until the function returns, so it must be declared before the loop to span the reading
    // of the elements.
    const NestingGuard nested(key);
    Type annotations;
    annotations.reserve(array->size());
    // Nothing here catches, so one unreadable element ends the whole read instead of being
    // skipped.
    for (const Json& element : *array) annotations.push_back(Annotation::fromJson(expectObject(element, key)));
    return annotations;
  }
};

// Snake-case keys and the "scale_reference" object are read where the camel-case key is missing or null; a
// missing "id" takes the clock's epoch milliseconds and a missing "method" is "AI analysis".
constexpr auto kImageMeasurementResultFields = recordFields(
    field("id", &ImageMeasurementResult::id, text.orElse(nextClockId), {.write = Write::always, .merge = Merge::never}),
    kStatusFields, kDateFieldsWhenSet, field("method", &ImageMeasurementResult::method, text.orElse("AI analysis")),
    field("overallConfidence", &ImageMeasurementResult::overallConfidence, integer, {.otherKey = "overall_confidence"}),
    field("totalMeasurements", &ImageMeasurementResult::totalMeasurements, integer, {.otherKey = "total_measurements"}),
    field("analysisSummary", &ImageMeasurementResult::analysisSummary, text, {.otherKey = "analysis_summary"}),
    field("scaleReferenceDetected", &ImageMeasurementResult::scaleReferenceDetected, scaleReference(flag, "detected")),
    field("scaleReferenceType", &ImageMeasurementResult::scaleReferenceType, scaleReference(text, "type")),
    field("scaleReferenceValue", &ImageMeasurementResult::scaleReferenceValue, scaleReference(text, "value")),
    field("scaleReferenceConfidence", &ImageMeasurementResult::scaleReferenceConfidence,
          scaleReference(integer, "confidence")),
    field("scaleReferenceDescription", &ImageMeasurementResult::scaleReferenceDescription,
          scaleReference(text, "description")),
    field("measurements", &ImageMeasurementResult::measurements, recordList<MeasurementResult>),
    field("annotations", &ImageMeasurementResult::annotations, AnnotationsRule{}),
    field("rawAIResponse", &ImageMeasurementResult::rawAIResponse, text),
    field("pdfPageId", &ImageMeasurementResult::pdfPageId, text),
    field("pdfPage", &ImageMeasurementResult::pdfPage, recordWithId<PDFPage>),
    field("source", &ImageMeasurementResult::source, text));

}  // namespace

ImageMeasurementResult ImageMeasurementResult::fromJson(const Json& object) {
  ImageMeasurementResult result;
  readFields<kImageMeasurementResultFields>(result, expectObject(object, "ImageMeasurementResult"));
  // Runs after the table has been read because it needs both fields. An explicit id wins: with
  // "pdfPageId" "p1" and a page whose id is "p2", "p1" stays. With the page alone, the result
  // takes "p2".
  if (!result.pdfPageId && result.pdfPage) result.pdfPageId = result.pdfPage->id;
  return result;
}

Json ImageMeasurementResult::toJson() const { return writeFields<kImageMeasurementResultFields>(*this); }

FieldMap ImageMeasurementResult::toMap() const { return mapFields<kImageMeasurementResultFields>(*this); }

// Being noexcept lets a std::vector of results move its elements when it grows instead of copying
// them.
ImageMeasurementResult::ImageMeasurementResult(ImageMeasurementResult&&) noexcept = default;
ImageMeasurementResult::~ImageMeasurementResult() = default;

}  // namespace tessarel
