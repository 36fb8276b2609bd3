/*
 * Drives the Cadix shell in a real GTK window against canned backend answers, and checks what is
 * on screen as the URL, the window width and the open panels change. Most tests open a location,
 * let the run loop settle, then act through the router, the panel controller or a widget and
 * compare the resulting location with the widgets found by name. The location is the shared record
 * of which pane, inspectors and sheet are open, so many checks read it after a click or a key.
 * Widgets may be rebuilt by a navigation or a resize, which is why they are looked up again by
 * name. Some tests skip the router and put a single widget in a window of their own.
 */
#include "hub/app/cadix_shell.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hub/app/cadix_bar.h"
#include "hub/app/cadix_chrome_rules.h"
#include "hub/app/cadix_module_controls.h"
#include "hub/app/cadix_panel_host.h"
#include "hub/app/cadix_routes.h"
#include "hub/models/file_preview_item.h"
#include "hub/models/panel_request.h"
#include "hub/providers/cadix_scope_memory.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "tests/hub/app/cadix_module_window_test.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/screen_pointer.h"
#include "tests/support/window_clicks.h"

namespace cadix::cadix_shell_window_test {
namespace {

namespace test = tessarel::test;
namespace platform = tessarel::platform;
using test::FakeRequest;
using test::FakeResponse;

// Fills two layers at once: a stack of two inspectors, the task below and the invoice on top, and
// a capture sheet over them. The fields of a panel are parted by colons, and the empty field
// between p1 and the date is kept as an empty place.
constexpr const char* kProbe = "/cadix/projects/p1/flow?inspect=task:p1:t9,invoice:i3:p1&sheet=capture:p1::2025-03-04";
// The rail and its divider beside the host.
constexpr int kRailRoom = 213;

// Adds the project data that the shell's rail, bar and picker read, and shorthands for sizing the
// window and for asking what is visible. A test that needs more data registers its answers before
// it calls open, so that they are there for the first requests.
class CadixShellWindowTest : public CadixModuleWindowTest {
 protected:
  // The values are chosen for the tests below: the schedule has no entry under bySection and so no
  // badge, p2 has no name and so shows the picker's fallback, and p1 has two active overrides,
  // which makes its counter plural.
  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    answer("/go-api/pm/awaiting", R"({"total": 5, "bySection": {"flow": 3, "intercept": 2}})");
    answer("/go-api/pm/projects", R"([{"id": "p1", "name": "Harbour Lofts"}, {"id": "p2"}])");
    answer("/go-api/pm/projects/p1/overrides", R"([{"active": true}, {"active": true}])");
    answer("/go-api/pm/projects/p2/overrides", "[]");
  }

  // Supplies the defaults for the common case, an embedded module in a window 900 high; a
  // stand-alone test passes false as the last argument.
  void open(const std::string& location, int width, int height = 900, bool embedded = true) {
    CadixModuleWindowTest::open(location, width, height, embedded);
  }

  // Gtk::Window::resize only asks for a size, so this runs the loop until both the window's size
  // and its allocation have the new width. The height is read but not compared: a test that
  // changes the height waits for its own sign that the change arrived.
  void resize(int width, int height = 900) {
    window_->resize(width, height);
    const bool reached = test::runLoopUntil([&] {
      int w = 0;
      int h = 0;
      window_->get_size(w, h);
      return w == width && window_->get_allocated_width() == width;
    });
    EXPECT_TRUE(reached) << "the window did not take the width " << width << ": it is "
                         << window_->get_allocated_width();
    settle();
  }

  // Stricter than find: a widget can exist in the tree and still be hidden or on an unmapped page.
  // Tests use find when a widget must be absent altogether and shown when the user must be able to
  // see it.
  bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->is_visible() && widget->get_mapped();
  }
  PanelController& panels() { return container_.notifier(panelControllerProvider); }
};

// Embedded, the shell has no bar, chat panel, account foot or files entry of its own. At 899, one
// below the limit, the rail is gone from the tree and no strip takes its place, unlike in the
// stand-alone form.
TEST_F(CadixShellWindowTest, EmbeddedTheShellShowsTheBannerAndRailAndBelow900OnlyTheBanner) {
  open("/cadix/projects/p1/flow", 1000);
  EXPECT_TRUE(shown("cadix_coming_soon_banner"));
  EXPECT_TRUE(shown("cadix_rail"));
  EXPECT_FALSE(find("cadix_bar"));
  EXPECT_FALSE(find("cadix_chat_panel"));
  EXPECT_FALSE(find("cadix_account_foot"));
  EXPECT_FALSE(find("rail_files"));
  EXPECT_TRUE(shown("FlowView") || shown("cadix_section_view_name"));
  resize(899);
  EXPECT_TRUE(shown("cadix_coming_soon_banner"));
  EXPECT_FALSE(find("cadix_rail"));
  EXPECT_FALSE(find("cadix_rail_strip"));
}

// Stand-alone, the shell brings its own bar and the extra rail entries. When narrow it swaps the
// rail for a strip, so the sections stay reachable.
TEST_F(CadixShellWindowTest, StandAloneTheShellShowsTheBarAndBelow900TheStrip) {
  open("/cadix/projects/p1/flow", 1280, 900, false);
  EXPECT_TRUE(shown("cadix_bar"));
  EXPECT_TRUE(shown("cadix_rail"));
  EXPECT_TRUE(shown("rail_files") && shown("rail_contacts") && shown("rail_settings"));
  EXPECT_TRUE(shown("cadix_account_foot"));
  screenshot("cadix_shell_standalone_1280");
  resize(800);
  EXPECT_TRUE(shown("cadix_bar"));
  EXPECT_TRUE(shown("cadix_rail_strip"));
  EXPECT_FALSE(find("cadix_rail"));
  screenshot("cadix_shell_standalone_800");
}

