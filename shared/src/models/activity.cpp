#include "shared/src/models/activity.h"

#include "shared/src/models/record_wire.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// Calls visit(key, field) for the texts, in wire order.
template <class Self, class Visit>
void visitTexts(Self& self, Visit&& visit) {
  visit("description", self.description);
  visit("relatedEntityId", self.relatedEntityId);
  visit("relatedEntityType", self.relatedEntityType);
  visit("metadata", self.metadata);
}

}  // namespace

Activity Activity::fromJson(const Json& object) {
  expectObject(object, "Activity");
  Activity activity(requireString(object, "id"));
  activity.user = readRecord<User>(object, "user");
  activity.action = ActivityAction::fromString(readString(object, "action"));
  visitTexts(activity, [&object](const char* key, auto& field) { field = readString(object, key); });
  activity.readDates(object);
  return activity;
}

Json Activity::toJson() const {
  Json object = {{"id", jsonOrNull(id)}};
  // A reference to the account, never the account itself.
  if (user) object["user"] = EncodingGuard::idOnly(*user);
  object["action"] = action.toJson();
  visitTexts(*this, [&object](const char* key, const auto& field) { putIfSet(object, key, field); });
  writeDates(object);
  return object;
}

FieldMap Activity::toMap() const {
  FieldMap map{{"id", fieldValue(id)}, {"user", fieldValue(user)}, {"action", action}};
  visitTexts(*this, [&map](const char* key, const auto& field) { map.emplace_back(key, fieldValue(field)); });
  map.emplace_back("createdAt", fieldValue(createdAt));
  map.emplace_back("updatedAt", fieldValue(updatedAt));
  map.emplace_back("deletedAt", fieldValue(deletedAt));
  return map;
}

}  // namespace tessarel
