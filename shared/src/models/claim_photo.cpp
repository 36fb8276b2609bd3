#include "shared/src/models/claim_photo.h"

#include "shared/src/models/record_fields.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {

namespace {

// Scores take numbers or numeric text (other text reads as none); "metadata" an object or its JSON text, never
// failing, and it is written as JSON text when not empty.
constexpr auto kClaimPhotoFields = recordFields(
    kIdOrEmpty, kStatusFields, kDateFieldsWhenSet, field("name", &ClaimPhoto::name, text),
    field("description", &ClaimPhoto::description, text), field("s3Object", &ClaimPhoto::s3Object, record<S3Object>),
    field("userFeedback", &ClaimPhoto::userFeedback, text), field("isRelevant", &ClaimPhoto::isRelevant, flag),
    field("qualityScore", &ClaimPhoto::qualityScore, numberOrLooseText),
    field("relevanceScore", &ClaimPhoto::relevanceScore, numberOrLooseText),
    field("metadata", &ClaimPhoto::metadata, objectAsText));

}  // namespace

ClaimPhoto ClaimPhoto::fromJson(const Json& object) {
  ClaimPhoto photo;
  readFields<kClaimPhotoFields>(photo, expectObject(object, "ClaimPhoto"));
  return photo;
}

Json ClaimPhoto::toJson() const { return writeFields<kClaimPhotoFields>(*this); }

FieldMap ClaimPhoto::toMap() const { return mapFields<kClaimPhotoFields>(*this); }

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
