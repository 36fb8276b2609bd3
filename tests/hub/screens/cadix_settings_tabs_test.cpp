/*
 * Checks the settings tabs as a list built from whether there is a company, and the rule that
 * turns a selected position into an index in that list. The selection is a bare position, so it
 * can mean another tab once Users appears or goes, and the tests pin that down along with the view
 * and icon names.
 */
#include "hub/screens/cadix_settings_tabs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadix::cadix_settings_tabs_test {
namespace {

std::vector<std::string> titlesOf(const std::vector<tessarel::SettingsTab>& tabs) {
  std::vector<std::string> titles;
  for (const tessarel::SettingsTab& tab : tabs) titles.emplace_back(tab.title);
  return titles;
}

TEST(CadixSettingsTabsTest, UsersIsOfferedOnlyWithACompanyAndTheOrderIsFixed) {
  EXPECT_EQ(titlesOf(cadixSettingsTabs(true)),
            (std::vector<std::string>{"Company", "Users", "Security", "Integrations", "Triggers", "UI"}));
  EXPECT_EQ(titlesOf(cadixSettingsTabs(false)),
            (std::vector<std::string>{"Company", "Security", "Integrations", "Triggers", "UI"}));
}

TEST(CadixSettingsTabsTest, TheSelectionFollowsThePositionAndFallsBackToTheFirstTabPastTheEnd) {
  struct Case {
    const char* what;
    bool hasCompany;
    int selected;
    std::string shown;
  };
  // With a company there are six tabs, so 5 is UI. Without one there are five, at 0 to 4, so 5 is
  // past the end and becomes 0, which is Company.
  const std::vector<Case> cases{
      {"Security at 1 shows Users once a company loads", true, 1, "Users"},
      {"Security at 1 while the company loads", false, 1, "Security"},
      {"UI as the sixth tab falls back to Company when the company goes", false, 5, "Company"},
      {"UI as the sixth tab with a company", true, 5, "UI"},
      {"a negative index is the first tab", true, -1, "Company"},
  };
  for (const Case& c : cases) {
    const std::vector<tessarel::SettingsTab> tabs = cadixSettingsTabs(c.hasCompany);
    const int index = cadixSettingsIndex(c.selected, tabs);
    // The cast relies on an index that is never negative: -1 must already have become 0, or it
    // would turn into a huge number here.
    EXPECT_EQ(std::string(tabs[static_cast<std::size_t>(index)].title), c.shown) << c.what;
  }
}

TEST(CadixSettingsTabsTest, EachTabNamesItsViewAndIcon) {
  const std::vector<tessarel::SettingsTab> tabs = cadixSettingsTabs(true);
  const std::vector<std::pair<std::string, std::string>> expected{
      {"CompanySettings", "business"}, {"UserSettings", "people"},  {"SecuritySettings", "shield"},
      {"IntegrationsTab", "sync"},     {"TriggersTab", "schedule"}, {"UICustomization", "palette"}};
  ASSERT_EQ(tabs.size(), expected.size());
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    EXPECT_EQ(std::string(tabs[i].view), expected[i].first);
    EXPECT_EQ(std::string(tabs[i].materialIcon), expected[i].second);
  }
}

}  // namespace
}  // namespace cadix::cadix_settings_tabs_test
