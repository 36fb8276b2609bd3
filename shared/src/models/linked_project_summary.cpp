#include "shared/src/models/linked_project_summary.h"

#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

LinkedProjectSummary LinkedProjectSummary::fromJson(const Json& object) {
  expectObject(object, "LinkedProjectSummary");
  LinkedProjectSummary summary;
  summary.id = readString(object, "id").value_or("");
  summary.name = readString(object, "name").value_or("");
  summary.description = readString(object, "description");
  summary.category = readString(object, "category");
  summary.status = readString(object, "status").value_or("");
  summary.createdAt = readDateField(object, "createdAt").value_or(localNow());
  summary.updatedAt = readDateField(object, "updatedAt").value_or(localNow());
  return summary;
}

Json LinkedProjectSummary::toJson() const {
  Json object{{"id", id}, {"name", name}};
  putIfSet(object, "description", description);
  putIfSet(object, "category", category);
  object["status"] = status;
  object["createdAt"] = createdAt.toIso8601Utc();
  object["updatedAt"] = updatedAt.toIso8601Utc();
  return object;
}

}  // namespace tessarel
