/*
 * Reads and writes the link to a measured annotation through one field table that both directions
 * share.
 */
#include "shared/src/models/measurement_ref.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// A page number of 2.9 reads as 2, while "value" keeps its fraction. A new member needs a line
// here to travel.
constexpr auto kMeasurementRefFields = recordFields(
    field("annotationId", &MeasurementRef::annotationId, text), field("label", &MeasurementRef::label, text),
    field("resultId", &MeasurementRef::resultId, text), field("source", &MeasurementRef::source, text),
    field("pageId", &MeasurementRef::pageId, text), field("pageNumber", &MeasurementRef::pageNumber, truncatedInteger),
    field("fileId", &MeasurementRef::fileId, text), field("imageId", &MeasurementRef::imageId, text),
    field("value", &MeasurementRef::value, number), field("unit", &MeasurementRef::unit, text));

}  // namespace

MeasurementRef MeasurementRef::fromJson(const Json& object) {
  MeasurementRef ref;
  // Keys that are absent leave the members of the fresh `ref` as they were constructed.
  readFields<kMeasurementRefFields>(ref, expectObject(object, "MeasurementRef"));
  return ref;
}

Json MeasurementRef::toJson() const { return writeFields<kMeasurementRefFields>(*this); }

}  // namespace tessarel
