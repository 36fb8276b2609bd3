#include "shared/src/models/policy.h"

#include "shared/src/models/record_wire.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

Policy Policy::fromJson(const Json& object) {
  expectObject(object, "Policy");
  Policy policy(requireString(object, "id"));
  policy.name = readString(object, "name");
  policy.description = readString(object, "description");
  policy.documents = readRecordList<S3Object>(object, "documents");
  policy.readDates(object);
  return policy;
}

Json Policy::toJson() const {
  Json object = {{"id", jsonOrNull(id)}};
  putIfSet(object, "name", name);
  putIfSet(object, "description", description);
  writeRecordList(object, "documents", documents);
  writeDates(object);
  return object;
}

FieldMap Policy::toMap() const {
  return {{"id", fieldValue(id)},
          {"name", fieldValue(name)},
          {"description", fieldValue(description)},
          {"documents", documents},
          {"createdAt", fieldValue(createdAt)},
          {"updatedAt", fieldValue(updatedAt)},
          {"deletedAt", fieldValue(deletedAt)}};
}

}  // namespace tessarel
