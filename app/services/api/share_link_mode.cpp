#include "app/services/api/share_link_mode.h"

namespace tessarel {

std::string_view toWire(ShareLinkMode mode) { return mode == ShareLinkMode::restricted ? "RESTRICTED" : "PUBLIC"; }

std::string toString(ShareLinkMode mode) {
  return mode == ShareLinkMode::restricted ? "ShareLinkMode.restricted" : "ShareLinkMode.public";
}

PublicShareLinkState PublicShareLinkState::fromJson(const Json& object) {
  expectObject(object, "PublicShareLinkState");
  (void)readString(object, "shareRef");
  // An unparsable expiry is accepted: it is not kept, only its type is checked.
  (void)readString(object, "expiresAt");
  return PublicShareLinkState{readBool(object, "active").value_or(false), readString(object, "link")};
}

}  // namespace tessarel
