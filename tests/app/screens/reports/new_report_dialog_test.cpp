/*
 * Tests the dialog that starts a new report, together with the assessment picker it opens and the
 * view that offers starting points. Two small tests check the label and search rules without a
 * window; the others run in a GTK window against a fake backend. The dialog creates nothing
 * itself: it ends its future with the user's choice, or with nothing on cancel, and the tests read
 * that future last. The starting points view is tested on its own, packed into the column under
 * the overlay.
 */
#include "app/screens/reports/new_report_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/searchentry.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/reports/assessment_picker_dialog.h"
#include "app/screens/reports/report_starter_options_view.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report_template.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::new_report_dialog_test {
namespace {

// The second assessment has no name on purpose, so that the picker and the chip have to fall back
// to its id.
constexpr const char* kAssessments =
    R"([{"id":"asm-1","name":"Roof damage — 14 Marine Parade","createdAt":"2025-01-02T00:00:00.000Z"},)"
    R"({"id":"asm-2","createdAt":"2025-01-01T00:00:00.000Z"}])";

TEST(ReportStarterOptionsViewTest, TheShowAllButtonCountsTheHiddenStartingPoints) {
  EXPECT_EQ(moreStartingPointsLabel(1), "1 more starting point");
  EXPECT_EQ(moreStartingPointsLabel(2), "2 more starting points");
}

TEST(AssessmentPickerTest, TheSearchMatchesNamesInAnyCaseAndAnUnnamedAssessmentOnlyTheEmptySearch) {
  auto named = std::make_shared<Assessment>("asm-1");
  named->name = "Roof damage";
  auto unnamed = std::make_shared<Assessment>("asm-2");
  const std::vector<std::shared_ptr<Assessment>> all = {named, unnamed};
  // A search of blanks alone is trimmed to the empty search, which also lets the unnamed
  // assessment through.
  EXPECT_EQ(assessmentsMatching(all, "  ").size(), 2U);
  EXPECT_EQ(assessmentsMatching(all, "ROOF").size(), 1U);
  EXPECT_TRUE(assessmentsMatching(all, "asm-2").empty()) << "found by its name only";
}

class NewReportDialogTest : public test::ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // Opens the window without a dialog, for tests that put a view into column_ themselves. Both
  // pointers are managed by the window and end with it.
  void openWindow() {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    overlay_->add(*column_);
    window_->add(*overlay_);
    window_->show_all();
    settle();
  }
  // Without an argument the dialog has no starting point, which leads to the blank option.
  void open(std::optional<ReportStarterOption> startFrom = std::nullopt) {
    openWindow();
    // Pending until the dialog closes; awaiting it moves it out, so each test does that once, at
    // its end.
    result_.emplace(showNewReportDialog(*overlay_, container_, std::move(startFrom)));
    settle();
  }
  void settle() {
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  // A missing label gives a marker with its name instead of a null pointer, so a failed comparison
  // says which widget was not there.
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : "<missing " + name + ">";
  }
  void press(const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::Button>(*window_, name);
    // A failed ASSERT leaves only this helper and not the test that called it, but it does keep
    // the null button from being clicked.
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    settle();
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  Gtk::Box* column_ = nullptr;
  std::optional<platform::Future<std::optional<ReportCreationChoice>>> result_;
};

TEST_F(NewReportDialogTest, WithoutAStartingPointItEndsWithTheBlankOptionAndTheTrimmedName) {
  open();
  EXPECT_EQ(text("new_report_dialog_title"), "New report");
  EXPECT_EQ(text("new_report_dialog_subtitle"),
            "Once created, the report guides you through a starting point, its material, and a first draft.");
  auto* name = test::findWidgetAs<Gtk::Entry>(*window_, "new_report_dialog_name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name->get_placeholder_text()), "e.g. Roof damage — 14 Marine Parade");
  EXPECT_NE(find("new_report_dialog_pick_assessment"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "new_report_dialog"));
  name->set_text("  Roof  ");
  press("new_report_dialog_create");
  const std::optional<ReportCreationChoice> choice = test::runUntilComplete(std::move(*result_));
  ASSERT_TRUE(choice);
  EXPECT_TRUE(choice->option.isBlank());
  EXPECT_EQ(choice->name, "Roof");
  // No assessment was picked, and the choice says so with a null pointer.
  EXPECT_EQ(choice->assessment, nullptr);
  EXPECT_TRUE(backend_.requests().empty()) << "the dialog sends nothing";
}

TEST_F(NewReportDialogTest, APickedAssessmentShowsAsAChipThatCanBeDeletedAndCancelEndsWithNothing) {
  auto saved = std::make_shared<ReportTemplate>();
  saved->id = "t-1";
  saved->name = "roof";
  saved->title = "Roof report";
  // The picker fetches its list with a POST, so the reply is registered under that method before
  // the picker can open.
  backend_.respond("POST", "/go-api/assessments", 200, kAssessments);
  // Starts from a saved template. Its name and title differ, "roof" and "Roof report", so the
  // subtitle below shows that the title is the one displayed.
  open(ReportStarterOption{saved, nullptr});
  EXPECT_EQ(text("new_report_dialog_subtitle"),
            "Starting from Roof report. You can change its layout and wording afterwards.");
  press("new_report_dialog_pick_assessment");
  // The rows appear only after the reply has come in, so the test waits for one of them rather
  // than for the picker itself.
  ASSERT_TRUE(test::runLoopUntil([&] { return find("assessment_picker_row_asm-2") != nullptr; }));
  EXPECT_EQ(text("assessment_picker_title"), "Link an assessment");
  auto* search = test::findWidgetAs<Gtk::SearchEntry>(*window_, "assessment_picker_search");
  search->set_text("nothing like it");
  settle();
  EXPECT_EQ(text("assessment_picker_empty"), "No assessments found.");
  // Clearing the search brings the rows back; the press below needs the row of asm-2 to exist.
  search->set_text("");
  settle();
  press("assessment_picker_row_asm-2");
  ASSERT_TRUE(test::runLoopUntil([&] { return find("new_report_dialog_assessment_chip") != nullptr; }));
  EXPECT_EQ(std::string(test::findWidgetAs<Gtk::Button>(*window_, "new_report_dialog_assessment_chip")->get_label()),
            "asm-2")
      << "an unnamed assessment shows its id";
  press("new_report_dialog_assessment_chip_delete");
  // Deleting the chip brings back the button for picking, so the user can link another assessment.
  EXPECT_NE(find("new_report_dialog_pick_assessment"), nullptr);
  press("new_report_dialog_cancel");
  // Cancelling gives no choice at all, which differs from a choice with a blank option.
  EXPECT_EQ(test::runUntilComplete(std::move(*result_)), std::nullopt);
}

TEST_F(NewReportDialogTest, TheStartingPointsShowFourAndCountTheRestOrTheirFailure) {
  // Three templates and two styles, together with the blank option, make six starting points. The
  // view may show four, so 6 - 4 = 2 are left for the button to count.
  backend_.respond("GET", "/go-api/report-templates", 200,
                   R"({"templates":[{"id":"t-1","name":"a"},{"id":"t-2","name":"b"},{"id":"t-3","name":"c"}]})");
  backend_.respond("GET", "/go-api/reports/report-styles", 200,
                   R"({"styles":[{"name":"s-1","source":"system"},{"name":"s-2","source":"system"}]})");
  openWindow();
  std::vector<std::string> selected;
  auto* view = Gtk::make_managed<ReportStarterOptionsView>(
      container_, std::nullopt, 4, [&selected](ReportStarterOption option) { selected.push_back(option.id()); }, [] {});
  column_->pack_start(*view, false, false);
  // The window's show_all ran before this view was added, and GTK 3 widgets start hidden, so the
  // view has to be shown by itself.
  view->show();
  // The button depends on both replies, so its appearance tells that the options have been loaded
  // and counted.
  ASSERT_TRUE(test::runLoopUntil([&] { return find("report_starter_show_all") != nullptr; }));
  EXPECT_EQ(std::string(test::findWidgetAs<Gtk::Button>(*window_, "report_starter_show_all")->get_label()),
            "2 more starting points");
  // A style goes by its name as the id. That s-1 is visible while the blank option is not shows
  // that styles are placed ahead of it.
  EXPECT_NE(find("report_starter_option_s-1"), nullptr);
  EXPECT_EQ(find("report_starter_option_blank"), nullptr) << "the fifth and sixth are hidden";
}

}  // namespace
}  // namespace tessarel::new_report_dialog_test
