/*
 * Checks which navigation entries exist, in which order, and which of them a location marks as
 * active. The flag of navigationItemsFor stands for production, where Claims is left out and the
 * other entries keep their order.
 */
#include "app/widgets/navigation/global_nav_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel {
namespace {

std::vector<std::string> labelsOf(const std::vector<GlobalNavItem>& items) {
  std::vector<std::string> labels;
  for (const GlobalNavItem& item : items) labels.push_back(item.label);
  return labels;
}

TEST(GlobalNavItemTest, ClaimsStandsBetweenPropertiesAndFilesOutsideProductionAndIsAbsentInIt) {
  EXPECT_EQ(labelsOf(navigationItemsFor(false)),
            (std::vector<std::string>{"Dashboard", "Cadix", "Contacts", "Properties", "Claims", "Files", "Records",
                                      "Reports", "Mailbox"}));
  EXPECT_EQ(labelsOf(navigationItemsFor(true)),
            (std::vector<std::string>{"Dashboard", "Cadix", "Contacts", "Properties", "Files", "Records", "Reports",
                                      "Mailbox"}));
}

TEST(GlobalNavItemTest, AnEntryIsActiveWhileTheLocationBeginsWithItsRoute) {
  const std::vector<GlobalNavItem> items = navigationItemsFor(false);
  // Collects every active entry instead of stopping at the first, so a location that marks two of
  // them fails the comparison.
  const auto active = [&items](const std::string& location) {
    std::vector<std::string> labels;
    for (const GlobalNavItem& item : items) {
      if (isNavItemActive(item, location)) labels.push_back(item.label);
    }
    return labels;
  };
  // The match runs from the start of the location, so subpages and query strings after the route
  // do no harm. "/settings" marks nothing because it is shorter than the Mailbox route, and
  // "/cadix/projects" because it shares only the first part of the Cadix route.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"/cadix/today", {"Cadix"}},
      {"/cadix/projects", {}},
      {"/settings/email", {"Mailbox"}},
      {"/settings/email/preferences", {"Mailbox"}},
      {"/settings", {}},
      {"/properties/p1?tab=files", {"Properties"}},
      {"/dashboard?page=2", {"Dashboard"}},
  };
  for (const auto& [location, labels] : cases) EXPECT_EQ(active(location), labels) << location;
}

}  // namespace
}  // namespace tessarel