TEST_F(CadixShellWindowTest, TheRailCountsPendingWorkAndSaysItToAScreenReader) {
  open("/cadix/projects/p1/flow?who=team&pane=programme:p1", 1400);
  // The counts come with a backend answer, so the badge appears some time after the rail itself.
  ASSERT_TRUE(test::runLoopUntil([this] { return find("cadix_rail_badge") != nullptr; }));
  Gtk::Widget* flow = find("cadix_rail_item_flow");
  ASSERT_NE(flow, nullptr);
  // The number is part of the accessible name, since the badge alone would tell a screen reader
  // nothing. The 3 is the flow count under bySection, not the total of 5; the schedule has no
  // count and keeps its bare name.
  EXPECT_EQ(flow->get_accessible()->get_name(), "Task flow, 3 pending");
  EXPECT_EQ(find("cadix_rail_item_schedule")->get_accessible()->get_name(), "Schedule");
  dynamic_cast<Gtk::Button*>(find("cadix_rail_item_schedule"))->clicked();
  settle();
  // Moving by the rail carries the pane over to the new section but drops who=team.
  EXPECT_EQ(router_->location(), "/cadix/projects/p1/schedule?pane=programme:p1");
}

TEST_F(CadixShellWindowTest, TheProbeShowsTheSheetOverTheNewestInspectorAndEscapeDropsOnlyTheSheet) {
  open(kProbe, 1400, 900);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("CaptureSheetBody") != nullptr; }));
  settle();
  EXPECT_TRUE(shown("CaptureSheetBody"));
  EXPECT_TRUE(shown("InvoiceInspectorBody"));
  // Only the newest inspector has a body. The task below it is present as a word in the trail and
  // gets a body again when the invoice is left.
  EXPECT_FALSE(find("TaskPanelBody"));
  auto* trail = dynamic_cast<Gtk::Label*>(find("panel_trail"));
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->get_text(), "Task");
  EXPECT_LE(find("panel_sheet")->get_allocated_width(), 660);
  EXPECT_LE(find("panel_sheet")->get_allocated_height(), 810);
  EXPECT_EQ(find("panel_inspector")->get_allocated_width(), 480);
  // Each step takes off one layer: Escape removes the sheet and leaves both inspectors in the URL,
  // back drops the invoice and uncovers the task, and close then removes the task, the last one
  // left.
  test::pressKeyInWindow(*window_, GDK_KEY_Escape);
  settle();
  EXPECT_EQ(router_->location(), "/cadix/projects/p1/flow?inspect=task:p1:t9,invoice:i3:p1");
  EXPECT_FALSE(find("CaptureSheetBody"));
  EXPECT_TRUE(shown("InvoiceInspectorBody"));
  dynamic_cast<Gtk::Button*>(find("panel_back"))->clicked();
  settle();
  EXPECT_EQ(router_->location(), "/cadix/projects/p1/flow?inspect=task:p1:t9");
  dynamic_cast<Gtk::Button*>(find("panel_close"))->clicked();
  settle();
  EXPECT_EQ(router_->location(), "/cadix/projects/p1/flow");
}

struct PlacementCase {
  int hostWidth;
  const char* slot;
};

TEST_F(CadixShellWindowTest, APaneDocksRightFrom1280BelowFrom900AndCoversNarrower) {
  // Placement goes by the width of the panel host, not of the window, so the rail's room is added:
  // a window of 1280 + 213 = 1493 leaves the host exactly 1280.
  open("/cadix/projects/p1?pane=programme:p1", 1280 + kRailRoom);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("panel_context") != nullptr; }));
  settle();
  Gtk::Widget* host = find("cadix_panel_host");
  EXPECT_EQ(host->get_allocated_width(), 1280);
  EXPECT_EQ(find("panel_context")->get_allocated_width(), 420);
  EXPECT_TRUE(shown("panel_pane_right"));
  // One pixel less, a host of 1279, moves the pane from the right to the bottom, where its fixed
  // measure is a height of 300 instead of a width of 420.
  resize(1279 + kRailRoom);
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("panel_pane_bottom"); }));
  settle();
  EXPECT_EQ(find("panel_context")->get_allocated_height(), 300);
  // A host of exactly 900 still docks the pane at the bottom, so the lower limit is inclusive.
  resize(900 + kRailRoom);
  EXPECT_TRUE(shown("panel_pane_bottom"));
  // No rail room is added here, because the embedded shell shows no rail below 900. The pane now
  // covers the host's full width.
  resize(899);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("panel_context") && !shown("panel_pane_bottom"); }));
  settle();
  // Looked up again so that no pointer from before the resizes is used.
  host = find("cadix_panel_host");
  EXPECT_EQ(find("panel_context")->get_allocated_width(), host->get_allocated_width());
}

// While panels are open, a pop is spent on them: the first removes the inspector, the second the
// pane. The third finds neither a panel nor a page below and leaves the location as it is.
TEST_F(CadixShellWindowTest, BackClosesTheTopmostLayerFirstAndAPushedIssuePageGetsNoPanelKeys) {
  open("/cadix/projects/p1?pane=programme:p1&inspect=contact:c1", 1400);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("ContactInspectorBody") != nullptr; }));
  router_->pop();
  settle();
  EXPECT_EQ(router_->location(), "/cadix/projects/p1?pane=programme:p1");
  router_->pop();
  settle();
  EXPECT_EQ(router_->location(), "/cadix/projects/p1");
  router_->pop();
  settle();
  EXPECT_EQ(router_->location(), "/cadix/projects/p1");

  router_->push("/cadix/projects/p1/issues/t9");
  settle();
  // The issue page lies outside the shell, so opening a panel over it must not write an inspect
  // key into its URL.
  panels().open(std::make_shared<TaskPanel>("p1", "t9"));
  settle();
  EXPECT_EQ(router_->location(), "/cadix/projects/p1/issues/t9");
  EXPECT_TRUE(shown("issue_detail_screen"));
}

