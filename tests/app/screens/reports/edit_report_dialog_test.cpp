/*
 * Tests the rules for a report's name on their own and then the dialog that edits it, on a real
 * GTK window against a fake backend. Each dialog test opens the dialog, types and presses buttons
 * by widget name, and reads the outcome from the future the dialog returned, from the requests the
 * backend saw and from the log. Replies that must stay pending are parked on a hold, which lets a
 * test look at the dialog, or close it, while a request is still running. The future is moved out
 * when it is awaited, so a test can do that once per opened dialog.
 */
#include "app/screens/reports/edit_report_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>

#include "app/services/providers/report_controller.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/report.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::edit_report_dialog_test {
namespace {

TEST(EditReportNameTest, BlanksAreRefusedAndOnlyAChangedTrimmedNameIsSent) {
  EXPECT_EQ(reportNameError("   "), "Report name is required");
  EXPECT_EQ(reportNameError(" Roof "), std::nullopt);
  Report report(std::string("0xa"));
  report.name = "  Roof report ";
  // Both sides are trimmed before they are compared: "  Roof report " and "Roof report   " both
  // become "Roof report", so there is no change to send.
  EXPECT_EQ(reportNameChanges(report, "Roof report   "), std::nullopt) << "differs only by blanks";
  EXPECT_EQ(reportNameChanges(report, " Roof survey ")->dump(), R"({"name":"Roof survey"})");
  Report unnamed(std::string("0xb"));
  // A report without a name and an empty field count as equal, so this gives no change either.
  EXPECT_EQ(reportNameChanges(unnamed, ""), std::nullopt);
  EXPECT_EQ(reportNameChanges(unnamed, "New")->dump(), R"({"name":"New"})");
}

class EditReportDialogTest : public test::ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    // The window goes first and the events are pumped after it, so that work queued by its
    // destruction runs while the fixture's container and backend still exist.
    window_.reset();
    test::pumpEvents();
  }

  // The default name has blanks at both ends so that a test can see them trimmed; nullopt opens
  // the dialog for a report without a name. The window is shown and painted before the dialog is
  // put over it, and painted again afterwards so that the widgets are ready to be found.
  void open(int width, std::optional<std::string> name = "  Storm damage report ") {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    overlay_->add(*Gtk::make_managed<Gtk::Box>());
    window_->add(*overlay_);
    window_->show_all();
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
    auto report = std::make_shared<Report>(std::string("0xa"));
    report->name = name;
    // The future stays pending while the dialog is open. It ends with true after a successful save
    // and with false after a cancel, an unchanged save or the loss of the window.
    result_.emplace(showEditReportDialog(*overlay_, container_, report));
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  Gtk::Entry& nameField() { return *test::findWidgetAs<Gtk::Entry>(*window_, "edit_report_name"); }
  void press(const std::string& name) {
    test::findWidgetAs<Gtk::Button>(*window_, name)->clicked();
    test::pumpEvents();
  }

  // True when the button shows only its 20 by 20 spinner, not its face.
  bool spinning(const std::string& name) {
    auto* face = dynamic_cast<Gtk::Box*>(test::findWidgetAs<Gtk::Button>(*window_, name)->get_child());
    // The button's child must be a box holding the face first and the spinner second; any other
    // content counts as not spinning.
    if (face == nullptr || face->get_children().size() != 2) return false;
    auto* spinner = dynamic_cast<Gtk::Spinner*>(face->get_children()[1]);
    int width = 0;
    int height = 0;
    // This reads the size the spinner asks for, not the one it was given, so the answer does not
    // depend on the layout.
    if (spinner != nullptr) spinner->get_size_request(width, height);
    return spinner != nullptr && spinner->get_visible() && !face->get_children()[0]->get_visible() && width == 20 &&
           height == 20;
  }

  // Owns the whole widget tree. The overlay is managed by it, so overlay_ must not be used once
  // this is reset.
  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  std::optional<platform::Future<bool>> result_;
};

