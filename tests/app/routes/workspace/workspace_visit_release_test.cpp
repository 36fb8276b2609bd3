// What an assessment's workspace builds goes with it: after a visit of its tabs and back to the dashboard, nothing
// of it is left alive, so a day of visits does not pile up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/route_paths.h"
#include "app/screens/assessments/widgets/card/assessment_card.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::workspace_visit_release_test {
namespace {

using test::kBound;
using test::kWorkspace;
using test::runLoopUntil;

class WorkspaceVisitReleaseTest : public test::SignedInWindowTest {};

TEST_F(WorkspaceVisitReleaseTest, NothingTheWorkspaceBuiltOutlivesGoingBackToTheDashboard) {
  show(kDashboardLocation, true);
  auto* card = dynamic_cast<AssessmentCard*>(&shown("assessment_grid_asm-1001"));
  ASSERT_NE(card, nullptr);
  card->open();
  ASSERT_TRUE(runLoopUntil([&] { return location() == kWorkspace; }, kBound));
  std::vector<std::string> parts = {"assessment_detail_screen", "grouped_image_panel", "assessment_header_tab_bar"};
  std::vector<std::unique_ptr<test::GoneWatch>> watches;
  for (const std::string& part : parts) watches.push_back(std::make_unique<test::GoneWatch>(shown(part)));
  // Each tab with parts of its page, watched once they are on screen: the Files tab's tiles come with its list.
  const std::vector<std::pair<std::string, std::vector<std::string>>> tabs = {
      {"files", {"files_view", "image_tile", "file_tile"}},
      {"team", {"assessment_team_tab"}},
      {"todos", {"assessment_todos_tab"}}};
  for (const auto& [tab, tabParts] : tabs) {
    press("assessment_header_tab_" + tab);
    for (const std::string& part : tabParts) {
      watches.push_back(std::make_unique<test::GoneWatch>(shown(part)));
      parts.push_back(part);
    }
  }

  press("assessment_header_back");
  ASSERT_TRUE(runLoopUntil([&] { return location() == kDashboardLocation; }, kBound));
  (void)shown("assessment_grid_asm-1001");
  ASSERT_TRUE(runLoopUntil([&] { return watches.front()->gone(); }, kBound));
  // The page went at a later turn of the loop; what it held went with it, or never goes.
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_TRUE(watches[i]->gone()) << parts[i] << " is still alive";
}

}  // namespace
}  // namespace tessarel::workspace_visit_release_test
