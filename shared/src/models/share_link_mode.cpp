/*
 * Gives the texts of the link modes and decodes the state of a public link, where fields the
 * object lacks keep the struct's defaults.
 */
#include "shared/src/models/share_link_mode.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// "shareRef" and "expiresAt" are checked, not kept: an expiry that is no date is accepted.
constexpr auto kStateFields = recordFields(checked("shareRef", text), checked("expiresAt", lenientDateText),
                                           field("active", &PublicShareLinkState::active, flag),
                                           field("link", &PublicShareLinkState::link, text));

}  // namespace

// Everything but restricted comes out as "PUBLIC", so a further mode would need its own branch
// here and in toString.
std::string_view toWire(ShareLinkMode mode) { return mode == ShareLinkMode::restricted ? "RESTRICTED" : "PUBLIC"; }

std::string toString(ShareLinkMode mode) {
  return mode == ShareLinkMode::restricted ? "ShareLinkMode.restricted" : "ShareLinkMode.public";
}

PublicShareLinkState PublicShareLinkState::fromJson(const Json& object) {
  PublicShareLinkState state;
  readFields<kStateFields>(state, expectObject(object, "PublicShareLinkState"));
  return state;
}

}  // namespace tessarel
