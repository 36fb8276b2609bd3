#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hub/models/cadix_config.h"
#include "hub/models/cadix_scope.h"
#include "platform/router/route.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The module's part of the host's route table, every path resolved through `config` ("/login" excepted): the
// issue page outside the module shell, then the shell (a nested shell keyed "cadix_shell", whose children are the
// sections and the module's pages), and, stand-alone, the module's own login page first. Section pages are keyed
// by project and section ("project_tab_p1_flow"), so a change of query alone keeps them; the issue page by its
// issue ("issue_t9"). The container outlives the routes.
[[nodiscard]] std::vector<tessarel::platform::Route> buildCadixRoutes(std::shared_ptr<const CadixConfig> config,
                                                                      tessarel::platform::ProviderContainer& container);

}  // namespace cadix
