#include "shared/src/models/assessment_image.h"

#include "shared/src/models/assessment.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/usage.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

AssessmentImage AssessmentImage::fromJson(const Json& object) {
  expectObject(object, "AssessmentImage");
  AssessmentImage result;
  result.id = readString(object, "id").value_or("");
  result.name = readString(object, "name");
  result.description = readString(object, "description");
  result.location = readString(object, "location");
  result.summary = readString(object, "summary");
  result.suggestions = readString(object, "suggestions");
  result.metadataAnalysisStatus = readString(object, "metadataAnalysisStatus");
  result.metadataAnalysisError = readString(object, "metadataAnalysisError");
  result.measurementAnalysisStatus = readString(object, "measurementAnalysisStatus");
  result.measurementAnalysisError = readString(object, "measurementAnalysisError");
  result.image = readRecord<S3Object>(object, "image");
  result.isChecked = readBool(object, "isChecked");
  result.damageItems = readRecordList<DamageItem>(object, "damageItems");
  result.lineItems = readRecordList<LineItem>(object, "lineItems");
  result.usages = readRecordList<Usage>(object, "usages");
  result.imageMeasurementResults = readRecordList<ImageMeasurementResult>(object, "imageMeasurementResults");
  result.assessment = readRecord<Assessment>(object, "assessment");
  result.authenticity = readDouble(object, "authenticity");
  result.relevanceScore = readDouble(object, "relevanceScore");
  readStatusFields(result, object);
  return result;
}

AssessmentImage AssessmentImage::fromCreateResponse(const std::optional<Json>& body) {
  if (!body) throw JsonTypeError("response", "object", "null");
  return fromJson(expectObject(*body, "response"));
}

Json AssessmentImage::toJson() const {
  const EncodingGuard guard(*this);
  if (guard.isCycle()) return EncodingGuard::idOnly(*this);
  Json object = BaseModelWithStatus::toJson();
  putIfSet(object, "name", name);
  putIfSet(object, "location", location);
  putIfSet(object, "description", description);
  putIfSet(object, "summary", summary);
  writeRecord(object, "image", image);
  object["isChecked"] = jsonOrNull(isChecked);
  writeRecordList(object, "damageItems", damageItems);
  writeRecordList(object, "lineItems", lineItems);
  writeRecord(object, "assessment", assessment);
  writeRecordList(object, "usages", usages);
  writeRecordList(object, "imageMeasurementResults", imageMeasurementResults);
  putIfSet(object, "authenticity", authenticity);
  putIfSet(object, "relevanceScore", relevanceScore);
  putIfSet(object, "suggestions", suggestions);
  putIfSet(object, "metadataAnalysisStatus", metadataAnalysisStatus);
  putIfSet(object, "metadataAnalysisError", metadataAnalysisError);
  putIfSet(object, "measurementAnalysisStatus", measurementAnalysisStatus);
  putIfSet(object, "measurementAnalysisError", measurementAnalysisError);
  return object;
}

FieldMap AssessmentImage::toMap() const {
  FieldMap map = baseFieldMap(*this);
  map.emplace_back("name", fieldValue(name));
  map.emplace_back("description", fieldValue(description));
  map.emplace_back("location", fieldValue(location));
  map.emplace_back("summary", fieldValue(summary));
  map.emplace_back("image", fieldValue(image));
  map.emplace_back("isChecked", fieldValue(isChecked));
  map.emplace_back("damageItems", damageItems);
  map.emplace_back("lineItems", lineItems);
  map.emplace_back("assessment", fieldValue(assessment));
  map.emplace_back("usages", usages);
  map.emplace_back("imageMeasurementResults", imageMeasurementResults);
  map.emplace_back("authenticity", fieldValue(authenticity));
  map.emplace_back("relevanceScore", fieldValue(relevanceScore));
  map.emplace_back("suggestions", fieldValue(suggestions));
  map.emplace_back("metadataAnalysisStatus", fieldValue(metadataAnalysisStatus));
  map.emplace_back("metadataAnalysisError", fieldValue(metadataAnalysisError));
  map.emplace_back("measurementAnalysisStatus", fieldValue(measurementAnalysisStatus));
  map.emplace_back("measurementAnalysisError", fieldValue(measurementAnalysisError));
  return map;
}

}  // namespace tessarel