TEST_F(CadixShellWindowTest, TheStandAloneBarCountsOverridesAndTakesThemToTheIntercept) {
  open("/cadix/projects/p1/flow?who=team", 1400, 900, false);
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("override_counter"); }));
  // The label is searched for inside the override counter, because the bar has a second counter,
  // for awaiting work.
  auto* label = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*find("override_counter"), "cadix_bar_counter_label"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->get_text(), "overrides");
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("awaiting_counter"); }));
  auto* picker = dynamic_cast<CadixProjectPicker*>(find("project_picker"));
  ASSERT_NE(picker, nullptr);
  // The two projects and one further entry make three, so index 2 is p2, whose missing name is
  // shown as Untitled.
  ASSERT_TRUE(test::runLoopUntil([picker] { return picker->entries().size() == 3; }));
  EXPECT_EQ(picker->entries()[2].first, "Untitled");
  auto* face = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*picker, "project_picker_label"));
  EXPECT_EQ(face->get_text(), "Harbour Lofts");
  // The dash stands for no single project. Choosing it keeps the flow section but drops who=team.
  picker->choose("-");
  settle();
  EXPECT_EQ(router_->location(), "/cadix/projects/-/flow");
  router_->go("/cadix/projects/p1/flow");
  settle();
  // The finance URL names no project, yet the way back leads to p1, so the project is remembered
  // across modules. The section is not: the return goes to the project's overview, not to flow.
  dynamic_cast<Gtk::Button*>(find("cadix_module_finance"))->clicked();
  settle();
  EXPECT_EQ(router_->location(), "/cadix/finance");
  dynamic_cast<Gtk::Button*>(find("cadix_module_project"))->clicked();
  settle();
  EXPECT_EQ(router_->location(), "/cadix/projects/p1");
}

TEST_F(CadixShellWindowTest, TheDailyLogSectionAndItsInspectorAreReachedByTheirUrls) {
  // The list feeds the section's card, while the comments and attachments are read for the entry
  // that the URL opens in the inspector.
  answer("/go-api/pm/projects/p1/daily-logs", R"([{"id": "e1", "loggedAt": "2026-03-04T11:00:00.000Z"}])");
  answer("/go-api/pm/daily-logs/e1/comments", "[]");
  answer("/go-api/pm/daily-logs/e1/attachments", "[]");
  open("/cadix/projects/p1/log?inspect=daily-log:e1:p1", 1400);
  EXPECT_TRUE(shown("DailyLogView"));
  EXPECT_TRUE(shown("daily_log_card_e1"));
  EXPECT_TRUE(shown("DailyLogInspectorBody"));
  EXPECT_TRUE(test::runLoopUntil([this] { return find("daily_log_inspector_day") != nullptr; }));
  // The empty last field leaves out the project. The entry cannot be fetched without it, so the
  // inspector explains this instead of loading.
  router_->go("/cadix/projects/p1/log?inspect=daily-log:e1:");
  settle();
  auto* notice = dynamic_cast<Gtk::Label*>(find("daily_log_inspector_notice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->get_text(),
            "This daily log link carries no project, so the entry cannot be loaded. Open it from the project\u2019s "
            "Daily log section.");
}

TEST_F(CadixShellWindowTest, APortfolioSectionAsksToOpenAProject) {
  // A dash in place of a project id means the whole portfolio. The schedule needs one project, so
  // a placeholder stands in its place.
  open("/cadix/projects/-/schedule", 1400);
  EXPECT_TRUE(shown("cadix_view_pending"));
  auto* text = dynamic_cast<Gtk::Label*>(find("cadix_view_pending_text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->get_text(), CadixViewPending::kText);
  auto* lede = dynamic_cast<Gtk::Label*>(find("cadix_view_frame_lede"));
  ASSERT_NE(lede, nullptr);
  EXPECT_EQ(lede->get_text(), "Open a project to work in this section, or use All projects scopes where supported.");
}

TEST_F(CadixShellWindowTest, AFilePreviewShowsThePushedItemAndWithoutOneThePortfolio) {
  open("/cadix/projects", 1400);
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("ProjectTab"); }));
  auto item = std::make_shared<FilePreviewItem>(FilePreviewItem{.fileId = "f1", .name = "bathroom-layout.pdf"});
  // The item travels beside the location as a payload and is not written into the URL. That is why
  // a plain visit to the same path has nothing to preview.
  router_->push("/cadix/file-preview", item);
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("file_preview_screen"); }));
  auto* heading = dynamic_cast<Gtk::Label*>(find("file_preview_heading"));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->get_text(), "bathroom-layout.pdf");
  EXPECT_TRUE(shown("cadix_rail")) << "the preview is a page of the module's shell";
  router_->pop();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("file_preview_screen") == nullptr; }));
  EXPECT_EQ(router_->location(), "/cadix/projects");

  // A reload carries no item, and a payload of another kind is none either.
  for (const std::any& payload : {std::any(), std::any(std::string("bathroom-layout.pdf"))}) {
    router_->go("/cadix/file-preview", payload);
    settle();
    EXPECT_TRUE(shown("ProjectTab"));
    EXPECT_EQ(find("file_preview_screen"), nullptr);
  }
}

// The layers at the three widths the module is laid out for, for a reviewer's eye.
TEST_F(CadixShellWindowTest, ScreenshotsOfEveryLayerAtThreeWidths) {
  // The layers build up within one width: the pane with a toast, then an inspector, then a sheet,
  // with a picture after each.
  for (const int width : {1920, 1100, 800}) {
    open("/cadix/projects/p1/flow?pane=programme:p1", width, 900);
    ASSERT_TRUE(test::runLoopUntil([this] { return find("panel_context") != nullptr; }));
    showCadixToast(container_, "Task saved", "Harbour Lofts");
    settle();
    screenshot("cadix_shell_" + std::to_string(width) + "_pane");
    panels().open(std::make_shared<TaskPanel>("p1", "t9"));
    settle();
    screenshot("cadix_shell_" + std::to_string(width) + "_inspector");
    panels().open(std::make_shared<CaptureSheet>("p1", "", "2025-03-04", ""));
    settle();
    screenshot("cadix_shell_" + std::to_string(width) + "_sheet");
    // Clears all panel layers, so that the next width starts again from the pane alone.
    panels().setFromUrl({});
    settle();
  }
}

