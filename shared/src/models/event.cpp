/*
 * One constexpr field table drives the reading, writing and mapping of a claim, so the three
 * cannot disagree about a key or its type. The created, updated and deleted dates stand in the
 * table twice: their closing entries take no part in reading, writing or merging and only give the
 * map a key for a date that is none. Nested records are held by shared pointer, so a copied claim
 * shares them with its source.
 */
#include "shared/src/models/event.h"

#include "shared/src/models/assessment.h"
#include "shared/src/models/claim_photo.h"
#include "shared/src/models/property.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {

namespace {

// The map holds the base entries first, so a date that is set keeps its place there; an unset one comes last.
constexpr auto kEventFields = recordFields(
    kRequiredId, kStatusFields, kDateFieldsWhenSet, field("name", &Event::name, text),
    field("claimNumber", &Event::claimNumber, text), field("eventType", &Event::eventType, wireValue<EventType>),
    field("dateOfClaim", &Event::dateOfClaim, date), field("dateOfLoss", &Event::dateOfLoss, date),
    field("dateOfMakeSafe", &Event::dateOfMakeSafe, date), field("isMakeSafe", &Event::isMakeSafe, flag),
    field("weather", &Event::weather, text), field("description", &Event::description, text),
    field("incidentType", &Event::incidentType, text), field("claimSummary", &Event::claimSummary, text),
    field("extractedDetails", &Event::extractedDetails, text),
    field("currentStep", &Event::currentStep, wireValue<ClaimStep, &ClaimStep::fromJsonString>),
    field("property", &Event::property, record<Property>),
    field("assessments", &Event::assessments, recordList<Assessment>),
    field("images", &Event::images, recordList<ClaimPhoto>),
    field("documents", &Event::documents, recordList<S3Object>),
    field("createdAt", &Event::createdAt, date,
          {.read = false, .write = Write::never, .map = InMap::whenNone, .merge = Merge::never}),
    field("updatedAt", &Event::updatedAt, date,
          {.read = false, .write = Write::never, .map = InMap::whenNone, .merge = Merge::never}),
    field("deletedAt", &Event::deletedAt, date,
          {.read = false, .write = Write::never, .map = InMap::whenNone, .merge = Merge::never}));

}  // namespace

Event Event::fromJson(const Json& object) {
  Event event;
  readFields<kEventFields>(event, expectObject(object, "Event"));
  return event;
}

Json Event::toJson() const { return writeFields<kEventFields>(*this); }

// With only "createdAt" set, that key sits among the base entries, while "updatedAt" and
// "deletedAt" follow "documents" with no value.
FieldMap Event::toMap() const { return mapFields<kEventFields>(*this); }

// The text is decoded anew on every call. {"rooms": 2} comes back as that object; [2] parses but
// is no object, so it gives {}.
Json Event::extractedDetailsMap() const {
  if (!extractedDetails || extractedDetails->empty()) return Json::object();
  std::optional<Json> decoded = parseJsonOrNone(*extractedDetails);
  return decoded && decoded->is_object() ? std::move(*decoded) : Json::object();
}

// The noexcept lets a growing std::vector of claims move them; without it the vector would copy
// each one.
Event::Event(Event&&) noexcept = default;
Event::~Event() = default;

}  // namespace tessarel
