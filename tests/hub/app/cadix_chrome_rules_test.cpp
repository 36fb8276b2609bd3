/*
 * Pins the plain functions that decide what the module's chrome shows: the selected rail section,
 * labels and initials, the layout for a width, and the view for a location. They are called
 * directly with values, without a window or a backend, and most tests walk a table whose rows sit
 * on either side of a limit. Locations are first parsed by CadixScope::fromUri, and the rules then
 * work on that scope.
 */
#include "hub/app/cadix_chrome_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/app/cadix_module_controls.h"
#include "hub/app/cadix_routes.h"
#include "hub/app/cadix_shell.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/user.h"

namespace cadix::cadix_chrome_rules_test {
namespace {

using tessarel::User;

TEST(CadixChromeRulesTest, AUtilityPageSelectsNoSectionAndMatchesBySubstring) {
  const CadixScope scope = CadixScope::fromUri("/cadix/projects/p1/flow");
  EXPECT_EQ(railSelectedSection("/cadix/projects/p1/flow", scope), "flow");
  // The scope passed still points at the flow section, yet nothing is selected: the path of a
  // utility page overrides it.
  EXPECT_EQ(railSelectedSection("/cadix/settings", scope), std::nullopt);
  EXPECT_TRUE(railPathStartsWith("/cadix/crm/c1/notes", "/crm"));
  EXPECT_TRUE(railPathStartsWith("/cadix/settings", "/settings"));
  // The text may start anywhere in the path but has to end at a slash or at the path's end, so
  // "/settings" does not match "/settingsx".
  EXPECT_FALSE(railPathStartsWith("/cadix/settingsx", "/settings"));
  EXPECT_FALSE(railPathStartsWith("/cadix/crm", "/settings"));
}

TEST(CadixChromeRulesTest, APendingCountFromOneJoinsTheAccessibleName) {
  EXPECT_EQ(railItemAccessibleName("Task flow", 3), "Task flow, 3 pending");
  EXPECT_EQ(railItemAccessibleName("Task flow", 1), "Task flow, 1 pending");
  EXPECT_EQ(railItemAccessibleName("Task flow", 0), "Task flow");
}

TEST(CadixChromeRulesTest, TheFinanceDrawingKeyHasFourRowsAndTheProjectKeyThree) {
  EXPECT_EQ(drawingKeyRows(CadixModule::project).size(), 3u);
  const auto finance = drawingKeyRows(CadixModule::finance);
  ASSERT_EQ(finance.size(), 4u);
  EXPECT_EQ(finance.back().label, "Contingency \u2014 finance only");
  EXPECT_EQ(railHeader(CadixModule::finance), "FINANCE");
  EXPECT_EQ(railHeader(CadixModule::project), "PROJECT MANAGEMENT");
}

// The names are optional because a missing name and an empty one are separate inputs. foot and
// footLine are expected in the account foot, bar in the top bar.
struct InitialsCase {
  const char* what;
  std::optional<std::string> first, last, email;
  std::string foot, footLine, bar;
};

// The two differ on a blank last name: the foot takes its first character, a space, and gives "A
// ", while the bar drops it and gives "a". With only an e-mail the foot gives "?" and the bar the
// upper-cased "Z".
TEST(CadixChromeRulesTest, TheFootUpperCasesItsInitialsAndTheBarKeepsTheStoredCase) {
  const std::vector<InitialsCase> cases{
      {"lower-case first name, empty last", "ana", "", "ana@x.nz", "A", "ana", "a"},
      {"blank last name, kept untrimmed in the foot", "ana", "  ", "ana@x.nz", "A ", "ana", "a"},
      {"only an e-mail", std::nullopt, std::nullopt, "zed@x.nz", "?", "zed@x.nz", "Z"},
      {"both names", "Mere", "Tane", "m@x.nz", "MT", "Mere Tane", "MT"},
      {"nothing", std::nullopt, std::nullopt, std::nullopt, "?", "", "\u2013"},
  };
  for (const InitialsCase& c : cases) {
    // User takes the e-mail before the names, unlike the table's columns. All three have the same
    // type, so a swap would still compile.
    const User user(std::string("u1"), c.email, c.first, c.last);
    EXPECT_EQ(accountFootInitials(&user), c.foot) << c.what;
    EXPECT_EQ(accountFootNameLine(&user), c.footLine) << c.what;
    EXPECT_EQ(barWhoInitials(&user), c.bar) << c.what;
  }
  EXPECT_EQ(accountFootInitials(nullptr), "?");
  EXPECT_EQ(barWhoInitials(nullptr), "\u2013");
}

TEST(CadixChromeRulesTest, CountersAndTheEmbeddedFormFollowTheirTables) {
  EXPECT_EQ(overrideCounterLabel(1), "override");
  EXPECT_EQ(overrideCounterLabel(2), "overrides");
  // 1400 and 768 are the lowest widths of their forms: the first flag turns on at 1399 and the
  // second joins it at 767.
  EXPECT_EQ(embeddedControlsFor(1400), (EmbeddedControlsForm{false, false}));
  EXPECT_EQ(embeddedControlsFor(1399), (EmbeddedControlsForm{true, false}));
  EXPECT_EQ(embeddedControlsFor(768), (EmbeddedControlsForm{true, false}));
  EXPECT_EQ(embeddedControlsFor(767), (EmbeddedControlsForm{true, true}));
}

TEST(CadixChromeRulesTest, ThePickerNamesTheProjectInTheUrlOrAllProjects) {
  auto named = std::make_shared<tessarel::Assessment>("p1");
  named->name = "Harbour Lofts";
  auto unnamed = std::make_shared<tessarel::Assessment>("p2");
  const std::vector<std::shared_ptr<tessarel::Assessment>> projects{named, unnamed};
  EXPECT_EQ(projectPickerLabel(projects, CadixScope::fromUri("/cadix/projects/p1/flow")), "Harbour Lofts");
  // p2 exists but has no name, so the label falls back just as it does for the unknown p9. The
  // project's own entry in the list reads "Untitled" instead.
  EXPECT_EQ(projectPickerLabel(projects, CadixScope::fromUri("/cadix/projects/p2")), "All projects");
  EXPECT_EQ(projectPickerLabel(projects, CadixScope::fromUri("/cadix/projects/p9")), "All projects");
  EXPECT_EQ(projectPickerLabel(projects, CadixScope::fromUri("/cadix/projects")), "All projects");
  EXPECT_EQ(projectPickerEntry(*unnamed), "Untitled");
}

TEST(CadixChromeRulesTest, TheLiveDotFadesToAQuarterAtHalfCycleAndBack) {
  EXPECT_DOUBLE_EQ(liveDotOpacity(0), 1.0);
  EXPECT_DOUBLE_EQ(liveDotOpacity(1200), 0.25);
  // A quarter of the way through the 2400 cycle the value is midway between the ends: (1.0 + 0.25)
  // / 2 = 0.625.
  EXPECT_DOUBLE_EQ(liveDotOpacity(600), 0.625);
  EXPECT_DOUBLE_EQ(liveDotOpacity(2400), 1.0);
}

// chrome lists only the parts expected to show; those a row does not name keep their defaults.
struct ShellCase {
  double width;
  bool embedded;
  bool chatAsks;
  CadixShellChrome chrome;
};

// Embedded swaps the bar for the banner and shows neither strip nor chat, even when chat is asked
// for. Otherwise the strip replaces the rail at 899 and below, and chat needs both the request and
// enough width: 800 has it, 767 does not.
TEST(CadixChromeRulesTest, TheShellsChromeFollowsTheWidthAndTheMode) {
  const std::vector<ShellCase> cases{
      {1000, true, true, {.banner = true, .rail = true}},
      {899, true, true, {.banner = true}},
      {899, false, false, {.bar = true, .strip = true}},
      {800, false, true, {.bar = true, .strip = true, .chat = true}},
      {767, false, true, {.bar = true, .strip = true}},
      {1280, false, true, {.bar = true, .rail = true, .chat = true}},
  };
  for (const ShellCase& c : cases) {
    EXPECT_EQ(cadixShellChromeFor(c.width, c.embedded, c.chatAsks), c.chrome) << c.width << " " << c.embedded;
  }
}

// An empty view means that the location has no section view, as for a schedule with "-" in the
// project's place.
struct ViewCase {
  const char* location;
  std::string view;
};

TEST(CadixChromeRulesTest, EachScopeShowsItsSectionsView) {
  const std::vector<ViewCase> cases{
      {"/cadix/finance", "FinanceOverviewView"},
      {"/cadix/finance/cash", "ReceivablesView"},
      {"/cadix/finance/intercept", "FinanceInterceptView"},
      {"/cadix/projects/p1", "ProjectOverviewView"},
      {"/cadix/projects/p1/flow", "FlowView"},
      {"/cadix/projects/p1/intercept", "ProjectInterceptSettingsView"},
      {"/cadix/projects", "PortfolioOverviewView"},
      {"/cadix/projects/-/schedule", ""},
  };
  for (const ViewCase& c : cases)
    EXPECT_EQ(cadixSectionViewName(CadixScope::fromUri(c.location)), c.view) << c.location;
  // The eyebrow is made in mixed case here. The lookup's result is dereferenced unchecked, so the
  // id has to be a section of that module.
  EXPECT_EQ(cadixSectionEyebrow(*sectionById(CadixModule::project, std::string_view("flow"))),
            "Section 02 \u2014 Task flow");
}

}  // namespace
}  // namespace cadix::cadix_chrome_rules_test