TEST_F(CadixShellWindowTest, ATapInsideTheSheetKeepsItAndATapOnTheScrimClosesIt) {
  open("/cadix/projects/p1?sheet=intercept:x1:p1", 1400);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("InterceptSheetBody") != nullptr; }));
  settle();
  // An upper bound for this kind of sheet; the capture sheet in the probe test may be up to 660
  // wide.
  EXPECT_LE(find("panel_sheet")->get_allocated_width(), 560);
  ASSERT_TRUE(test::clickInWindow(*find("InterceptSheetBody")));
  settle();
  EXPECT_EQ(router_->location(), "/cadix/projects/p1?sheet=intercept:x1:p1");
  // The point 10, 10 is near the scrim's corner, clear of the sheet. A click at the scrim's middle
  // could land on the sheet instead.
  ASSERT_TRUE(test::clickInWindowAt(*find("panel_sheet_scrim"), 10, 10));
  settle();
  EXPECT_EQ(router_->location(), "/cadix/projects/p1");
  EXPECT_FALSE(find("InterceptSheetBody"));
}

// The toast lies over the page's foot and never takes a press: a click through the display where it is drawn
// reaches the page beneath it.
TEST_F(CadixShellWindowTest, APressOnTheToastReachesThePageBeneath) {
  // A bare window with a single button as the page, wrapped in the panel host and without the
  // shell or a route. Any press that passes through the toast therefore lands on the button and is
  // counted.
  auto* page = Gtk::make_managed<Gtk::Button>("Page");
  int pressed = 0;
  page->signal_clicked().connect([&pressed] { ++pressed; });
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(900, 600);
  window_->add(*Gtk::make_managed<CadixPanelHost>(container_, *page));
  window_->show_all();
  settle();
  showCadixToast(container_, "Task saved", "Harbour Lofts");
  settle();
  Gtk::Widget* toast = find("cadix_toast_box");
  ASSERT_TRUE(toast && toast->get_mapped());
  ASSERT_TRUE(test::clickOnScreen(*toast));
  settle();
  EXPECT_EQ(pressed, 1);
}

// The memory starts empty and a finance path leaves it so. A project path fills it, and a later
// finance path does not clear it. The shell writes it after the frame, so each read follows a
// settle.
TEST_F(CadixShellWindowTest, TheShellRemembersAProjectAfterTheFrameOnlyOnProjectPaths) {
  open("/cadix/finance/cash", 1400);
  EXPECT_FALSE(container_.read(cadixScopeMemoryProvider).has_value());
  router_->go("/cadix/projects/p1/flow");
  settle();
  ASSERT_TRUE(container_.read(cadixScopeMemoryProvider).has_value());
  EXPECT_EQ(container_.read(cadixScopeMemoryProvider)->projectId, "p1");
  router_->go("/cadix/finance");
  settle();
  EXPECT_EQ(container_.read(cadixScopeMemoryProvider)->projectId, "p1");
}

TEST_F(CadixShellWindowTest, TheShellFollowsADarkThemeLive) {
  open("/cadix/finance/cash?inspect=invoice:i3:", 1920);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("InvoiceInspectorBody") != nullptr; }));
  // Applied while the window is open, so the widgets already built have to take the new colours
  // without being made again.
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
  settle();
  screenshot("cadix_shell_1920_finance_dark");
  // The theme belongs to the screen, not to this window, so it is put back for the tests that
  // follow.
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{});
  settle();
}

TEST_F(CadixShellWindowTest, TheAppearanceButtonOpensTheModulesPreferencesOverTheRail) {
  open("/cadix/projects/p1/flow", 1400, 900, false);
  auto* button = dynamic_cast<Gtk::Button*>(find("rail_appearance"));
  ASSERT_NE(button, nullptr);
  button->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("cadix_appearance_popover") != nullptr; }));
  settle();
  Gtk::Widget* popover = find("cadix_appearance_popover");
  EXPECT_EQ(popover->get_allocated_width(), 344);
  EXPECT_LE(popover->get_allocated_height(), 480);
  int x = 0;
  int y = 0;
  // Maps the popover's bottom left corner into the button's coordinates, where 0 is the button's
  // top edge and negative values lie above it. A result of -8 is therefore a gap of 8 between the
  // two.
  ASSERT_TRUE(popover->translate_coordinates(*button, 0, popover->get_allocated_height(), x, y));
  EXPECT_EQ(y, -8) << "the card stands 8 above its button";
  screenshot("cadix_shell_standalone_appearance");
}

TEST_F(CadixShellWindowTest, TheLiveDotStaysStillWhenThePlatformAsksForNoAnimations) {
  auto settings = Gtk::Settings::get_default();
  // Set before the dot is constructed, because each dot here is checked straight after
  // construction. The setting is shared by the whole process, and turning it on again below serves
  // both the second dot and later tests.
  settings->property_gtk_enable_animations() = false;
  CadixLiveDot still;
  EXPECT_FALSE(still.animating());
  EXPECT_EQ(still.opacity(), 1.0);
  settings->property_gtk_enable_animations() = true;
  CadixLiveDot live;
  EXPECT_TRUE(live.animating());
}

// One row of the width table: the window's width and whether the controls then show their
// counters, a square picker, and icons in place of the module names.
struct MenuBarCase {
  int width;
  bool counters;
  bool squarePicker;
  bool icons;
};

