#include "shared/src/models/edit_log.h"

#include "shared/src/models/record_fields.h"
#include "shared/src/models/user.h"

namespace tessarel {

namespace {

// The dates are written in their own zone; the user only when its object carries an "id".
constexpr auto kEditLogFields = recordFields(kIdOrEmpty, field("user", &EditLog::user, record<User>.withIdOnly()),
                                             field("createdAt", &EditLog::createdAt, dateAsHeld),
                                             field("updatedAt", &EditLog::updatedAt, dateAsHeld),
                                             field("deletedAt", &EditLog::deletedAt, dateAsHeld));

}  // namespace

EditLog EditLog::fromJson(const Json& object) {
  EditLog log;
  readFields<kEditLogFields>(log, expectObject(object, "EditLog"));
  return log;
}

Json EditLog::toJson() const { return writeFields<kEditLogFields>(*this); }

FieldMap EditLog::toMap() const { return mapFields<kEditLogFields>(*this); }

}  // namespace tessarel
