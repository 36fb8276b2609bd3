/*
 * Tests the words a placeholder page shows in place of a view's code name. One test calls
 * placeholderWords alone; the other builds the route and the workspace page in a window, gathers
 * their label texts and looks for leftovers of the code name.
 */
#include "shared/src/widgets/route_placeholder.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

#include "platform/router/route.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

TEST(PlaceholderWords, AStandInSaysInWordsWhatWillBeThereNeverItsCodeName) {
  const struct {
    const char* view;
    const char* heading;
  } cases[] = {{"DashboardScreen", "Dashboard"},
               {"AssessmentTeamTab", "Team"},
               {"MemoryTab", "Memory"},
               {"AssessmentFilesContent", "Files"},
               {"AssessmentTodosTab", "To-dos"},
               {"ContactSupplierRatesScreen", "Contact supplier rates"},
               {"EmailInboxScreen", "Email inbox"},
               {"SnapshotsDialog", "Snapshots"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    const PlaceholderWords words = placeholderWords(c.view);
    EXPECT_EQ(words.heading, c.heading);
    EXPECT_FALSE(words.sentence.empty());
    EXPECT_EQ(words.sentence.find(c.view), std::string::npos);
  }
}

// Every label text under `root`.
void collectRoutePlaceholderTexts(Gtk::Widget& root, std::vector<std::string>& texts) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&root)) texts.emplace_back(label->get_text());
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    // Children are visited in order and depth first, so texts.front() is the first label on the
    // page, which has to be the heading.
    for (Gtk::Widget* child : container->get_children()) collectRoutePlaceholderTexts(*child, texts);
  }
}

TEST(PlaceholderWords, TheRouteAndWorkspaceStandInsShowTheWordsUnderTheirOldNames) {
  TESSAREL_REQUIRE_DISPLAY();
  for (const bool route : {true, false}) {
    SCOPED_TRACE(route ? "route" : "workspace");
    Gtk::Window window;
    window.set_default_size(900, 600);
    platform::RouteState state;
    Gtk::Widget* page = route ? makeRoutePlaceholder("DashboardScreen", state)
                              : makeWorkspacePlaceholder("assessment_team_tab", "AssessmentTeamTab");
    window.add(*page);
    window.show_all();
    test::pumpEvents();
    EXPECT_EQ(page->get_name(), route ? "DashboardScreen" : "assessment_team_tab") << "tests find it by this name";
    std::vector<std::string> texts;
    collectRoutePlaceholderTexts(*page, texts);
    for (const std::string& text : texts) {
      EXPECT_EQ(text.find("Screen"), std::string::npos) << text;
      EXPECT_EQ(text.find("Tab"), std::string::npos) << text;
    }
    int minimum = 0;
    int natural = 0;
    page->get_preferred_width(minimum, natural);
    EXPECT_LE(minimum, 360) << "the words wrap rather than hold a narrow window wide";
    // Ends the test before front() is called on an empty vector, which would be undefined
    // behaviour.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts.front(), route ? "Dashboard" : "Team");
    EXPECT_TRUE(test::saveScreenshot(window, route ? "placeholder_route" : "placeholder_workspace"));
  }
}

}  // namespace
}  // namespace tessarel