// The application's bar gives the controls its path and the window's width classes.
TEST_F(CadixShellWindowTest, TheEmbeddedControlsFollowTheWidthTable) {
  // The widths sit in pairs on both sides of a limit: from 1400 to 1399 the counters go and the
  // picker turns square, from 768 to 767 the module names give way to icons.
  const std::vector<MenuBarCase> cases{
      {1400, true, false, false}, {1399, false, true, false}, {768, false, true, false}, {767, false, true, true}};
  for (const MenuBarCase& c : cases) {
    window_ = std::make_unique<Gtk::Window>();
    const EmbeddedControlsForm form = embeddedControlsFor(c.width);
    window_->add(
        *Gtk::make_managed<CadixEmbeddedMenuBar>(container_, "/cadix/projects/p1/flow", form.compact, form.mobile));
    window_->show_all();
    settle();
    ASSERT_TRUE(test::runLoopUntil([this] { return find("cadix_embedded_menubar_controls") != nullptr; }));
    // The counter depends on a backend answer, so it is waited for where it is due. Where none is
    // due there is nothing to wait for, and only its absence is checked.
    if (c.counters) {
      ASSERT_TRUE(test::runLoopUntil([this] { return shown("override_counter"); })) << c.width;
    }
    EXPECT_EQ(find("override_counter") != nullptr, c.counters) << c.width;
    EXPECT_EQ(find("awaiting_counter") != nullptr, c.counters) << c.width;
    auto* picker = find("project_picker");
    ASSERT_NE(picker, nullptr);
    // The square picker's tooltip says All projects until the project list has arrived and p1 can
    // be named. The wide picker's tooltip is a fixed text, so there the wait ends at once.
    ASSERT_TRUE(test::runLoopUntil([picker] { return picker->get_tooltip_text() != "Project: All projects"; }));
    EXPECT_EQ(picker->get_tooltip_text(), c.squarePicker ? "Project: Harbour Lofts" : "Switch project") << c.width;
    // An icon has no visible name, so the tooltip supplies it; with the name on the button the
    // tooltip stays empty.
    EXPECT_EQ(find("cadix_module_finance")->get_tooltip_text(), c.icons ? "Finance" : "") << c.width;
  }
}

