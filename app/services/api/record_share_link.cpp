/*
 * Decodes the reply through a compile-time table: `checked` entries name keys without a member to
 * fill, while `field` ties "link" to the one that is stored.
 */
#include "app/services/api/record_share_link.h"

#include "platform/json/json_rules.h"

namespace tessarel {

namespace {

constexpr auto kRecordShareLinkFields =
    recordFields(checked("shareRef", text), checked("type", text), checked("authMode", text),
                 checked("expiresAt", text), field("link", &RecordShareLink::link, text));

}  // namespace

RecordShareLink RecordShareLink::fromJson(const Json& object) {
  RecordShareLink link;
  readFields<kRecordShareLinkFields>(link, expectObject(object, "RecordShareLink"));
  return link;
}

}  // namespace tessarel
