#pragma once

#include <string>

#include "app/services/share/share_requests.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The share dialog's requests for a report: its link and e-mail, and its roster read from the report's user roles,
// each through the container's HTTP client as it is when it runs. `container` outlives the dialog.
[[nodiscard]] ShareLinkRequests reportShareLinkRequests(platform::ProviderContainer& container, std::string reportId);
[[nodiscard]] ShareAccessRequests reportAccessRequests(platform::ProviderContainer& container, std::string reportId);

}  // namespace tessarel