TEST_F(CadixShellWindowTest, StandAloneTheShellHostsAnActiveChatThatAsksForItFrom768) {
  open("/cadix/projects/p1/flow", 800, 900, false);
  // Sets the chat state directly through its notifier, so this test covers the hosting in the
  // shell and not how a project opens a chat.
  container_.notifier(tessarel::globalChatContextProvider)
      .show(nullptr, tessarel::ChatPanelMode::primary, "cadix-session", true);
  settle();
  auto* panel = dynamic_cast<tessarel::FloatingChatPanel*>(find("cadix_chat_panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->shownByHost());
  resize(767);
  // The pointer from before the resize is asked again: below 768 the panel stays in the tree and
  // is merely no longer shown by its host.
  EXPECT_FALSE(panel->shownByHost());
}

// Accepts a null root, and answers with a text naming the missing label, so a failed comparison
// tells which widget was not found instead of crashing the test.
std::string labelText(Gtk::Widget* root, const std::string& name) {
  auto* label = root ? test::findWidgetAs<Gtk::Label>(*root, name) : nullptr;
  return label ? std::string(label->get_text()) : "(no " + name + ")";
}

// The dash and the missing id both lead to the portfolio, and an unknown section such as nonsense
// falls back to the project's overview rather than to an error page.
TEST_F(CadixShellWindowTest, TheProjectTabShowsThePortfolioOrTheProjectsSectionThePathNames) {
  const struct {
    const char* location;
    const char* view;
    const char* eyebrow;
    const char* lede;
  } cases[] = {
      {"/cadix/projects", "PortfolioOverviewView", "SECTION 01 \u2014 OVERVIEW",
       "Programme position, the surrounding work days, and the items most likely to need intervention across the "
       "portfolio."},
      {"/cadix/projects/-", "PortfolioOverviewView", "SECTION 01 \u2014 OVERVIEW",
       "Programme position, the surrounding work days, and the items most likely to need intervention across the "
       "portfolio."},
      {"/cadix/projects/p1", "ProjectOverviewView", "SECTION 01 \u2014 OVERVIEW",
       "Programme and cost read from the same datum. Left of today is recorded fact; right of today is scheduled or "
       "forecast work."},
      {"/cadix/projects/p1/nonsense", "ProjectOverviewView", "SECTION 01 \u2014 OVERVIEW",
       "Programme and cost read from the same datum. Left of today is recorded fact; right of today is scheduled or "
       "forecast work."},
      {"/cadix/projects/p1/schedule", "ScheduleView", "SECTION 03 \u2014 SCHEDULE",
       "Live task dates remain editable in the Gantt. The programme datum is calculated from the project working "
       "calendar, dependencies and stored activity baselines; derived float is never written back."},
      {"/cadix/projects/p1/flow", "FlowView", "SECTION 02 \u2014 TASK FLOW",
       "Scheduled work on a date timeline, newest anchor first. Tasks without a start or end date sit in Schedule, "
       "not here."},
  };
  open("/cadix/projects", 1400);
  for (const auto& c : cases) {
    router_->go(c.location);
    settle();
    // Looks for a mapped view, because a page lying underneath can still hold a view of its own in
    // the tree, and its labels would be read by mistake.
    ASSERT_TRUE(test::runLoopUntil([&] { return test::findMappedWidgetByName(*window_, c.view) != nullptr; }))
        << c.location;
    EXPECT_EQ(labelText(test::findMappedWidgetByName(*window_, c.view), "cadix_view_frame_eyebrow"), c.eyebrow)
        << c.location;
    EXPECT_EQ(labelText(test::findMappedWidgetByName(*window_, c.view), "cadix_view_frame_lede"), c.lede) << c.location;
  }
}

// Portfolio sections share one page, whereas each section of a real project has its own. The
// placeholder therefore has to follow the location in place, which the unchanged widget pointer
// and the changed title show together.
TEST_F(CadixShellWindowTest, APortfolioSectionIsAPlaceholderThatFollowsTheLocationOnOneTabPage) {
  open("/cadix/projects/-/flow", 1400);
  Gtk::Widget* tab = find("ProjectTab");
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(labelText(tab, "cadix_view_frame_eyebrow"), "SECTION 02 \u2014 TASK FLOW");
  EXPECT_EQ(labelText(tab, "cadix_view_frame_title"), "Task flow");
  EXPECT_EQ(labelText(tab, "cadix_view_frame_lede"),
            "Open a project to work in this section, or use All projects scopes where supported.");
  EXPECT_EQ(labelText(tab, "cadix_view_pending_label"), "TASK FLOW");
  // The scroller is present only when a frame does not fill the height, so its presence tells the
  // two layouts apart.
  EXPECT_NE(test::findWidgetByName(*tab, "cadix_view_frame_scroller"), nullptr) << "not filling the height";
  EXPECT_EQ(CadixContentReserve::of(*test::findWidgetByName(*tab, "cadix_view_pending")), 0)
      << "the reserve goes only to a filling frame's column";
  screenshot("project_tab_portfolio_flow_1400");
  router_->go("/cadix/projects/-/schedule");
  settle();
  EXPECT_EQ(find("ProjectTab"), tab) << "the same page";
  EXPECT_EQ(labelText(tab, "cadix_view_frame_title"), "Schedule");
}

// A project page's key holds its section, so going to the schedule and back makes a new flow page.
// The board chosen on the first one is lost and the new one starts on the flow tab.
TEST_F(CadixShellWindowTest, TheFlowModeIsNotKeptWhenTheSectionIsLeftAndReturnedTo) {
  open("/cadix/projects/p1/flow", 1400);
  Gtk::Widget* control = test::findWidgetByName(*find("FlowView"), "cadix_segmented_control");
  ASSERT_NE(control, nullptr);
  // The project's overview page under the flow page has segments of its own (the day rail's).
  dynamic_cast<Gtk::ToggleButton*>(test::findWidgetByName(*control, "cadix_segment_1"))->clicked();
  settle();
  EXPECT_NE(test::findWidgetByName(*find("FlowView"), "BoardTab"), nullptr);
  EXPECT_NE(find("cadix_view_frame"), nullptr);
  router_->go("/cadix/projects/p1/schedule");
  settle();
  router_->go("/cadix/projects/p1/flow");
  settle();
  EXPECT_NE(test::findWidgetByName(*find("FlowView"), "FlowTab"), nullptr);
  EXPECT_EQ(test::findWidgetByName(*find("FlowView"), "BoardTab"), nullptr);
  EXPECT_EQ(test::findWidgetByName(*find("FlowView"), "cadix_view_frame_scroller"), nullptr) << "filling the height";
}

TEST_F(CadixShellWindowTest, StandAloneTheOpenProjectHoldsTheChatFrom768AndGivesItBackElsewhere) {
  open("/cadix/projects/p1/flow", 1280, 900, false);
  // Reads the provider afresh on each call, so every check sees the state of that moment.
  const auto chat = [this] { return container_.read(tessarel::globalChatContextProvider); };
  ASSERT_TRUE(test::runLoopUntil([&] { return chat() && chat()->active; }));
  // The project's id is the chat's session key, so moving to p2 later must switch the session as
  // well as open the chat again.
  EXPECT_EQ(chat()->sessionKey, "p1");
  EXPECT_EQ(chat()->mode, tessarel::ChatPanelMode::primary);
  EXPECT_TRUE(chat()->shellHosted);
  auto* panel = dynamic_cast<tessarel::FloatingChatPanel*>(find("cadix_chat_panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->shownByHost());
  // The chat follows the width both ways: 768 still holds it, 767 releases it, and widening again
  // takes it back without a navigation.
  resize(768);
  EXPECT_TRUE(chat()->active) << "768 is wide";
  resize(767);
  EXPECT_FALSE(chat()->active) << "767 is narrow";
  resize(1280);
  ASSERT_TRUE(chat()->active);
  router_->go("/cadix/projects");
  settle();
  EXPECT_FALSE(chat()->active) << "the portfolio";
  router_->go("/cadix/projects/p2/flow");
  settle();
  ASSERT_TRUE(chat()->active);
  EXPECT_EQ(chat()->sessionKey, "p2");
  // Here the project tab is removed altogether instead of changing its project, so it has to give
  // the chat back as it goes.
  router_->go("/cadix/files");
  settle();
  EXPECT_FALSE(chat()->active) << "the tab left the tree";
}

TEST_F(CadixShellWindowTest, TheProjectDocumentsBodyTakesSeventyTwoHundredthsOfTheWindowsHeight) {
  answer("/go-api/pm/projects/p1/files", R"({"files": [{"id": "f1", "name": "site-plan.pdf"}]})");
  open("/cadix/projects/p1", 1400, 1000);
  panels().open(std::make_shared<ProjectDocumentsInspector>("p1"));
  settle();
  EXPECT_EQ(router_->location(), "/cadix/projects/p1?inspect=documents:p1");
  Gtk::Widget* body = find("ProjectDocumentsBody");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(labelText(find("panel_inspector"), "panel_title"), "PROJECT DOCUMENTS") << "shown upper-cased";
  int width = 0;
  int height = 0;
  body->get_size_request(width, height);
  // The height is a size request worked out from the window: 0.72 of 1000 is 720, and after the
  // resize to 800 it is 576.
  EXPECT_EQ(height, 720);
  Gtk::Widget* files = test::findWidgetByName(*body, "project_documents_p1");
  ASSERT_NE(files, nullptr);
  EXPECT_NE(test::findWidgetByName(*files, "files_view"), nullptr) << "the project's files tab";
  const auto showsThePlan = [this] {
    const std::vector<std::string> texts = textsUnder("ProjectDocumentsBody");
    return std::find(texts.begin(), texts.end(), "site-plan.pdf") != texts.end();
  };
  ASSERT_TRUE(test::runLoopUntil(showsThePlan));
  // Counted once the list is on screen, so that any further read caused by the resize would show
  // as a higher number.
  const int listReads = requestsTo("/go-api/pm/projects/p1/files");

  // The panel host lays its panels out for the window's height, so a change of it makes the body anew: the new body
  // takes the new height and shows what the user had, without reading the list again.
  const test::GoneWatch first(*body);
  // The watch on the old body is set before this, as the resize destroys that widget. From here on
  // body points at nothing usable until it is looked up again.
  resize(1400, 800);
  ASSERT_TRUE(test::runLoopUntil([&] { return first.gone() && find("ProjectDocumentsBody") != nullptr; }))
      << "the body is made anew at the new height";
  settle();
  body = find("ProjectDocumentsBody");
  ASSERT_NE(body, nullptr);
  body->get_size_request(width, height);
  EXPECT_EQ(height, 576) << "seventy-two hundredths of 800";
  EXPECT_TRUE(showsThePlan()) << "the files shown before the resize";
  EXPECT_EQ(requestsTo("/go-api/pm/projects/p1/files"), listReads) << "the list is the one the user had";
  EXPECT_EQ(router_->location(), "/cadix/projects/p1?inspect=documents:p1") << "the same panel, still open";
}

// The pane's body is rebuilt whenever the stack of panels changes. A date that lived only in the
// entry widget would be lost, so the picked value has to be kept outside the body.
TEST_F(CadixShellWindowTest, TheDatesPickedInTheProgrammePaneSurviveAnInspectorOpeningAndClosing) {
  open("/cadix/projects/p1?pane=programme:p1", 1400, 1000);
  ASSERT_TRUE(waitFor("programme_commencement_date_pick"));
  const test::GoneWatch first(*find("ProgrammeContextPaneBody"));
  ASSERT_TRUE(test::clickInWindow(*find("programme_commencement_date_pick")));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("programme_calendar") != nullptr; }));
  auto& calendar = dynamic_cast<Gtk::Calendar&>(*find("programme_calendar"));
  // Gtk::Calendar counts months from 0, so 2 is March and the picked day reads 2026-03-09.
  calendar.select_month(2, 2026);
  calendar.select_day(9);
  dynamic_cast<Gtk::Button&>(*find("programme_date_ok")).clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("programme_calendar") == nullptr; }));
  settle();
  // Finds the entry again on each call, since the pane's body is replaced between the checks. The
  // text for a missing entry keeps it apart from an empty one.
  const auto picked = [this] {
    auto* field = dynamic_cast<Gtk::Entry*>(find("programme_commencement_date"));
    return field ? std::string(field->get_text()) : std::string("<none>");
  };
  ASSERT_EQ(picked(), "2026-03-09");

  panels().open(std::make_shared<ProjectDocumentsInspector>("p1"));
  settle();
  // Waits for the old body to be gone as well as for a new one to exist; otherwise the check could
  // read the old entry and prove nothing.
  ASSERT_TRUE(test::runLoopUntil([&] { return first.gone() && find("ProgrammeContextPaneBody") != nullptr; }))
      << "the stack changed, and the panel host made the pane's body anew";
  settle();
  EXPECT_EQ(picked(), "2026-03-09") << "the pane made anew with the inspector open";
  panels().closeInspector();
  settle();
  EXPECT_EQ(picked(), "2026-03-09") << "and after the inspector closed";
}

