/*
 * Builds the ordered list of destinations for an environment and tells which of them a location
 * belongs to.
 */
#include "app/widgets/navigation/global_nav_item.h"

#include "app/core/route_paths.h"
#include "platform/router/location.h"
#include "shared/src/config/config.h"

namespace tessarel {

std::vector<GlobalNavItem> navigationItemsFor(bool production) {
  std::vector<GlobalNavItem> items = {
      {"Dashboard", "dashboard", kDashboardLocation},
      {"Cadix", "checklist", kHubTodayLocation},
      {"Contacts", "contacts", kContactsLocation},
      {"Properties", "house", kPropertiesLocation},
      {"Files", "folder", kFilesLocation},
      {"Records", "mic", kRecordsLocation},
      {"Reports", "article", kReportsLocation},
      {"Mailbox", "email", kEmailSettingsLocation},
  };
  // Index 4 puts the entry between "Properties" and "Files"; the offset depends on the order above
  // and must move with it.
  if (!production) items.insert(items.begin() + 4, GlobalNavItem{"Claims", "shield", kClaimsLocation});
  return items;
}

std::vector<GlobalNavItem> globalNavigationItems() { return navigationItemsFor(Config::isProduction()); }

bool isNavItemActive(const GlobalNavItem& item, const std::string& location) {
  // A prefix test, so an entry stays active on the pages below its route as well.
  return platform::Location::parse(location).path.starts_with(item.route);
}

}  // namespace tessarel
