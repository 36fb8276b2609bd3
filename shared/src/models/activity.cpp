/*
 * Reads and writes activity log entries through one compile-time field table, which the JSON
 * reader, the JSON writer and the map writer share. A field added to the table therefore takes
 * part in all three.
 */
#include "shared/src/models/activity.h"

#include "shared/src/models/record_fields.h"
#include "shared/src/models/user.h"

namespace tessarel {

namespace {

// The user is read in full but written as a reference to the account, never the account itself.
constexpr auto kActivityFields = recordFields(kRequiredId, field("user", &Activity::user, reference<User>),
                                              field("action", &Activity::action, wireValue<ActivityAction>),
                                              field("description", &Activity::description, text),
                                              field("relatedEntityId", &Activity::relatedEntityId, text),
                                              field("relatedEntityType", &Activity::relatedEntityType, text),
                                              field("metadata", &Activity::metadata, text), kDateFields);

}  // namespace

Activity Activity::fromJson(const Json& object) {
  Activity activity;
  // The object check runs before any field is read, and an error in a field leaves through this
  // call, so a partly filled activity never reaches the caller.
  readFields<kActivityFields>(activity, expectObject(object, "Activity"));
  return activity;
}

Json Activity::toJson() const { return writeFields<kActivityFields>(*this); }

// Uses the same table as toJson, so the two cover the same fields.
FieldMap Activity::toMap() const { return mapFields<kActivityFields>(*this); }

}  // namespace tessarel