// Both lists are answered as empty, so the view and its hold point list must show even when they
// have no rows.
TEST_F(CadixShellWindowTest, AProjectsInterceptSectionShowsItsSettingsView) {
  answer("/go-api/pm/projects/p1/automation", "[]");
  answer("/go-api/pm/projects/p1/hold-points", "[]");
  open("/cadix/projects/p1/intercept", 1280);
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("ProjectInterceptSettingsView"); }));
  EXPECT_TRUE(shown("HoldPointList"));
}

TEST_F(CadixShellWindowTest, AProjectsMaterialsSectionShowsItsScheduleAndOrderPool) {
  // The section joins two sources: the project's issues, where the MATERIAL line item becomes the
  // row m1, and the order pool, whose group g1 gets the consolidate button. They load separately,
  // so each is waited for.
  answer("/go-api/pm/projects/p1/issues",
         R"([{"id": "m1", "name": "Gib board", "lineItemType": "MATERIAL", "requiredBy": "2000-01-01"}])");
  answer("/go-api/pm/projects/p1/purchase-orders", "[]");
  answer("/go-api/pm/order-pool", R"({"groups": [{"groupKey": "g1", "materialName": "Gib board", "lines": []}]})");
  open("/cadix/projects/p1/materials", 1280);
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("MaterialsView") && shown("material_row_m1"); }));
  EXPECT_EQ(labelText(find("MaterialsView"), "cadix_view_frame_eyebrow"), "SECTION 04 \u2014 MATERIALS & PROCUREMENT");
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("pool_consolidate_g1"); }));
}