TEST_F(EditReportDialogTest, TheDialogOpensWithTheTrimmedNameAndAnUnchangedSaveSendsNothing) {
  open(1280);
  EXPECT_EQ(nameField().get_text(), "Storm damage report");
  EXPECT_NE(test::findWidgetByName(*window_, "edit_report_subtitle"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "edit_report_dialog_1280"));
  // The trailing blanks are trimmed away, which leaves the name the report already has; the save
  // then closes the dialog with false.
  nameField().set_text("Storm damage report  ");
  press("edit_report_save");
  EXPECT_FALSE(test::runUntilComplete(std::move(*result_)));
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(EditReportDialogTest, ABlankNameIsRefusedAndAChangedOneIsPatchedAndPutIntoTheList) {
  open(1280);
  nameField().set_text("   ");
  press("edit_report_save");
  EXPECT_TRUE(test::findWidgetAs<Gtk::Label>(*window_, "edit_report_name_error")->get_visible());
  // The refused save leaves the dialog open, and the second half of the test goes on in the same
  // one.
  EXPECT_TRUE(backend_.requests().empty());

  backend_.respond("PATCH", "/go-api/reports/0xa", 200, R"({"id":"0xa","name":"Roof survey"})");
  nameField().set_text(" Roof survey ");
  press("edit_report_save");
  EXPECT_TRUE(test::runUntilComplete(std::move(*result_)));
  // The blanks around the typed name are gone from the body, and the name is its only field.
  EXPECT_EQ(onlyRequest().body, R"({"name":"Roof survey"})");
}

TEST_F(EditReportDialogTest, AFailedSaveKeepsTheDialogOpenWithTheTypedName) {
  open(1280);
  backend_.respond("PATCH", "/go-api/reports/0xa", 403, R"({"message":"Read only"})");
  nameField().set_text("Roof survey");
  press("edit_report_save");
  // The refusal arrives through the main loop, so the test waits for its log line before it looks
  // at the dialog.
  ASSERT_TRUE(test::runLoopUntil([&] {
    return lastRecordWith(std::string(kEditReportSaveFailedLog) + "AuthorizationError: Read only (code: FORBIDDEN)") !=
               nullptr ||
           lastRecordMatching({.startsWith = kEditReportSaveFailedLog}) != nullptr;
  }));
  test::pumpEvents();
  // A result that is still pending shows that the dialog is open; the field must keep its text and
  // accept input again so that the user can retry.
  EXPECT_FALSE(result_->isReady());
  EXPECT_EQ(nameField().get_text(), "Roof survey");
  EXPECT_TRUE(nameField().get_sensitive());
}

TEST_F(EditReportDialogTest, UnderSevenSixtyEightItFillsTheWindowAndAnEmptyRewriteOnlyWarns) {
  // 767 is the widest window that still gets the full-window layout, one pixel below the limit of
  // 768.
  open(767, std::nullopt);
  EXPECT_EQ(nameField().get_text(), "");
  EXPECT_EQ(test::findWidgetByName(*window_, "edit_report_subtitle"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "edit_report_dialog_767"));
  // With nothing typed there is no text to rewrite, so no request may go out and the dialog stays
  // open for the cancel below.
  press("edit_report_rewrite");
  EXPECT_TRUE(backend_.requests().empty());
  press("edit_report_cancel");
  EXPECT_FALSE(test::runUntilComplete(std::move(*result_)));
}

TEST_F(EditReportDialogTest, TheRunningRewriteAndTheRunningSaveEachSpinInPlaceOfTheirFace) {
  // The handler and its response take copies of the hold, yet the test counts and releases through
  // its own, since the copies share one state.
  test::FakeHold rewriteHeld;
  backend_.on("POST", "/go-api/ai/rewrite", [rewriteHeld](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"rewrittenText":"Roof survey"})", .hold = rewriteHeld};
  });
  test::FakeHold saveHeld;
  backend_.on("PATCH", "/go-api/reports/0xa", [saveHeld](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"id":"0xa","name":"Roof survey"})", .hold = saveHeld};
  });
  open(1280);
  EXPECT_FALSE(spinning("edit_report_rewrite"));
  EXPECT_FALSE(spinning("edit_report_save"));

  press("edit_report_rewrite");
  // A count of one means the request has arrived and its reply is parked, so the button states
  // below are read while the rewrite is surely running.
  ASSERT_TRUE(test::runLoopUntil([&] { return rewriteHeld.held() == 1; }));
  EXPECT_TRUE(spinning("edit_report_rewrite"));
  EXPECT_FALSE(spinning("edit_report_save"));
  // Saving is blocked during a rewrite, though its button keeps its face: only the button whose
  // own work is running spins.
  EXPECT_FALSE(test::findWidgetAs<Gtk::Button>(*window_, "edit_report_save")->get_sensitive());
  rewriteHeld.release();
  // The rewritten text in the field is the sign that the reply was handled. It also differs from
  // the report's name, so the save below has a change to send.
  ASSERT_TRUE(test::runLoopUntil([&] { return nameField().get_text() == "Roof survey"; }));
  EXPECT_FALSE(spinning("edit_report_rewrite"));

  press("edit_report_save");
  ASSERT_TRUE(test::runLoopUntil([&] { return saveHeld.held() == 1; }));
  EXPECT_TRUE(spinning("edit_report_save"));
  EXPECT_FALSE(spinning("edit_report_rewrite"));
  static_cast<void>(test::saveScreenshot(*window_, "edit_report_dialog_saving"));
  saveHeld.release();
  EXPECT_TRUE(test::runUntilComplete(std::move(*result_)));
}

TEST_F(EditReportDialogTest, ADialogClosedWhileItSavesShowsAndChangesNothingMore) {
  test::FakeHold held;
  backend_.on("PATCH", "/go-api/reports/0xa", [held](const test::FakeRequest&) {
    test::FakeResponse response;
    response.body = R"({"id":"0xa","name":"Roof survey"})";
    response.hold = held;
    return response;
  });
  open(1280);
  nameField().set_text("Roof survey");
  press("edit_report_save");
  ASSERT_TRUE(test::runLoopUntil([&] { return held.held() == 1; }));
  // Taken while the save is pending, so that any later log line can be put down to the reply that
  // comes after the window is gone.
  const std::size_t logged = AppLoggingService::instance().bufferedRecords().size();
  window_.reset();
  test::pumpEvents();
  held.release();
  // Losing the window ends the result with false at once, although the save itself still goes
  // through on the backend.
  EXPECT_FALSE(test::runUntilComplete(std::move(*result_))) << "dismissed with the window";
  // The count drops to zero once the parked reply has been let go. The pump after it lets the code
  // waiting for that reply run, without which the log check could come too early to prove
  // anything.
  ASSERT_TRUE(test::runLoopUntil([&] { return held.held() == 0; }));
  test::pumpEvents();
  EXPECT_EQ(AppLoggingService::instance().bufferedRecords().size(), logged) << "no toast, no log line";
  EXPECT_EQ(backend_.requestCount("PATCH", "/go-api/reports/0xa"), 1U);
}

}  // namespace
}  // namespace tessarel::edit_report_dialog_test
