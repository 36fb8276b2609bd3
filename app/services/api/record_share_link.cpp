#include "app/services/api/record_share_link.h"

namespace tessarel {

RecordShareLink RecordShareLink::fromJson(const Json& object) {
  expectObject(object, "RecordShareLink");
  for (const char* checkedOnly : {"shareRef", "type", "authMode", "expiresAt"}) (void)readString(object, checkedOnly);
  return RecordShareLink{readString(object, "link").value_or("")};
}

}  // namespace tessarel
