#include "shared/src/models/image_measurement_result.h"

#include "shared/src/models/annotation.h"
#include "shared/src/models/measurement_result.h"
#include "shared/src/models/pdf_page.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// The camel-case key, else its fallback in `fallback` (the object itself or the "scale_reference" object).
template <class Read>
auto readWithFallback(const Json& object, const char* key, const Json* fallback, const char* fallbackKey, Read read) {
  auto value = read(object, key);
  if (!value && fallback) value = read(*fallback, fallbackKey);
  return value;
}

}  // namespace

ImageMeasurementResult ImageMeasurementResult::fromJson(const Json& object) {
  expectObject(object, "ImageMeasurementResult");
  ImageMeasurementResult result;
  result.id = readString(object, "id");
  if (!result.id) result.id = nextClockId();
  if (const auto text = readString(object, "status")) result.status = ProcessingStatus::fromString(*text);
  result.errorMessage = readString(object, "errorMessage");
  result.method = readString(object, "method").value_or("AI analysis");
  result.overallConfidence = readWithFallback(object, "overallConfidence", &object, "overall_confidence", readInt);
  result.totalMeasurements = readWithFallback(object, "totalMeasurements", &object, "total_measurements", readInt);
  result.analysisSummary = readWithFallback(object, "analysisSummary", &object, "analysis_summary", readString);
  const Json* scale = readObject(object, "scale_reference");
  result.scaleReferenceDetected = readWithFallback(object, "scaleReferenceDetected", scale, "detected", readBool);
  result.scaleReferenceType = readWithFallback(object, "scaleReferenceType", scale, "type", readString);
  result.scaleReferenceValue = readWithFallback(object, "scaleReferenceValue", scale, "value", readString);
  result.scaleReferenceConfidence = readWithFallback(object, "scaleReferenceConfidence", scale, "confidence", readInt);
  result.scaleReferenceDescription =
      readWithFallback(object, "scaleReferenceDescription", scale, "description", readString);
  result.measurements = readRecordList<MeasurementResult>(object, "measurements");
  if (const Json* annotations = readArray(object, "annotations")) {
    result.annotations.reserve(annotations->size());
    for (const Json& annotation : *annotations) {
      result.annotations.push_back(Annotation::fromJson(expectObject(annotation, "annotations")));
    }
  }
  result.rawAIResponse = readString(object, "rawAIResponse");
  result.pdfPage = readRecordWithId<PDFPage>(object, "pdfPage");
  result.pdfPageId = readString(object, "pdfPageId");
  if (!result.pdfPageId && result.pdfPage) result.pdfPageId = result.pdfPage->id;
  result.source = readString(object, "source");
  result.createdAt = readDateField(object, "createdAt");
  result.updatedAt = readDateField(object, "updatedAt");
  result.deletedAt = readDateField(object, "deletedAt");
  return result;
}

Json ImageMeasurementResult::toJson() const {
  const EncodingGuard guard(*this);
  if (guard.isCycle()) return EncodingGuard::idOnly(*this);
  Json object = BaseModelWithStatus::toJson();
  object["method"] = method;
  putIfSet(object, "overallConfidence", overallConfidence);
  putIfSet(object, "totalMeasurements", totalMeasurements);
  putIfSet(object, "analysisSummary", analysisSummary);
  putIfSet(object, "scaleReferenceDetected", scaleReferenceDetected);
  putIfSet(object, "scaleReferenceType", scaleReferenceType);
  putIfSet(object, "scaleReferenceValue", scaleReferenceValue);
  putIfSet(object, "scaleReferenceConfidence", scaleReferenceConfidence);
  putIfSet(object, "scaleReferenceDescription", scaleReferenceDescription);
  writeRecordList(object, "measurements", measurements);
  writeRecordList(object, "annotations", annotations);
  putIfSet(object, "rawAIResponse", rawAIResponse);
  putIfSet(object, "pdfPageId", pdfPageId);
  writeRecord(object, "pdfPage", pdfPage);
  putIfSet(object, "source", source);
  return object;
}

FieldMap ImageMeasurementResult::toMap() const {
  FieldMap map = baseFieldMap(*this);
  map.emplace_back("method", method);
  map.emplace_back("overallConfidence", fieldValue(overallConfidence));
  map.emplace_back("totalMeasurements", fieldValue(totalMeasurements));
  map.emplace_back("analysisSummary", fieldValue(analysisSummary));
  map.emplace_back("scaleReferenceDetected", fieldValue(scaleReferenceDetected));
  map.emplace_back("scaleReferenceType", fieldValue(scaleReferenceType));
  map.emplace_back("scaleReferenceValue", fieldValue(scaleReferenceValue));
  map.emplace_back("scaleReferenceConfidence", fieldValue(scaleReferenceConfidence));
  map.emplace_back("scaleReferenceDescription", fieldValue(scaleReferenceDescription));
  map.emplace_back("measurements", measurements);
  map.emplace_back("annotations", annotations);
  map.emplace_back("rawAIResponse", fieldValue(rawAIResponse));
  map.emplace_back("pdfPageId", fieldValue(pdfPageId));
  map.emplace_back("pdfPage", fieldValue(pdfPage));
  map.emplace_back("source", fieldValue(source));
  return map;
}

}  // namespace tessarel
