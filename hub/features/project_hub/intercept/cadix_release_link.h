#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "hub/shared/cadix/cadix_confirm_action.h"

namespace cadix {

struct CadixReleaseLinkOptions {
  std::string label = "Release";
  std::string confirmTitle;
  std::string confirmBody;
  // The release; gives the number of drafts put back in the user's queue. The writers of the intercept providers
  // reload the released list and the decision queues themselves, so nothing more is needed after it.
  std::function<tessarel::platform::Future<std::int64_t>()> onRelease;
};

// The confirm-then-release link of hold points and overrides: "Keep it" or dismissing sends nothing; "Release" sends
// the release once, reads "Releasing…" muted meanwhile, then shows "Released" with how many drafts wait again, or
// logs "Constraint release failed: …" and shows "Could not release it". A link that goes meanwhile shows nothing.
// Main loop only; `container` outlives the link.
class CadixReleaseLink : public CadixConfirmAction {
 public:
  CadixReleaseLink(tessarel::platform::ProviderContainer& container, CadixReleaseLinkOptions options);
};

}  // namespace cadix
