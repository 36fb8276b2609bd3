// The Files and Measure pages of the workspace in a real window: their empty texts, their rebinding without
// a rebuild, and the Measure page's one frame of "Loading measurements...".

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "app/screens/assessments/measurements_tab_view.h"
#include "app/widgets/files/files_tab_view.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_loop.h"

namespace tessarel::workspace_tab_pages_test {
namespace {

std::string textOf(Gtk::Widget& root, const std::string& name) {
  auto* label = test::findWidgetAs<Gtk::Label>(root, name);
  return label ? std::string(label->get_text()) : "<none>";
}

TEST(FilesTabViewTest, WithoutAnAssessmentItShowsTheEmptyStateAndWithOneTheFiles) {
  TESSAREL_REQUIRE_DISPLAY();
  platform::ProviderContainer container;
  FilesTabView view(container);
  view.bind(nullptr);
  EXPECT_EQ(textOf(view, "files_tab_empty_title"), "No files or images");
  EXPECT_EQ(textOf(view, "files_tab_empty_hint"), "Uploaded images and files will appear here.");
  view.bind(std::make_shared<Assessment>("a1"));
  // The empty state must be gone altogether, since the lookup is by name and would find a hidden
  // widget too.
  EXPECT_FALSE(test::findWidgetByName(view, "files_tab_empty"));
  Gtk::Widget* content = test::findWidgetByName(view, "assessment_files_content");
  ASSERT_TRUE(content);
  // This is a second object with the same id "a1". Comparing the content widget's address, not its
  // text, is what shows that the page was kept: a rebuilt page would look the same.
  view.bind(std::make_shared<Assessment>("a1"));
  EXPECT_EQ(test::findWidgetByName(view, "assessment_files_content"), content) << "the same id keeps the page";
  EXPECT_EQ(view.assessment()->id, "a1");
}

TEST(MeasurementsTabViewTest, TheLoadingTextShowsForTheFirstFrameOnlyThenTheChild) {
  TESSAREL_REQUIRE_DISPLAY();
  Gtk::Window window;
  window.set_default_size(800, 600);
  auto* view = Gtk::make_managed<MeasurementsTabView>();
  auto* child = Gtk::make_managed<Gtk::Label>("canvas");
  child->set_name("measure_child");
  view->setChild(*child);
  window.add(*view);
  EXPECT_EQ(textOf(*view, "measurements_tab_loading_text"), "Loading measurements...");
  // Nothing is shown yet, so the loading text has to come from construction and not from a first
  // frame.
  EXPECT_FALSE(view->ready());
  window.show_all();
  // show_all() shows every descendant it reaches, so a child already placed in the view would be
  // mapped here.
  EXPECT_FALSE(child->get_mapped()) << "the child waits for the first frame";
  ASSERT_TRUE(test::waitForPaintedFrame(window));
  // A painted frame does not by itself mean that the swap has run, so the loop goes on until the
  // view reports it.
  ASSERT_TRUE(test::runLoopUntil([view] { return view->ready(); }));
  EXPECT_FALSE(test::findWidgetByName(*view, "measurements_tab_loading"));
  EXPECT_TRUE(child->get_mapped());
  auto* next = Gtk::make_managed<Gtk::Label>("other");
  view->setChild(*next);
  EXPECT_TRUE(next->get_mapped()) << "a later child shows at once";
  EXPECT_FALSE(test::findWidgetByName(*view, "measurements_tab_loading"));
}

TEST(MeasurementsTabViewTest, DestroyedBeforeItsFrameItDoesNothingMore) {
  TESSAREL_REQUIRE_DISPLAY();
  test::LogCapture::install();
  // The log is shared by the whole process. Only the lines after this index count as complaints of
  // this test.
  const std::size_t before = test::LogCapture::lines().size();
  Gtk::Window window;
  window.set_default_size(800, 600);
  // Held by a unique_ptr and not managed, so that the window does not own it and the test chooses
  // when it dies.
  auto view = std::make_unique<MeasurementsTabView>();
  window.add(*view);
  window.show_all();
  // The view leaves the window before any frame is waited for, so its swap is still pending when
  // reset() destroys it.
  window.remove();
  view.reset();
  // A new child gives the window something to draw, so the frame clock goes on to the frame after
  // the view's end.
  auto* next = Gtk::make_managed<Gtk::Label>("next");
  window.add(*next);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(window)) << "the frame the swap waited for";
  test::pumpEvents();
  EXPECT_EQ(test::findWidgetByName(window, "measurements_tab_loading"), nullptr);
  EXPECT_EQ(test::LogCapture::toolkitComplaints(before), 0) << "the deferred swap was cancelled with the view";
  window.remove();
}

}  // namespace
}  // namespace tessarel::workspace_tab_pages_test
