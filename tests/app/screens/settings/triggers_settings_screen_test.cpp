// The trigger settings as scripts/run shows them: the development backend's own and asm-1001's triggers, at a wide
// and a narrow width, opened by the route's links.

#include "app/screens/settings/triggers_settings_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/notebook.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

#include "shared/src/triggers/providers/board_triggers.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::triggers_settings_screen_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Each test opens a link with show(), reads widgets back by name, and drives them by clicks until
// a condition holds. The load counters below are the one thing the fixture adds that outlasts a
// single call.
class TriggersSettingsScreenTest : public test::SignedInWindowTest {
 protected:
  // The cast is to a reference, so a widget of another type under this name throws std::bad_cast
  // instead of giving null.
  Gtk::Notebook& tabs() { return dynamic_cast<Gtk::Notebook&>(shown("trigger_settings_tabs")); }
  // Titles come back in page order, so a comparison with a list checks both which tabs exist and
  // how they are ordered.
  std::vector<std::string> tabTitles() {
    std::vector<std::string> titles;
    Gtk::Notebook& notebook = tabs();
    for (int i = 0; i < notebook.get_n_pages(); ++i) {
      titles.emplace_back(notebook.get_tab_label_text(*notebook.get_nth_page(i)));
    }
    return titles;
  }
  // A resize is only a request to the window system, so this runs the loop until the window really
  // has the width.
  void resizeTo(int width) {
    window_->resize(width, 900);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
  }
  void screenshotAt(int width, const std::string& name) {
    resizeTo(width);
    // The new width is allocated before it is drawn, so the picture has to wait for a painted
    // frame.
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name + "_" + std::to_string(width)));
  }
  // Counts the times the scope's list goes through loading while the test runs.
  int* countLoads(const TriggerScope& scope) {
    // The listener and loads_ share the counter, so the plain pointer handed back stays good for
    // the rest of the test.
    auto count = std::make_shared<int>(0);
    loads_.push_back(count);
    subscriptions_.push_back(container_.listen(
        boardTriggersProvider(scope),
        [count](const platform::AsyncValue<BoardTriggersState>*, const platform::AsyncValue<BoardTriggersState>& next) {
          *count += next.isLoading();
        }));
    return count.get();
  }

  std::vector<std::shared_ptr<int>> loads_;
  // Held so that the listeners stay connected. Members go in reverse order, so these end before
  // loads_ lets go of the counters.
  std::vector<platform::ProviderSubscription> subscriptions_;
};

TEST_F(TriggersSettingsScreenTest, TheRouteAloneShowsYourTriggersPagedFourAtATime) {
  show("/settings/triggers", false, 1280);
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{"Your triggers"}));
  shown("trg-memory-dream");
  shown("trigger_group_MEMORY_DREAM");
  EXPECT_EQ(find("trigger-create"), nullptr) << "owner triggers are installed automatically";
  EXPECT_EQ(find("trg-weekly-quotes"), nullptr) << "the fifth is on the next page";
  // The window is 1280 wide here, so this shows that the list stops growing at 900 or less.
  EXPECT_LE(shown("trigger_settings_yours").get_allocated_width(), 900);
  screenshotAt(1280, "trigger_settings_yours");
  ASSERT_TRUE(clickOnScreenUntil("trigger_load_more", [this] { return laidOut("trg-weekly-quotes"); }));
  // Four rows and then the fifth make up the whole list, so the button has nothing left to load
  // and goes.
  EXPECT_EQ(find("trigger_load_more"), nullptr);
  screenshotAt(360, "trigger_settings_yours");
  ASSERT_TRUE(clickOnScreenUntil("trigger-settings-back", [this] { return location() == "/settings"; }));
}