TEST_F(CadixShellWindowTest, TheVariationRegisterRaisesApprovesAndInspectsByNameWithTheInspectorDocked) {
  // The list is kept as text that the handlers below share and rewrite. Each GET returns its
  // present state, so a raised or approved variation shows up when the page reads the list again.
  std::string variations = R"([
    {"id": "v1", "title": "Extra downpipe on the west side", "status": "PENDING", "costDelta": 94000,
     "revenueDelta": 118000},
    {"id": "v2", "title": "Upgrade the gutter guard", "status": "SUBMITTED", "costDelta": 126000, "revenueDelta": 171000,
     "lines": [{"id": "l1", "costType": "MATERIALS", "description": "Ember mesh, 40 m", "costDelta": 86000,
                "revenueDelta": 118000, "lineItem": {"name": "Gutters"}}]},
    {"id": "v3", "title": "Skylight over the hallway", "status": "REJECTED", "costDelta": 310000, "revenueDelta": 0}
  ])";
  std::vector<std::string> raised;
  backend_.on("GET", "/go-api/pm/projects/p1/variations",
              [&variations](const FakeRequest&) { return FakeResponse{.status = 200, .body = variations}; });
  // Does a server's part: it keeps the body for the check below, adds the id and the PENDING
  // status that the form does not send, and appends the result to the shared list.
  backend_.on("POST", "/go-api/pm/projects/p1/variations", [&](const FakeRequest& request) {
    raised.push_back(request.body);
    tessarel::Json list = tessarel::Json::parse(variations);
    tessarel::Json created = tessarel::Json::parse(request.body);
    created["id"] = "v4";
    created["status"] = "PENDING";
    list.push_back(created);
    variations = list.dump();
    return FakeResponse{.status = 200, .body = created.dump()};
  });
  // Index 0 is v1; the other entries stay as they are. The answer itself is an empty object, so
  // the new status is to be had only from the next read of the list.
  backend_.on("POST", "/go-api/pm/variations/v1/approve", [&variations](const FakeRequest&) {
    tessarel::Json list = tessarel::Json::parse(variations);
    list[0]["status"] = "APPROVED";
    list[0]["approvedAt"] = "2026-03-05T23:05:00Z";
    variations = list.dump();
    return FakeResponse{.status = 200, .body = "{}"};
  });
  answer("/go-api/finance/projects/p1/money-state", R"({"projectId": "p1", "currency": "AUD"})");
  answer("/go-api/finance/projects/p1/audit-events",
         R"([{"action": "variation.created", "variation": {"title": "Extra downpipe on the west side"},
              "createdAt": "2026-03-04T21:30:00Z", "actor": {"user": {"firstName": "Sam", "lastName": "Whitfield"}}}])");
  // The stamps land at once, so that the pictures show them.
  const Glib::RefPtr<Gtk::Settings> settings = Gtk::Settings::get_default();
  settings->property_gtk_enable_animations() = false;
  open("/cadix/projects/p1/variations", 1280);
  // Limits the search to mapped widgets, so that a widget of the same name on a covered page is
  // not taken.
  auto mapped = [this](const std::string& name) { return test::findMappedWidgetByName(*window_, name); };
  ASSERT_TRUE(test::runLoopUntil([&] { return mapped("variation_card_v1") != nullptr; }));

  // Names the missing button in the failure. The lambda returns void, which ASSERT_NE needs
  // because it leaves the enclosing function with a plain return.
  auto press = [this](Gtk::Widget* root, const std::string& name) {
    auto* button = root ? test::findWidgetAs<Gtk::Button>(*root, name) : nullptr;
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    settle();
  };
  press(mapped("VariationsView"), "variations_toggle_form");
  ASSERT_NE(mapped("variation_form"), nullptr);
  test::findWidgetAs<Gtk::Entry>(*window_, "variation_title")->set_text("Extra flashing at the chimney");
  // Typed with a thousands comma and a decimal point. The amounts are sent as whole hundredths:
  // 1,250.50 becomes 125050 and 1600 becomes 160000.
  test::findWidgetAs<Gtk::Entry>(*window_, "variation_cost")->set_text("1,250.50");
  test::findWidgetAs<Gtk::Entry>(*window_, "variation_revenue")->set_text("1600");
  press(mapped("variation_form"), "variation_raise");
  ASSERT_TRUE(test::runLoopUntil([&] { return mapped("variation_card_v4") != nullptr; }));
  // Comparing the whole vector checks the exact body and also that the variation was sent just
  // once.
  EXPECT_EQ(raised, (std::vector<std::string>{
                        R"({"title":"Extra flashing at the chimney","costDelta":125050,"revenueDelta":160000})"}));
  EXPECT_EQ(mapped("variation_form"), nullptr);

  // The card's primary action approves the variation.
  press(mapped("variation_card_v1"), "cadix_gesture_primary");
  // The card is looked up in every round, because reading the list again may replace it; the stamp
  // appears once the approved state has arrived.
  ASSERT_TRUE(test::runLoopUntil([&] {
    Gtk::Widget* card = mapped("variation_card_v1");
    return card && test::findWidgetByName(*card, "cadix_stamp_mark") != nullptr;
  }));
  // Opening the inspector adds the variation and its project to the URL, and the audit event is
  // waited for since it comes from a request of its own.
  press(mapped("variation_card_v1"), "variation_inspect");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("variation_audit_event") != nullptr; }));
  settle();
  EXPECT_EQ(router_->location(), "/cadix/projects/p1/variations?inspect=variation:v1:p1");
  EXPECT_EQ(labelText(find("panel_inspector"), "panel_title"), "VARIATION");
  Gtk::Widget* body = find("VariationInspectorBody");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(labelText(body, "variation_audit_actor"), "by Sam Whitfield");

  // Opens the form again while the inspector is up, so that the pictures show both side by side in
  // the light and the dark theme.
  press(mapped("VariationsView"), "variations_toggle_form");
  ASSERT_NE(mapped("variation_form"), nullptr);
  screenshot("variations_1280_form_inspector");
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
  settle();
  screenshot("variations_1280_form_inspector_dark");
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{});
  resize(800);
  screenshot("variations_800_inspector");
  // Empties the panel layers, so that the last picture shows the narrow section without its
  // inspector.
  panels().setFromUrl({});
  settle();
  screenshot("variations_800");
  // The setting is shared by the whole process, so it is turned on again for later tests.
  settings->property_gtk_enable_animations() = true;
}

}  // namespace
}  // namespace cadix::cadix_shell_window_test
