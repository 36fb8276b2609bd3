#include "shared/src/models/event.h"

#include "shared/src/models/assessment.h"
#include "shared/src/models/claim_photo.h"
#include "shared/src/models/property.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// Calls visit(key, field) for the scalar fields from "dateOfClaim" to "extractedDetails", in wire order.
template <class Self, class Visit>
void visitDetailFields(Self& self, Visit&& visit) {
  visit("dateOfClaim", self.dateOfClaim);
  visit("dateOfLoss", self.dateOfLoss);
  visit("dateOfMakeSafe", self.dateOfMakeSafe);
  visit("isMakeSafe", self.isMakeSafe);
  visit("weather", self.weather);
  visit("description", self.description);
  visit("incidentType", self.incidentType);
  visit("claimSummary", self.claimSummary);
  visit("extractedDetails", self.extractedDetails);
}

void readDetail(const Json& object, std::string_view key, std::optional<bool>& field) { field = readBool(object, key); }
template <class Field>
void readDetail(const Json& object, std::string_view key, Field& field) {
  readField(object, key, field);
}

void writeDetail(Json& object, std::string_view key, const std::optional<bool>& field) { putIfSet(object, key, field); }
template <class Field>
void writeDetail(Json& object, std::string_view key, const Field& field) {
  writeField(object, key, field);
}

}  // namespace

Event Event::fromJson(const Json& object) {
  expectObject(object, "Event");
  Event event(requireString(object, "id"));
  event.name = readString(object, "name");
  event.claimNumber = readString(object, "claimNumber");
  visitDetailFields(event, [&object](const char* key, auto& field) { readDetail(object, key, field); });
  if (const auto text = readString(object, "eventType")) event.eventType = EventType::fromString(*text);
  if (const auto text = readString(object, "currentStep")) event.currentStep = ClaimStep::fromJsonString(*text);
  event.property = readRecord<Property>(object, "property");
  event.assessments = readRecordList<Assessment>(object, "assessments");
  event.images = readRecordList<ClaimPhoto>(object, "images");
  event.documents = readRecordList<S3Object>(object, "documents");
  readStatusFields(event, object);
  return event;
}

Json Event::toJson() const {
  const EncodingGuard guard(*this);
  if (guard.isCycle()) return EncodingGuard::idOnly(*this);
  Json object = BaseModelWithStatus::toJson();
  putIfSet(object, "name", name);
  putIfSet(object, "claimNumber", claimNumber);
  putIfSet(object, "eventType", eventType);
  // The details sit between the event type and the step; the visitor keeps their order.
  visitDetailFields(*this, [&object](const char* key, const auto& field) { writeDetail(object, key, field); });
  putIfSet(object, "currentStep", currentStep);
  writeRecord(object, "property", property);
  writeRecordList(object, "assessments", assessments);
  writeRecordList(object, "images", images);
  writeRecordList(object, "documents", documents);
  return object;
}

FieldMap Event::toMap() const {
  FieldMap map = baseFieldMap(*this);
  // Keys that the base map already holds keep their place and take the value again.
  const auto put = [&map](std::string_view key, FieldValue value) {
    for (auto& [name, entry] : map) {
      if (name == key) {
        entry = std::move(value);
        return;
      }
    }
    map.emplace_back(std::string(key), std::move(value));
  };
  put("id", fieldValue(id));
  put("name", fieldValue(name));
  put("claimNumber", fieldValue(claimNumber));
  put("eventType", fieldValue(eventType));
  visitDetailFields(*this, [&put](const char* key, const auto& field) { put(key, fieldValue(field)); });
  put("currentStep", fieldValue(currentStep));
  put("property", fieldValue(property));
  put("assessments", assessments);
  put("images", images);
  put("documents", documents);
  put("createdAt", fieldValue(createdAt));
  put("updatedAt", fieldValue(updatedAt));
  put("deletedAt", fieldValue(deletedAt));
  return map;
}

Json Event::extractedDetailsMap() const {
  if (!extractedDetails || extractedDetails->empty()) return Json::object();
  Json decoded = Json::parse(*extractedDetails, nullptr, false);
  return decoded.is_object() ? decoded : Json::object();
}

}  // namespace tessarel
