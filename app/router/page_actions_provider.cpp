#include "app/router/page_actions_provider.h"

namespace tessarel {

const platform::StateProviderFamily<std::vector<PageAction>, std::string> pageActionsProvider =
    platform::StateProviderFamily<std::vector<PageAction>, std::string>(
        "pageActionsProvider", [](platform::Ref&, const std::string&) { return std::vector<PageAction>(); });

const platform::StateProvider<std::string> activeRouteLocationProvider =
    platform::StateProvider<std::string>("activeRouteLocationProvider", [](platform::Ref&) {
      return std::string();
    }).forApplication();

}  // namespace tessarel
