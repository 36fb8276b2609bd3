/*
 * Shows an empty files browser whose options carry the views of fileSourceViews() and two actions,
 * once at 900 and once at 300 wide. A click has to run the clicked action alone, and the width
 * decides whether the buttons share a line.
 */
#include "app/widgets/files/file_source_buttons.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/widgets/files/files_glyphs.h"
#include "shared/src/widgets/files/files_view.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// The files browser's empty state draws a host's sources with these buttons: beside each other, or stacked when
// compact, and each runs its action.
TEST(FileSourceButtonsTest, AnEmptyBrowserOffersTheSourcesAfterOrSideBySideOrStacked) {
  TESSAREL_REQUIRE_DISPLAY();
  for (const int width : {900, 300}) {
    SCOPED_TRACE(width);
    std::vector<std::string> chosen;
    FilesViewOptions options{.sourceViews = fileSourceViews()};
    for (const char* label : {"From Assessments", "From Records"}) {
      // The label is captured by value because the loop variable ends with each pass; `chosen` is
      // declared before the window and outlives the buttons that refer to it.
      options.sourceActions.push_back({.label = label,
                                       .glyph = kFilesRecordingGlyph,
                                       .onSelected = [&chosen, label](Gtk::Widget&) { chosen.push_back(label); }});
    }
    // Declared before the window, so the window and the view it owns are destroyed first.
    platform::ProviderContainer container;
    Gtk::Window window;
    window.set_default_size(width, 700);
    window.add(*Gtk::make_managed<FilesView>(container, std::move(options)));
    window.show_all();
    test::pumpEvents();
    EXPECT_NE(test::findWidgetByName(window, "files_empty_sources_or"), nullptr);
    // The suffix is the index in sourceActions, so 1 is the second action.
    auto* records = test::findWidgetAs<Gtk::Button>(window, "files_empty_sources_1");
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->get_label(), "From Records");
    records->clicked();
    EXPECT_EQ(chosen, std::vector<std::string>{"From Records"});
    // A FlowBox wraps each child in a FlowBoxChild, so the group is two levels up.
    auto* group = dynamic_cast<Gtk::FlowBox*>(records->get_parent()->get_parent());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->get_max_children_per_line() == 1, width < 320) << "one under the other when compact";
    if (width == 900) {
      EXPECT_TRUE(test::saveScreenshot(window, "files_view_empty_sources_900"));
    }
  }
}

}  // namespace
}  // namespace tessarel
