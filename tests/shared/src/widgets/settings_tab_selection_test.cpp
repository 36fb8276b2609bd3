/*
 * Checks which settings tabs are offered with and without a company, and what stays selected when
 * that list is rebuilt. A table drives the second part: the selection starts from a requested
 * title, and each rebuild makes a new tab list, syncs the selection with it and may then pick a
 * tab by hand. The title carries the selection to its new position; once the title is gone, the
 * old position decides.
 */
#include "shared/src/widgets/settings_tab_selection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tessarel::settings_tab_selection_test {
namespace {

std::vector<std::string> titlesOf(const std::vector<SettingsTab>& tabs) {
  std::vector<std::string> titles;
  for (const SettingsTab& tab : tabs) titles.emplace_back(tab.title);
  return titles;
}

TEST(SettingsTabSelectionTest, TheTenTabsComeInOrderAndUsersOnlyWithACompany) {
  EXPECT_EQ(titlesOf(availableSettingsTabs(true)),
            (std::vector<std::string>{"Calibration", "Users", "Invites", "Company", "Integrations", "Security",
                                      "MCP Servers", "Notifications", "UI", "About"}));
  EXPECT_EQ(availableSettingsTabs(false).size(), 9U);
  EXPECT_EQ(availableSettingsTabs(false)[1].title, "Invites");
  EXPECT_TRUE(settingsSwitcherIsNarrow(599));
  EXPECT_FALSE(settingsSwitcherIsNarrow(600));
}

// Each case: the requested title, then the company present (true) or not at each rebuild, with an optional
// selection (a title) before that rebuild; the title and position selected at the end.
struct Case {
  const char* what;
  std::optional<std::string> requested;
  std::vector<std::pair<bool, std::optional<std::string>>> rebuilds;
  std::string title;
  int index;
};

TEST(SettingsTabSelectionTest, TheSelectionFollowsItsTabByTitleAndGivesUpAnUnknownOne) {
  const Case cases[] = {
      {"no tab asked for", std::nullopt, {{true, {}}}, "Calibration", 0},
      {"UI", "UI", {{true, {}}}, "UI", 8},
      {"MCP Servers", "MCP Servers", {{false, {}}}, "MCP Servers", 5},
      {"company in lower case, then Company added", "company", {{false, {}}, {true, {}}}, "Calibration", 0},
      {"Users while the company loads", "Users", {{false, {}}, {true, {}}}, "Calibration", 0},
      {"Users, then the company gone", std::nullopt, {{true, "Users"}, {false, {}}}, "Invites", 1},
      {"About, then the company gone", std::nullopt, {{true, "About"}, {false, {}}}, "About", 8},
      {"Users through a refresh", std::nullopt, {{true, "Users"}, {false, {}}, {true, {}}}, "Invites", 2},
      {"Security, then the company gone", "Security", {{true, {}}, {false, {}}}, "Security", 4},
  };
  for (const Case& row : cases) {
    // An unmatched request falls back to position 0 and is forgotten. "Users" asked for without a
    // company becomes "Calibration", and the later list that does have "Users" no longer brings it
    // back.
    SettingsTabSelection selection{.title = row.requested};
    for (const auto& [company, chosen] : row.rebuilds) {
      const auto tabs = availableSettingsTabs(company);
      // "Users" picked at position 1 shows both rules: without the company, position 1 holds
      // "Invites", which becomes the title. When the company returns, "Invites" is found by title
      // at position 2.
      selection.sync(tabs);
      if (chosen) {
        for (std::size_t i = 0; i < tabs.size(); ++i) {
          if (tabs[i].title == *chosen) selection.select(tabs, static_cast<int>(i));
        }
      }
    }
    EXPECT_EQ(selection.title, row.title) << row.what;
    EXPECT_EQ(selection.index, row.index) << row.what;
  }
}

}  // namespace
}  // namespace tessarel::settings_tab_selection_test
