#include "shared/src/models/measurement_ref.h"

#include "shared/src/utils/json_writer.h"

namespace tessarel {

MeasurementRef MeasurementRef::fromJson(const Json& object) {
  expectObject(object, "MeasurementRef");
  return {.annotationId = readString(object, "annotationId").value_or(""),
          .label = readString(object, "label"),
          .resultId = readString(object, "resultId"),
          .source = readString(object, "source"),
          .pageId = readString(object, "pageId"),
          .pageNumber = readTruncatedInt(object, "pageNumber"),
          .fileId = readString(object, "fileId"),
          .imageId = readString(object, "imageId"),
          .value = readDouble(object, "value"),
          .unit = readString(object, "unit")};
}

Json MeasurementRef::toJson() const {
  Json object = {{"annotationId", annotationId}};
  putIfSet(object, "label", label);
  putIfSet(object, "resultId", resultId);
  putIfSet(object, "source", source);
  putIfSet(object, "pageId", pageId);
  putIfSet(object, "pageNumber", pageNumber);
  putIfSet(object, "fileId", fileId);
  putIfSet(object, "imageId", imageId);
  putIfSet(object, "value", value);
  putIfSet(object, "unit", unit);
  return object;
}

}  // namespace tessarel