TEST_F(TriggersSettingsScreenTest, AnAssessmentLinkOpensItsTabWhereTriggersAreMadeAndChanged) {
  // The tab's name is in capitals here and still selects the second page, index 1.
  show("/settings/triggers?assessment=asm-1001&tab=SUBJECT", false, 1280);
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{"Your triggers", "This assessment"}));
  EXPECT_EQ(tabs().get_current_page(), 1);
  shown("trg-1001-daily");
  shown("trg-1001-error");
  shown("trigger-create");
  EXPECT_EQ(find("trg-1001-once"), nullptr) << "the fifth is on the next page";
  screenshotAt(1280, "trigger_settings_assessment");
  screenshotAt(360, "trigger_settings_assessment");
  resizeTo(1280);

  // Pausing goes to the backend and the row says so.
  auto* menu = dynamic_cast<Gtk::MenuButton*>(test::findWidgetByName(shown("trg-1001-daily"), "trigger_row_menu"));
  ASSERT_NE(menu, nullptr);
  // The popover is tested for null before its visibility, as the condition is also polled while
  // the menu is still closed.
  ASSERT_TRUE(clickOnScreenUntil([&]() -> Gtk::Widget& { return *menu; },
                                 [&] { return menu->get_popover() && menu->get_popover()->get_visible(); }));
  // Looks the entry up at the time of the click. It must return a reference, so a missing entry
  // throws and fails the test.
  const auto pause = [&]() -> Gtk::Widget& {
    Gtk::Widget* entry = test::findWidgetByName(*menu->get_popover(), "trigger_row_pause");
    if (!entry) throw std::runtime_error("no pause entry");
    return *entry;
  };
  // The row is found afresh at each poll, so no pointer is kept to a row that the change may have
  // replaced.
  ASSERT_TRUE(clickOnScreenUntil(pause, [this] {
    auto* row = find("trg-1001-daily");
    auto* summary = row ? dynamic_cast<Gtk::Label*>(test::findWidgetByName(*row, "trigger_row_subtitle")) : nullptr;
    return summary && summary->get_text().find("Paused") != Glib::ustring::npos;
  }));
}

TEST_F(TriggersSettingsScreenTest, ABlankAssessmentShowsOnlyYourTriggers) {
  // %20 decodes to a single space, so the parameter is present but blank. It then counts as no
  // assessment, and the tab asked for has no page to open.
  show("/settings/triggers?assessment=%20&tab=subject", false, 1280);
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{"Your triggers"}));
  shown("trg-memory-dream");
}

TEST_F(TriggersSettingsScreenTest, AnUnknownTabOpensYourTriggers) {
  show("/settings/triggers?assessment=asm-1001&tab=board", false, 1280);
  shown("trg-memory-dream");
  // The assessment still adds its tab; only the choice of page falls back to index 0.
  EXPECT_EQ(tabTitles().size(), 2U);
  EXPECT_EQ(tabs().get_current_page(), 0);
}

TEST_F(TriggersSettingsScreenTest, RefreshAndComingBackToTheFrontReloadBothLists) {
  show("/settings/triggers?assessment=asm-1001&tab=subject", false, 1280);
  shown("trg-1001-daily");
  // Counting starts once the rows are on show, so the first load is not included and a refresh
  // brings each counter from 0 to 1.
  int* yours = countLoads(TriggerScope::owner());
  int* board = countLoads(TriggerScope::board("asm-1001"));
  ASSERT_TRUE(clickOnScreenUntil("trigger-settings-refresh", [&] { return *yours == 1 && *board == 1; }));
  shown("trg-1001-daily");

  // The window loses the focus to another application and gets it back.
  for (const bool in : {false, true}) {
    GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
    // gdk_event_free drops a reference to the event's window, so the event has to be given one of
    // its own.
    event->focus_change.window = GDK_WINDOW(g_object_ref(window_->get_window()->gobj()));
    event->focus_change.in = in ? TRUE : FALSE;
    gtk_widget_send_focus_change(GTK_WIDGET(window_->gobj()), event);
    gdk_event_free(event);
  }
  // Losing and regaining the focus adds one load to each list: 1 from the button and 1 from the
  // return make 2.
  ASSERT_TRUE(runLoopUntil([&] { return *yours == 2 && *board == 2; }, kBound));
  shown("trg-1001-daily");
}

}  // namespace
}  // namespace tessarel::triggers_settings_screen_test
