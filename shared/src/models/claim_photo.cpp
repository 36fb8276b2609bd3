#include "shared/src/models/claim_photo.h"

#include "shared/src/models/record_wire.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

ClaimPhoto ClaimPhoto::fromJson(const Json& object) {
  expectObject(object, "ClaimPhoto");
  ClaimPhoto photo;
  photo.metadata = readObjectOrObjectText(object, "metadata");
  photo.id = readString(object, "id").value_or("");
  photo.name = readString(object, "name");
  photo.description = readString(object, "description");
  photo.userFeedback = readString(object, "userFeedback");
  photo.s3Object = readRecord<S3Object>(object, "s3Object");
  photo.isRelevant = readBool(object, "isRelevant");
  photo.qualityScore = readNumberOrLooseText(object, "qualityScore");
  photo.relevanceScore = readNumberOrLooseText(object, "relevanceScore");
  readStatusFields(photo, object);
  return photo;
}

Json ClaimPhoto::toJson() const {
  Json object = BaseModelWithStatus::toJson();
  putIfSet(object, "name", name);
  putIfSet(object, "description", description);
  writeRecord(object, "s3Object", s3Object);
  putIfSet(object, "userFeedback", userFeedback);
  putIfSet(object, "isRelevant", isRelevant);
  putIfSet(object, "qualityScore", qualityScore);
  putIfSet(object, "relevanceScore", relevanceScore);
  if (metadata.is_object() && !metadata.empty()) object["metadata"] = metadata.dump();
  return object;
}

FieldMap ClaimPhoto::toMap() const {
  FieldMap map = baseFieldMap(*this);
  map.emplace_back("name", fieldValue(name));
  map.emplace_back("description", fieldValue(description));
  map.emplace_back("s3Object", fieldValue(s3Object));
  map.emplace_back("userFeedback", fieldValue(userFeedback));
  map.emplace_back("isRelevant", fieldValue(isRelevant));
  map.emplace_back("qualityScore", fieldValue(qualityScore));
  map.emplace_back("relevanceScore", fieldValue(relevanceScore));
  map.emplace_back("metadata", metadata);
  return map;
}

std::string ClaimPhoto::displayName() const {
  if (name) return *name;
  if (s3Object) {
    const std::string& key = s3Object->key;
    const auto slash = key.rfind('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
  }
  return "Evidence Photo";
}

}  // namespace tessarel
