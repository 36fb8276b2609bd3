/*
 * Converts a policy to and from JSON and to a field map through one table, whose order puts the
 * dates after the policy's own fields.
 */
#include "shared/src/models/policy.h"

#include "shared/src/models/record_fields.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {

namespace {

constexpr auto kPolicyFields =
    recordFields(kRequiredId, field("name", &Policy::name, text), field("description", &Policy::description, text),
                 field("documents", &Policy::documents, recordList<S3Object>), kDateFields);

}  // namespace

Policy Policy::fromJson(const Json& object) {
  Policy policy;
  readFields<kPolicyFields>(policy, expectObject(object, "Policy"));
  return policy;
}

Json Policy::toJson() const { return writeFields<kPolicyFields>(*this); }

FieldMap Policy::toMap() const { return mapFields<kPolicyFields>(*this); }

Policy::Policy(Policy&&) noexcept = default;
// The nested documents are held by shared pointers, so destroying one policy leaves documents that
// a copy still holds.
Policy::~Policy() = default;

}  // namespace tessarel
