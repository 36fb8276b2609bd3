#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/widgets/share/share_config.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Report;
class UserRoleTeamPanel;

// The name a report is shared under: its assessment's name as stored (spaces kept), else "Report".
[[nodiscard]] std::string reportShareTitle(const Report& report);

// The share dialog's settings for a report: its team panel, a restricted link by default that may turn public, and
// the e-mail to a viewer. Opening the dialog asks once for the public link's state: its mode and link read the same
// answer. Its requests reach the server through the container's HTTP client as they run. `container` outlives the
// dialog.
[[nodiscard]] ShareConfig reportShareConfig(platform::ProviderContainer& container,
                                            std::shared_ptr<const Report> report, bool canManage);

// Who has access to a report: the roster with the report's texts, read from the report's user roles when it opens and
// after each change that went through, whose changes go to the report's user-role endpoints; a failed read is logged
// and keeps the roles shown before. The roster's work is its RosterController's ("report:<id>").
[[nodiscard]] UserRoleTeamPanel* makeReportAccessPanel(platform::ProviderContainer& container, std::string reportId,
                                                       bool canManage);

}  // namespace tessarel
