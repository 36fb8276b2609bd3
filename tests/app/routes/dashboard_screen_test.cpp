// The dashboard as the demo account meets it after signing in, over the development backend's seeded assessments:
// the cards grid and list at the window widths a user has, the filters, paging, the Team tab, a card's menu, the New
// menu, the calibration card, the empty state and What's New.

#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/overlay.h>
#include <gtkmm/togglebutton.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/route_paths.h"
#include "app/core/update_notice_controller.h"
#include "app/screens/assessments/widgets/card/assessment_card.h"
#include "app/screens/dashboard/dashboard_changelog_check.h"
#include "app/screens/dashboard/dashboard_screen.h"
#include "app/services/providers/assessment_pagination.h"
#include "app/services/providers/calibration_stage_provider.h"
#include "platform/prefs/preferences.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/toast.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/sandbox.h"

namespace tessarel {
namespace {

// Shows the dashboard in a window over a backend whose store the tests read and change directly,
// and judges it by the names of its widgets. A test prepares the store, a canned response or the
// preferences before the page is built, then acts on it and waits in a bounded loop for the
// result. The fixture's helpers build on one another: screenshots go through the resize, which
// ends by waiting until the screen's rebuild count holds still. This recursive walk visits a
// parent before its children and serves the checks that a lookup by one name cannot make.
void eachWidget(Gtk::Widget& widget, const std::function<void(Gtk::Widget&)>& visit) {
  visit(widget);
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    // The vector holds plain pointers taken before the first child is visited, so a visitor may
    // read widgets but must not destroy siblings still to come. GTK leaves a container's internal
    // children out of it.
    for (Gtk::Widget* child : container->get_children()) eachWidget(*child, visit);
  }
}

// Asks the preferences themselves, not the screen, and waits for the opening to complete. The
// optional keeps a key that was not stored apart from one stored as an empty text.
std::optional<std::string> storedPreference(const std::string& key) {
  return test::runUntilComplete(platform::Preferences::open(), test::kBound).getString(key);
}

// The helpers that use ASSERT return void because the macro returns from the function it stands
// in. A failed ASSERT therefore ends the helper and marks the test failed, but the test body goes
// on with its next line.
class DashboardScreenTest : public test::SignedInWindowTest {
 protected:
  void TearDown() override {
    // The theme is applied to the whole screen, so a dark theme would outlast the window it was
    // tried on. Default inputs restore it here, where it also happens after a test that stopped
    // early at an ASSERT.
    static_cast<void>(ThemeStyleProvider::applyToScreen(ThemeInputs{}));
    test::SignedInWindowTest::TearDown();
  }
  // The cast is to a reference, so a widget of that name but another type throws std::bad_cast
  // instead of giving null.
  DashboardScreen& screen() { return dynamic_cast<DashboardScreen&>(shown("DashboardScreen")); }
  void resize(int width) {
    window_->resize(width, 1000);
    // A GTK resize is a request, and the window cannot become narrower than its content's minimum.
    // Waiting for exactly this width keeps the later checks from running on the old layout, and a
    // width that is never reached fails here.
    ASSERT_TRUE(test::runLoopUntil([&] { return window_->get_allocated_width() == width; }, test::kBound));
    settle();
  }
  // Until a painted frame leaves the page as it was: a new width class is built at the turn after its allocation.
  void settle() {
    // One round is enough when nothing is rebuilt. If the count is 7 and the frame leads to a
    // rebuild, the round ends at 8 and another starts from 8, returning only if it stays there.
    // Twenty rounds bound a page that keeps rebuilding itself.
    for (int round = 0; round < 20; ++round) {
      const std::size_t before = screen().rebuildCount();
      test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
      ASSERT_TRUE(test::waitForPaintedFrame(*window_));
      // The frame itself can queue work. Running it before the count is compared lets a rebuild
      // caused by this frame be noticed in this round.
      test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
      if (screen().rebuildCount() == before) return;
    }
    FAIL() << "the dashboard never settles";
  }
  std::string labelText(const std::string& name) {
    auto* label = findAs<Gtk::Label>(name);
    return label ? std::string(label->get_text()) : "<none>";
  }
  void removeAll(const std::string& collection) {
    std::vector<std::string> ids;
    // The selection consists of pointers to records, so the ids are copied out first and nothing
    // is removed while those pointers are still being followed.
    for (const Json* record : backend_.store().select(collection, {})) ids.push_back(record->value("id", ""));
    for (const std::string& id : ids) backend_.store().remove(collection, id);
  }
  // The cards of the page shown, by their widget names.
  int cardsShown(const std::string& prefix) {
    int count = 0;
    eachWidget(*window_, [&](Gtk::Widget& widget) {
      // The type is checked along with the name, so other widgets that share the prefix are not
      // counted. Visibility is not asked for, so cards scrolled out of view count too.
      if (std::string(widget.get_name()).starts_with(prefix) && dynamic_cast<AssessmentCard*>(&widget)) ++count;
    });
    return count;
  }
  // The order of the widths matters, since each resize starts from the one before. The width is
  // added to the file name: "dashboard_grid" at 900 is saved as dashboard_grid_900.
  void screenshotAt(const std::string& name, const std::string& mark, std::initializer_list<int> widths) {
    for (const int width : widths) {
      resize(width);
      (void)shown(mark);
      ASSERT_TRUE(test::waitForPaintedFrame(*window_)) << name << " " << width;
      EXPECT_TRUE(test::saveScreenshot(*window_, name + "_" + std::to_string(width)));
    }
  }
  // Replaces the whole text in one step, without key events or focus. It does not wait for the
  // page, so callers follow it with a wait of their own where they need the result.
  void typeSearch(const std::string& text) {
    auto* search = findAs<Gtk::Entry>("dashboard_search");
    ASSERT_NE(search, nullptr);
    search->set_text(text);
  }
  // Opens the card's menu by the pointer and clicks the item of `value` in it.
  void pick(const std::string& id, const std::string& value) {
    // Found anew each time: the page may build its cards again meanwhile.
    const auto menu = [&]() -> Gtk::Menu* {
      // Only the grid's name for a card is looked up, so this helper needs the page in grid view;
      // in the list the same record's card is named assessment_card_ and its id.
      auto* card = findAs<AssessmentCard>("assessment_grid_" + id);
      return card ? &card->menu() : nullptr;
    };
    ASSERT_TRUE(clickOnScreenUntil("assessment_menu_" + id, [&] { return menu() && menu()->get_mapped(); }));
    // The item's name carries both parts: "archive" on asm-1002 gives
    // assessment_menu_archive_asm-1002, while the button that opens the menu is
    // assessment_menu_asm-1002.
    const std::string itemName = "assessment_menu_" + value + "_" + id;
    // A GTK menu lives in a popup window of its own, so its items are reached through the card and
    // not by walking window_. The function returns a reference and cannot answer "not found",
    // hence the throw. A card that has gone counts as a closed menu.
    ASSERT_TRUE(clickOnScreenUntil(
        [&]() -> Gtk::Widget& {
          for (Gtk::Widget* item : menu()->get_children()) {
            if (item->get_name() == itemName) return *item;
          }
          throw std::runtime_error(itemName);
        },
        [&] { return !menu() || !menu()->get_mapped(); }))
        << itemName;
  }
  Gtk::Widget& newMenuItem(const std::string& name) {
    // Only direct children of the menu are searched, so an item inside a submenu would not be
    // found and would end in the throw.
    for (Gtk::Widget* item : screen().newMenu().get_children()) {
      if (item->get_name() == name) return *item;
    }
    throw std::runtime_error(name);
  }
};

TEST_F(DashboardScreenTest, TheGridAndTheListFollowTheWindowAndTheShellCarriesTheActions) {
  show(kDashboardLocation, false, 1920);
  (void)shown("assessment_grid_asm-1001");
  (void)shown("dashboard_refresh_action");
  (void)shown("dashboard_new_action");
  EXPECT_EQ(labelText("dashboard_stat_0_title"), "Assessments");
  EXPECT_EQ(labelText("dashboard_stat_3_title"), "Time Created by Tuvo");
  // The first page holds 50 of the demo's own; the rest are on page 2.
  EXPECT_EQ(cardsShown("assessment_grid_"), 50);
  (void)shown("dashboard_page_2");
  // At 1920 the sidebar takes its share first.
  const struct {
    int width;
    int columns;
  } widths[] = {{1920, 4}, {900, 2}, {600, 1}, {1280, 3}};
  // The widths fall on different sides of the limits checked below. 1920 and 1280 have the type
  // filter in the page, 900 and 600 the floating button and the filters button; 900 still has the
  // change texts, being at least 768, and 600 does not.
  for (const auto& at : widths) {
    resize(at.width);
    ASSERT_TRUE(test::runLoopUntil([&] { return screen().gridColumns() == at.columns; }, test::kBound))
        << at.width << " has " << screen().gridColumns();
    EXPECT_EQ(laidOut("dashboard_fab"), at.width < 1024) << at.width;
    EXPECT_EQ(laidOut("dashboard_type_filter"), at.width >= 1024) << at.width;
    EXPECT_EQ(laidOut("dashboard_filters_button"), at.width < 1024) << at.width;
    // The version stands in the page only while there is no sidebar to carry it.
    if (at.width >= 1400) {
      EXPECT_FALSE(laidOut("dashboard_version"));
    }
    // Without change texts on mobile.
    EXPECT_EQ(find("dashboard_stat_0_change") != nullptr, at.width >= 768) << at.width;
  }
  // Narrowed from the widest: from 1280 the shell's header, which then holds the navigation entries, keeps the
  // window from narrowing to 900 in one step.
  screenshotAt("dashboard_grid", "assessment_grid_asm-1001", {1920, 900, 600, 1280});
  resize(1920);
  settle();
  // The two views name the same record's card differently, so the arrival of assessment_card_ and
  // the absence of assessment_grid_ together show that the list has replaced the grid.
  ASSERT_TRUE(clickOnScreenUntil("dashboard_view_toggle", [&] { return find("assessment_card_asm-1001"); }));
  settle();
  EXPECT_EQ(find("assessment_grid_asm-1001"), nullptr);
  screenshotAt("dashboard_list", "assessment_card_asm-1001", {1920, 900, 600, 1280});
  // The theme switches live, the cards and the page along.
  const std::size_t before = screen().rebuildCount();
  ThemeInputs dark;
  dark.brightness = Brightness::dark;
  static_cast<void>(ThemeStyleProvider::applyToScreen(dark));
  ASSERT_TRUE(test::runLoopUntil([&] { return screen().rebuildCount() > before; }, test::kBound));
  settle();
  screenshotAt("dashboard_list_dark", "assessment_card_asm-1001", {1280});
  // A card opens its workspace.
  // A row opens its workspace by the keyboard; the pointer's tap is the shell's chat overlay test's.
  settle();
  pressByKeyboard("assessment_card_asm-1001");
  EXPECT_TRUE(test::runLoopUntil([&] { return location() == test::kWorkspace; }, test::kBound)) << location();
}

TEST_F(DashboardScreenTest, SearchTypeAndStatusNarrowTheListAndThePageFollows) {
  show(kDashboardLocation, false, 1450);
  (void)shown("assessment_grid_asm-1001");
  // The row is below the cards, out of view.
  press("dashboard_page_2");
  ASSERT_TRUE(test::runLoopUntil([&] { return !find("assessment_grid_asm-1001"); }, test::kBound));
  // The provider counts pages from 1, so the second page is 2 here and the return to the first is
  // 1 further down.
  EXPECT_EQ(container_.read(assessmentPaginationProvider), 2);
  EXPECT_GT(cardsShown("assessment_grid_"), 0);
  // Narrowing to a single page shows that page, and the provider follows after the frame.
  typeSearch("asm-1001");
  ASSERT_TRUE(test::runLoopUntil([&] { return find("assessment_grid_asm-1001") != nullptr; }, test::kBound));
  EXPECT_EQ(cardsShown("assessment_grid_"), 1);
  EXPECT_TRUE(test::runLoopUntil([&] { return container_.read(assessmentPaginationProvider) == 1; }, test::kBound));
  EXPECT_EQ(find("dashboard_page_2"), nullptr);
  typeSearch("no such assessment");
  ASSERT_TRUE(test::runLoopUntil([&] { return laidOut("dashboard_no_matches"); }, test::kBound));
  EXPECT_EQ(labelText("dashboard_no_matches"), "No assessments match the selected filters");
  // The search is emptied before the status is chosen; left in place, it would still match nothing
  // and no archived card could appear.
  typeSearch("");
  auto* status = findAs<Gtk::ComboBoxText>("dashboard_status_filter");
  ASSERT_NE(status, nullptr);
  status->set_active_text("Archived");
  // Both halves are needed: the count rules out a page that is empty for the moment, and the
  // missing asm-1001 rules out the unfiltered grid still standing.
  ASSERT_TRUE(test::runLoopUntil(
      [&] { return cardsShown("assessment_grid_") > 0 && !find("assessment_grid_asm-1001"); }, test::kBound));
  int archived = 0;
  eachWidget(*window_, [&](Gtk::Widget& widget) {
    const std::string name = widget.get_name();
    if (name.starts_with("assessment_status_pill_") && name.ends_with("_text")) {
      ++archived;
      EXPECT_EQ(std::string(dynamic_cast<Gtk::Label&>(widget).get_text()), "Archived") << name;
    }
  });
  // Without this the walk would also pass when no pill matched the names, since the comparison
  // inside it would never have run.
  EXPECT_GT(archived, 0);
  // Status goes back to all before the type is chosen, so that the type alone decides which cards
  // are left.
  status->set_active_text("All Status");
  auto* type = findAs<Gtk::ComboBoxText>("dashboard_type_filter");
  ASSERT_NE(type, nullptr);
  type->set_active_text("Tender");
  ASSERT_TRUE(test::runLoopUntil([&] { return find("assessment_grid_tender-2001") != nullptr; }, test::kBound));
  EXPECT_EQ(find("assessment_grid_asm-1001"), nullptr);
}

TEST_F(DashboardScreenTest, TheTeamTabListsTheColleaguesAssessments) {
  show(kDashboardLocation, false, 1920);
  (void)shown("assessment_grid_asm-1001");
  settle();
  ASSERT_TRUE(clickOnScreenUntil("dashboard_tab_team", [&] { return !find("assessment_grid_asm-1001"); }));
  // The click only waits for the user's own card to leave. The colleagues' cards may come later,
  // so they have a wait of their own.
  ASSERT_TRUE(test::runLoopUntil([&] { return cardsShown("assessment_grid_") > 0; }, test::kBound));
  settle();
  EXPECT_TRUE(dynamic_cast<Gtk::ToggleButton&>(shown("dashboard_tab_team")).get_active());
  std::string mark;
  eachWidget(*window_, [&](Gtk::Widget& widget) {
    // Takes the first card in tree order, so the test does not depend on a particular colleague's
    // id. The wait above makes sure there is one, as an empty mark would name no widget.
    if (mark.empty() && dynamic_cast<AssessmentCard*>(&widget)) mark = widget.get_name();
  });
  screenshotAt("dashboard_team", mark, {1920, 900, 600, 1280});
  typeSearch("no such assessment");
  ASSERT_TRUE(test::runLoopUntil([&] { return laidOut("dashboard_no_matches"); }, test::kBound));
  EXPECT_EQ(labelText("dashboard_no_matches"), "No team assessments found");
  // Emptied before the tab changes, so that a leftover search cannot keep asm-1001 away from the
  // user's own tab.
  typeSearch("");
  ASSERT_TRUE(clickOnScreenUntil("dashboard_tab_my", [&] { return find("assessment_grid_asm-1001") != nullptr; }));
}

TEST_F(DashboardScreenTest, BelowTheDesktopTheFiltersAreASheetWithACountOnTheirButton) {
  show(kDashboardLocation, false, 900);
  (void)shown("assessment_grid_asm-1001");
  EXPECT_EQ(find("dashboard_filters_badge"), nullptr);
  // Each round has to leave both filters at all. The next one takes the badge's appearance as the
  // sign that its first choice arrived, and a badge left over would satisfy that at once.
  for (const int width : {900, 600}) {
    resize(width);
    ASSERT_TRUE(clickOnScreenUntil("dashboard_filters_button", [&] { return laidOut("dashboard_filter_sheet"); }));
    EXPECT_EQ(labelText("dashboard_sheet_title"), "Filters");
    // Reset takes both choices back to all and leaves the sheet open.
    ASSERT_TRUE(clickOnScreenUntil("dashboard_sheet_type_1", [&] { return laidOut("dashboard_filters_badge"); }));
    // The badge counts the filters in use, not the matching assessments: type and status together
    // give "2", status alone gives "1" further down, and with neither the badge is gone instead of
    // showing 0.
    ASSERT_TRUE(clickOnScreenUntil("dashboard_sheet_status_5",
                                   [&] { return labelText("dashboard_filters_badge_text") == "2"; }));
    ASSERT_TRUE(clickOnScreenUntil("dashboard_sheet_reset", [&] { return !find("dashboard_filters_badge"); }));
    EXPECT_TRUE(laidOut("dashboard_filter_sheet"));
    EXPECT_TRUE(dynamic_cast<Gtk::ToggleButton&>(shown("dashboard_sheet_type_0")).get_active());
    EXPECT_TRUE(dynamic_cast<Gtk::ToggleButton&>(shown("dashboard_sheet_status_0")).get_active());
    ASSERT_TRUE(clickOnScreenUntil("dashboard_sheet_status_5", [&] { return laidOut("dashboard_filters_badge"); }));
    EXPECT_EQ(labelText("dashboard_filters_badge_text"), "1");
    EXPECT_TRUE(test::saveScreenshot(*window_, "dashboard_filter_sheet_" + std::to_string(width)));
    ASSERT_TRUE(clickOnScreenUntil("dashboard_sheet_done", [&] { return !find("dashboard_filter_sheet"); }));
    // Looked up under both the grid's and the list's name, so the check holds whichever view the
    // page is in at this width.
    EXPECT_EQ(find("assessment_grid_asm-1001"), nullptr);
    EXPECT_EQ(find("assessment_card_asm-1001"), nullptr);
    // "All Status" again.
    ASSERT_TRUE(clickOnScreenUntil("dashboard_filters_button", [&] { return laidOut("dashboard_filter_sheet"); }));
    ASSERT_TRUE(clickOnScreenUntil("dashboard_sheet_status_0", [&] { return !find("dashboard_filters_badge"); }));
    ASSERT_TRUE(clickOnScreenUntil("dashboard_sheet_done", [&] { return !find("dashboard_filter_sheet"); }));
  }
}

TEST_F(DashboardScreenTest, ACardsMenuAsksBeforeArchivingOpensBothDialogsAndDeletes) {
  show(kDashboardLocation, false, 1450);
  (void)shown("assessment_grid_asm-1002");
  settle();
  pick("asm-1002", "archive");
  (void)shown("archive_assessment_card");
  ASSERT_TRUE(clickOnScreenUntil("archive_assessment_cancel", [&] { return !find("archive_assessment_card"); }));
  // Read from the backend's record and not from the card, so it tells whether the archiving was
  // carried out and not merely what the page shows.
  EXPECT_EQ(backend_.store().find("assessments", "asm-1002")->value("status", ""), "SUCCEEDED");
  pick("asm-1002", "edit");
  ASSERT_TRUE(test::waitForPaintedFrame(shown("edit_assessment_dialog")));
  EXPECT_TRUE(test::saveScreenshot(*window_, "dashboard_edit_assessment_dialog"));
  // Each dialog has to be gone before the next pick, which clicks a card's button with the pointer
  // and needs nothing lying over it.
  ASSERT_TRUE(clickOnScreenUntil("edit_assessment_close", [&] { return !find("edit_assessment_dialog"); }));
  pick("asm-1002", "duplicate");
  ASSERT_TRUE(test::waitForPaintedFrame(shown("duplicate_assessment_dialog")));
  EXPECT_TRUE(test::saveScreenshot(*window_, "dashboard_duplicate_assessment_dialog"));
  ASSERT_TRUE(
      clickOnScreenUntil("duplicate_assessment_dialog_cancel", [&] { return !find("duplicate_assessment_dialog"); }));
  pick("asm-1003", "delete");
  // Caught as it joins the window: the click runs what the loop has pending after the release, and sanitized that
  // (the delete, its toast and the grid built anew) outlasts the toast's seconds on screen, so a look at the window
  // once the click returned comes after the toast closed.
  test::ToastWatch toasts;
  // The zero wait leaves the repeated asking to clickOnScreenUntil. The watch is created before
  // the click, so a toast that comes and goes during it is still caught.
  ASSERT_TRUE(clickOnScreenUntil("delete_assessment_confirm", [&] {
    return toasts.saw("Assessment deleted successfully", std::chrono::milliseconds(0));
  }));
  EXPECT_EQ(backend_.store().find("assessments", "asm-1003"), nullptr);
  // The record is already gone from the store at this point, but the page removes the card in its
  // own time, so the grid is waited for separately.
  ASSERT_TRUE(test::runLoopUntil([&] { return !find("assessment_grid_asm-1003"); }, test::kBound));
}

TEST_F(DashboardScreenTest, NewAssessmentIsBusyUntilTheFlowReportsAndASecondPressFindsItDisabled) {
  show(kDashboardLocation, false, 1280);
  // Taken before either attempt, so the final count covers both. With 60 records at the start, 61
  // is right; 62 would mean that the cancelled dialog had created one too.
  const std::size_t before = backend_.store().size("assessments");
  ASSERT_TRUE(clickOnScreenUntil("dashboard_new_action", [&] { return screen().newMenu().get_mapped(); }));
  ASSERT_TRUE(clickOnScreenUntil([&]() -> Gtk::Widget& { return newMenuItem("dashboard_new_assessment"); },
                                 [&] { return find("assessment_creation_dialog") != nullptr; }));
  EXPECT_TRUE(dynamic_cast<BusyButton&>(shown("dashboard_new_action")).busy());
  // The item is asked directly, with its menu closed, because the button being busy does not by
  // itself show that the item is disabled.
  EXPECT_FALSE(newMenuItem("dashboard_new_assessment").get_sensitive());
  // Cancelling is a report of the flow.
  ASSERT_TRUE(clickOnScreenUntil("assessment_creation_cancel", [&] { return !find("assessment_creation_dialog"); }));
  // The button is looked up again at each turn, since the page may have been rebuilt and a
  // reference kept from before could point to a destroyed widget.
  ASSERT_TRUE(test::runLoopUntil([&] { return !dynamic_cast<BusyButton&>(shown("dashboard_new_action")).busy(); },
                                 test::kBound));
  ASSERT_TRUE(clickOnScreenUntil("dashboard_new_action", [&] { return screen().newMenu().get_mapped(); }));
  EXPECT_TRUE(newMenuItem("dashboard_new_assessment").get_sensitive());
  ASSERT_TRUE(clickOnScreenUntil([&]() -> Gtk::Widget& { return newMenuItem("dashboard_new_assessment"); },
                                 [&] { return find("assessment_creation_dialog") != nullptr; }));
  auto* name = findAs<Gtk::Entry>("assessment_creation_name");
  ASSERT_NE(name, nullptr);
  name->set_text("Garage roof");
  EXPECT_TRUE(test::saveScreenshot(*window_, "assessment_creation_dashboard"));
  ASSERT_TRUE(clickOnScreenUntil("assessment_creation_submit", [&] { return !find("assessment_creation_dialog"); }));
  ASSERT_TRUE(test::runLoopUntil([&] { return location() != kDashboardLocation; }, test::kBound));
  EXPECT_TRUE(location().starts_with("/assessments/")) << location();
  EXPECT_EQ(backend_.store().size("assessments"), before + 1);
  // Thirty painted frames give the workspace time to draw itself before the picture is taken; the
  // location alone changes earlier than that.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "dashboard_new_assessment_workspace"));
}

TEST_F(DashboardScreenTest, TheFloatingPlusTurnsWhileItsMenuIsOpenAndVoiceRecordingOpensTheRecorder) {
  show(kDashboardLocation, false, 900);
  (void)shown("assessment_grid_asm-1001");
  // Its plus is drawn and it says what it does, at every narrow width.
  for (const int width : {900, 760, 600}) {
    resize(width);
    auto* fab = dynamic_cast<Gtk::Bin*>(&shown("dashboard_fab"));
    ASSERT_NE(fab, nullptr);
    ASSERT_NE(fab->get_child(), nullptr);
    // Mapped says more than present: a child that exists but was never shown would leave the
    // button blank.
    EXPECT_TRUE(fab->get_child()->get_mapped()) << width;
    EXPECT_EQ(std::string(fab->get_accessible()->get_name()), "New") << width;
    EXPECT_EQ(std::string(fab->get_tooltip_text()), "New") << width;
    EXPECT_TRUE(test::saveScreenshot(*window_, "dashboard_fab_" + std::to_string(width)));
  }
  resize(900);
  ASSERT_TRUE(clickOnScreenUntil("dashboard_fab", [&] { return screen().newMenu().get_mapped(); }));
  // The target is read instead of the angle drawn at this moment, so the check does not depend on
  // how far the turn has come.
  EXPECT_EQ(screen().floatingPlusTarget(), 45);
  EXPECT_TRUE(test::saveScreenshot(*window_, "dashboard_new_menu_900"));
  ASSERT_TRUE(clickOnScreenUntil([&]() -> Gtk::Widget& { return newMenuItem("dashboard_new_voice_recording"); },
                                 [&] { return location() == kVoiceRecordingLocation; }));
}

TEST_F(DashboardScreenTest, TheCalibrationCardShowsForANewPricerAndSkipHidesItForAWeek) {
  // A new pricer: no rates, rules or rate-book documents of their own.
  removeAll("userProducts");
  removeAll("memories");
  removeAll("userFiles");
  show(kDashboardLocation, false, 1450);
  (void)shown("calibration_card");
  EXPECT_EQ(labelText("calibration_card_title"), "Set up your pricing — about 30 minutes");
  EXPECT_TRUE(test::saveScreenshot(*window_, "dashboard_calibration_card"));
  ASSERT_TRUE(clickOnScreenUntil("calibration_card_skip", [&] { return !find("calibration_card"); }));
  // Hiding the card could be a matter of the screen alone; the stored key shows that the skip was
  // also written to the preferences.
  EXPECT_TRUE(storedPreference(kCalibrationSnoozeKey).has_value());
}

TEST_F(DashboardScreenTest, AUserWithoutAssessmentsIsAskedToStartTheFirst) {
  removeAll("assessments");
  show(kDashboardLocation, false, 1280);
  (void)shown("dashboard_empty_state");
  EXPECT_EQ(labelText("dashboard_empty_title"), "Start your first assessment");
  EXPECT_EQ(labelText("dashboard_empty_text"),
            "Create an assessment to begin inspecting properties, documenting damage, and generating professional "
            "reports.");
  // Only the beginning is compared, so the test does not fix the name that follows it. The message
  // prints the whole title when it fails.
  EXPECT_TRUE(labelText("dashboard_wiki_callout_title").starts_with("Visit "))
      << labelText("dashboard_wiki_callout_title");
  EXPECT_EQ(labelText("dashboard_wiki_callout_subtitle"), "Guides, tutorials, and help to get you started.");
  (void)shown("dashboard_wiki_callout");
  // Without a sidebar the version stands under it.
  EXPECT_TRUE(labelText("dashboard_version").starts_with("Version ")) << labelText("dashboard_version");
  EXPECT_TRUE(laidOut("dashboard_version"));
  // At 1280 the page is wide enough for filters of its own, so their absence comes from having no
  // assessments and not from the width.
  EXPECT_FALSE(laidOut("dashboard_filter_row"));
  EXPECT_TRUE(test::saveScreenshot(*window_, "dashboard_empty_state"));
  // Its button starts the creation.
  ASSERT_TRUE(clickOnScreenUntil("assessment_creation_button", [&] { return find("assessment_creation_dialog"); }));
  ASSERT_TRUE(clickOnScreenUntil("assessment_creation_cancel", [&] { return !find("assessment_creation_dialog"); }));
}

TEST_F(DashboardScreenTest, FiguresThatFailedSayItInPlaceOfTheirCards) {
  // Set before the page is shown, because the figures are requested as it loads. Only this route
  // fails, so the assessments below still arrive and the page stays usable.
  backend_.rest().respond("GET", "/go-api/dashboard/stats", 500, R"({"message":"down"})");
  show(kDashboardLocation, false, 1280);
  (void)shown("assessment_grid_asm-1001");
  ASSERT_TRUE(test::runLoopUntil([&] { return laidOut("dashboard_stats_error"); }, test::kBound));
  EXPECT_TRUE(labelText("dashboard_stats_error").starts_with("Error loading stats: "));
  // No figure waits beside the error.
  for (int card = 0; card < 4; ++card) EXPECT_FALSE(laidOut("dashboard_stat_" + std::to_string(card))) << card;
  EXPECT_TRUE(test::saveScreenshot(*window_, "dashboard_stats_error"));
}

// An installed version newer than the one last seen, so that the three newest of the bundle's changelog show once.
class FixedVersion : public InstalledVersionSource {
 public:
  // The future is complete from the start, so the check needs no further turn for the version. It
  // equals the newest entry of the changelog written in the test below.
  platform::Future<std::string> installedVersion() override { return platform::Future<std::string>::ready("2.1.0"); }
};

TEST_F(DashboardScreenTest, AnUpdateShowsWhatsNewOnceOverTheDashboard) {
  const std::filesystem::path assets = test::sandboxDir() / "bundle";
  std::filesystem::create_directories(assets / "assets");
  // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
  // the file before the screen can read it.
  std::ofstream(assets / "assets" / "changelog.md")
      << "## 2.1.0\n- Cards for every assessment\n\n## 2.0.0\n- A calibration guide\n\n## 1.9.0\n- Team tab\n\n"
         "## 1.8.0\n- Older\n";
  // Two waits are nested: the inner one opens the preferences, the outer one completes the write.
  // The last seen version must be stored before the screen is built.
  test::runUntilComplete(
      test::runUntilComplete(platform::Preferences::open(), test::kBound).setString(kLastSeenVersionKey, "1.8.0"),
      test::kBound);
  container_.notifier(installedVersionSourceProvider).setState(std::make_shared<FixedVersion>());
  // The page is built by hand here instead of through show(), so that it gets the test's own
  // bundle directory. Storing the window in window_ lets the fixture's lookups and screenshots
  // work on it.
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(1280, 900);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  installToastHost(*overlay);
  // The directory passed is the one that contains "assets", not "assets" itself. The screen is
  // managed, so the overlay owns it and it goes with the window.
  overlay->add(*Gtk::make_managed<DashboardScreen>(container_, assets.string()));
  window_->add(*overlay);
  window_->show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(shown("whats_new_dialog")));
  int versions = 0;
  eachWidget(*window_, [&](Gtk::Widget& widget) { versions += widget.get_name() == "whats_new_version"; });
  // Four entries were written and three are expected: 2.1.0, 2.0.0 and 1.9.0, without 1.8.0, which
  // is both the oldest and the last one seen.
  EXPECT_EQ(versions, 3);
  EXPECT_TRUE(test::saveScreenshot(*window_, "dashboard_whats_new"));
  // The dialog is still open, and the stored version has not moved to 2.1.0: showing the news
  // alone does not mark it as seen.
  EXPECT_EQ(storedPreference(kLastSeenVersionKey), "1.8.0");
}

}  // namespace
}  // namespace tessarel
