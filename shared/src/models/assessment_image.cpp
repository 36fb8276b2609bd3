/*
 * Converts photo records between JSON, memory and a field map through a single compile-time field
 * table. Reading checks for an object first and then fills a default record; both kinds of output
 * walk the same table, so a field added there appears in all of them. The answer to a registration
 * takes a small detour that checks the body before the ordinary reader sees it.
 */
#include "shared/src/models/assessment_image.h"

#include "shared/src/models/assessment.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/usage.h"

namespace tessarel {

namespace {

// "isChecked" is always written, null for none; the map puts the location after the description.
constexpr auto kAssessmentImageFields = recordFields(
    kIdOrEmpty, kStatusFields, kDateFieldsWhenSet, field("name", &AssessmentImage::name, text),
    field("location", &AssessmentImage::location, text, {.mapAfter = "description"}),
    field("description", &AssessmentImage::description, text), field("summary", &AssessmentImage::summary, text),
    field("image", &AssessmentImage::image, record<S3Object>),
    field("isChecked", &AssessmentImage::isChecked, flag, {.write = Write::always}),
    field("damageItems", &AssessmentImage::damageItems, recordList<DamageItem>),
    field("lineItems", &AssessmentImage::lineItems, recordList<LineItem>),
    field("assessment", &AssessmentImage::assessment, record<Assessment>),
    field("usages", &AssessmentImage::usages, recordList<Usage>),
    field("imageMeasurementResults", &AssessmentImage::imageMeasurementResults, recordList<ImageMeasurementResult>),
    field("authenticity", &AssessmentImage::authenticity, number),
    field("relevanceScore", &AssessmentImage::relevanceScore, number),
    field("suggestions", &AssessmentImage::suggestions, text),
    field("metadataAnalysisStatus", &AssessmentImage::metadataAnalysisStatus, text),
    field("metadataAnalysisError", &AssessmentImage::metadataAnalysisError, text),
    field("measurementAnalysisStatus", &AssessmentImage::measurementAnalysisStatus, text),
    field("measurementAnalysisError", &AssessmentImage::measurementAnalysisError, text));

}  // namespace

AssessmentImage AssessmentImage::fromJson(const Json& object) {
  // The default constructor sets the id to "" and leaves `isChecked` without a value, unlike a
  // file record, whose `isChecked` starts true.
  AssessmentImage result;
  readFields<kAssessmentImageFields>(result, expectObject(object, "AssessmentImage"));
  return result;
}

// Separates two kinds of missing content: no body at all is caught by the first line, while a body
// holding null or an array fails the object check. Both are reported under the name "response", so
// the error points at the answer as a whole rather than at a photo nested somewhere.
AssessmentImage AssessmentImage::fromCreateResponse(const std::optional<Json>& body) {
  if (!body) throw JsonTypeError("response", "object", "null");
  // `fromJson` checks for an object again under its own name; the check here comes first so that a
  // bad body is reported as "response".
  return fromJson(expectObject(*body, "response"));
}

Json AssessmentImage::toJson() const { return writeFields<kAssessmentImageFields>(*this); }

FieldMap AssessmentImage::toMap() const { return mapFields<kAssessmentImageFields>(*this); }

AssessmentImage::AssessmentImage(AssessmentImage&&) noexcept = default;
AssessmentImage::~AssessmentImage() = default;

}  // namespace tessarel
