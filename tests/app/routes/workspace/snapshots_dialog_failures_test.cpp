// The snapshots dialog of both workspaces against the development backend: a row's menu opens on a click and leaves
// the dialog where it is, and the snapshot a row opens offers no upload and no location edit; when the backend
// refuses, the rename and delete failures are told and logged and change no row, a page that cannot be read keeps the
// rows shown; and the tender workspace opens the same dialog, whose row opens the tender's snapshot.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>

#include <functional>
#include <string>
#include <vector>

#include "app/screens/assessments/assessment_detail_screen.h"
#include "app/screens/assessments/widgets/snapshots/snapshots_dialog.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "shared/src/models/assessment.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/app/screens/assessments/snapshot_actions_menu.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/rebuild_during_write.h"
#include "tests/support/screen_pointer.h"

namespace tessarel::snapshots_dialog_failures_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Opens a workspace's snapshots dialog and reads it by widget name. The lookups start afresh on
// each call, so they can be polled while the dialog is built, reloaded or closed.
class SnapshotsDialogFailuresTest : public test::SignedInWindowTest {
 protected:
  void SetUp() override {
    test::SignedInWindowTest::SetUp();
    test::useTelemetryInThisTest();
  }

  // The workspace at `location`, under the chat panel as the application mounts it, once `loaded` holds, with its
  // snapshots dialog open on its first page, which lists `count`; null when it does not open so.
  SnapshotsDialog* openDialog(const std::string& location, const std::function<bool()>& loaded,
                              const std::string& count) {
    show(location, true, 1280);
    // The header is built again as the assessment comes in, and its button does nothing before.
    if (!runLoopUntil(loaded, kBound)) return nullptr;
    // Lets the events still queued by the load run out, so the header is not replaced between
    // finding its button and clicking it.
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
    // Failures are returned as null because a fatal assertion cannot be used in a function that
    // returns a value. Callers therefore assert on the result before they use it.
    if (!clickOnScreenUntil("assessment_header_snapshots", [&] { return dialog() != nullptr; })) return nullptr;
    // The dialog is looked up anew on each turn. Both conditions are needed: the load must have
    // ended, and the label must show the expected count.
    const bool listed = runLoopUntil(
        [&] { return dialog() && !dialog()->isLoading() && label("snapshots_dialog_count") == count; }, kBound);
    EXPECT_TRUE(listed) << label("snapshots_dialog_count");
    return listed ? dialog() : nullptr;
  }
  // Relies on the store holding exactly three snapshots of asm-1001, so a test that changes them
  // must do so after this call.
  SnapshotsDialog* openWorkspaceDialog() {
    return openDialog(
        test::kWorkspace,
        [&] { return container_.read(assessmentDetailControllerProvider("asm-1001")).assessment != nullptr; },
        "3 snapshots");
  }
  // Null while no dialog is open, which the tests also use to see that it has closed.
  SnapshotsDialog* dialog() { return findAs<SnapshotsDialog>("snapshots_dialog"); }
  // A missing label reads as "", so a wait can poll for a text before the label exists. It also
  // means that "" does not tell an empty label from a missing one.
  std::string label(const std::string& name) {
    auto* found = findAs<Gtk::Label>(name);
    return found ? std::string(found->get_text()) : std::string();
  }
  // Chooses the entry `action` of row `row`'s actions menu once the row is no longer busy.
  void choose(int row, const std::string& action) {
    // Rows count from 0: row 2 has its menu button at "snapshots_dialog_row_2_actions". A failed
    // assertion here leaves only this helper, and the calling test goes on.
    const std::string name = "snapshots_dialog_row_" + std::to_string(row) + "_actions";
    ASSERT_TRUE(runLoopUntil([&] { return find(name) != nullptr; }, kBound)) << name;
    test::chooseSnapshotAction(*window_, row, action);
  }
  // Compares only how a message begins, so callers need not know the error text that follows. Any
  // message in the buffer counts, not just the latest.
  bool logged(const std::string& opening) {
    for (const std::string& message : test::bufferedLogMessages()) {
      if (message.starts_with(opening)) return true;
    }
    return false;
  }
};

TEST_F(SnapshotsDialogFailuresTest, ARowsMenuOpensOnAClickAndRenamesAndTheOpenedSnapshotOffersNoUpload) {
  ASSERT_NE(openWorkspaceDialog(), nullptr);
  // The entry is looked up through its button's popup, since a GTK menu lives in a toplevel of its
  // own and a search from the window would not reach it.
  const auto entry = [&](const std::string& action) -> Gtk::Widget* {
    auto* actions = findAs<Gtk::MenuButton>("snapshots_dialog_row_0_actions");
    if (actions == nullptr || actions->get_popup() == nullptr) return nullptr;
    return test::findWidgetByName(*actions->get_popup(), "snapshots_dialog_row_0_" + action);
  };
  // An entry can exist in the menu before the menu is on screen. The wait lasts until it is mapped
  // and has a real height, because the next step clicks it at its place on the screen.
  ASSERT_TRUE(clickOnScreenUntil("snapshots_dialog_row_0_actions", [&] {
    Gtk::Widget* rename = entry("rename");
    return rename != nullptr && rename->get_mapped() && rename->get_allocated_height() > 1;
  }));
  // The click that opened the menu opened nothing behind it.
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  // The events are drained first, so a click that had also reached the row behind the button would
  // by now have closed the dialog or changed the location.
  EXPECT_NE(dialog(), nullptr);
  EXPECT_EQ(location(), test::kWorkspace);
  ASSERT_TRUE(test::clickOnScreen(*entry("rename")));
  ASSERT_TRUE(runLoopUntil([&] { return find("rename_snapshot_field") != nullptr; }, kBound));
  auto* field = findAs<Gtk::Entry>("rename_snapshot_field");
  field->set_text("Roof repriced twice");
  // Activating the entry does what pressing Enter in it would, so the dialog's own confirm button
  // is not needed.
  field->activate();
  ASSERT_TRUE(runLoopUntil([&] { return toasted("Snapshot renamed"); }, kBound));
  // The toast alone would not show that the list took the new name, so the row is awaited
  // separately.
  ASSERT_TRUE(runLoopUntil([&] { return label("snapshots_dialog_row_0_name") == "Roof repriced twice"; }, kBound));

  ASSERT_TRUE(
      clickOnScreenUntil("snapshots_dialog_row_0", [&] { return find("assessment_snapshot_text") != nullptr; }));
  // The workspace the snapshot was opened from stays below it.
  Gtk::Widget* snapshot = find("assessment_snapshot_text");
  // Climbs from the read-only strip to the detail screen around it. The searches below start from
  // that screen, as the workspace underneath has upload and edit controls of its own that a search
  // of the window could find. Without such a parent the loop ends at null, which the assertion
  // catches.
  while (snapshot != nullptr && dynamic_cast<AssessmentDetailScreen*>(snapshot) == nullptr) {
    snapshot = snapshot->get_parent();
  }
  ASSERT_NE(snapshot, nullptr);
  // The photos must be there before the controls are looked for: on a page not yet built, every
  // absence check would pass without proving anything.
  ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*snapshot, "image_group_name") != nullptr; }, kBound))
      << "the snapshot's photos";
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  for (const char* withheld :
       {"grouped_image_panel_upload", "image_group_add", "image_group_edit", "image_group_menu"}) {
    EXPECT_EQ(test::findWidgetByName(*snapshot, withheld), nullptr) << withheld;
  }
  // Its files are there to read only.
  auto* files = dynamic_cast<Gtk::Button*>(test::findWidgetByName(*snapshot, "assessment_header_tab_files"));
  ASSERT_NE(files, nullptr);
  files->clicked();
  // The same holds for the files tab: a tile must be shown before the missing buttons mean
  // anything.
  ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*snapshot, "image_tile") != nullptr; }, kBound));
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  for (const char* withheld : {"files_upload_button", "files_add_button", "files_source_0"}) {
    EXPECT_EQ(test::findWidgetByName(*snapshot, withheld), nullptr) << withheld;
  }
}

TEST_F(SnapshotsDialogFailuresTest, ARefusedRenameAndARefusedDeleteAreToldAndLoggedAndChangeNoRow) {
  SnapshotsDialog* opening = openWorkspaceDialog();
  ASSERT_NE(opening, nullptr);
  SnapshotsDialog& opened = *opening;
  // Taken before either refusal, as the texts the rows must still show at the end.
  const std::vector<std::string> names = {label("snapshots_dialog_row_0_name"), label("snapshots_dialog_row_1_name"),
                                          label("snapshots_dialog_row_2_name")};
  // Positions in snapshots() match the row numbers: entry 0 is the row renamed below and entry 2
  // the row deleted. The ids are copied now because the log messages are checked against them
  // later.
  const std::string renamed = opened.snapshots()[0]->id.value_or("");
  const std::string deleted = opened.snapshots()[2]->id.value_or("");
  // Gone on the server behind the dialog's back: the backend refuses both with "not found".
  ASSERT_TRUE(backend_.store().remove("assessments", renamed));
  ASSERT_TRUE(backend_.store().remove("assessments", deleted));

  choose(0, "rename");
  ASSERT_TRUE(runLoopUntil([&] { return find("rename_snapshot_field") != nullptr; }, kBound));
  auto* field = findAs<Gtk::Entry>("rename_snapshot_field");
  field->set_text("A name the server never takes");
  field->activate();
  // The text stops after the colon because the reason for the refusal follows it.
  ASSERT_TRUE(runLoopUntil([&] { return toasted("Failed to rename snapshot: "); }, kBound));
  EXPECT_TRUE(logged("Failed to rename snapshot " + renamed + ": "));
  ASSERT_TRUE(runLoopUntil([&] { return find("snapshots_dialog_row_0_actions") != nullptr; }, kBound))
      << "the row is no longer busy";

  // Row 2 is still the third row here, as the refused rename has neither removed nor moved a row.
  choose(2, "delete");
  ASSERT_TRUE(runLoopUntil([&] { return find("snapshots_dialog_delete_question_confirm") != nullptr; }, kBound));
  press("snapshots_dialog_delete_question_confirm");
  ASSERT_TRUE(runLoopUntil([&] { return toasted("Failed to delete snapshot: "); }, kBound));
  EXPECT_TRUE(logged("Failed to delete snapshot " + deleted + ": "));
  ASSERT_TRUE(runLoopUntil([&] { return find("snapshots_dialog_row_2_actions") != nullptr; }, kBound));

  // The count is what shows that no reload took place: with two of the three snapshots gone from
  // the store, a fresh page would list only one.
  EXPECT_EQ(label("snapshots_dialog_count"), "3 snapshots") << "a failure reloads nothing";
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(label("snapshots_dialog_row_" + std::to_string(row) + "_name"), names[static_cast<std::size_t>(row)])
        << row;
  }
  // Neither write may be reported as done as well as failed.
  EXPECT_FALSE(toasted("Snapshot renamed"));
  EXPECT_FALSE(toasted("Snapshot deleted"));
}

TEST_F(SnapshotsDialogFailuresTest, APageTheBackendAnswersUnreadablyKeepsTheRowsShownAndSaysNothing) {
  SnapshotsDialog* opening = openWorkspaceDialog();
  ASSERT_NE(opening, nullptr);
  SnapshotsDialog& opened = *opening;
  // Only the number of toasts is kept, so a new one is noticed whatever it says.
  const std::size_t toasts = test::toastTexts(*window_).size();
  // A record whose name is no text makes the whole page unreadable to the client.
  (void)backend_.store().create("assessments", Json{{"id", "snap-unreadable"},
                                                    {"name", Json{{"not", "text"}}},
                                                    {"createdAt", "2030-01-01T00:00:00.000Z"},
                                                    {"snapshotOf", {{"id", "asm-1001"}}}});
  // The store now holds a fourth snapshot of asm-1001, so the count of three checked below comes
  // from the page loaded before and not from this one.
  opened.loadPage(0);
  ASSERT_TRUE(runLoopUntil([&] { return !opened.isLoading(); }, kBound));
  // A toast raised by the failed load could still be queued when loading ends, so the events run
  // out before the toasts are counted.
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(label("snapshots_dialog_count"), "3 snapshots");
  ASSERT_EQ(opened.snapshots().size(), 3u);
  EXPECT_EQ(label("snapshots_dialog_row_0_name"), "Before roof reprice");
  EXPECT_EQ(test::toastTexts(*window_).size(), toasts) << "a failed page is silent";

  // Readable again, the next load shows the server's page.
  ASSERT_TRUE(backend_.store().remove("assessments", "snap-unreadable"));
  opened.loadPage(0);
  EXPECT_TRUE(
      runLoopUntil([&] { return !opened.isLoading() && label("snapshots_dialog_count") == "3 snapshots"; }, kBound));
}

TEST_F(SnapshotsDialogFailuresTest, AnAssessmentMadeWhileTheBackendRunsTakesASnapshotAndListsIt) {
  // Made after the backend laid its routes, as the create dialog makes one.
  Json made = *backend_.store().find("assessments", "asm-1001");
  // The record is a copy of asm-1001 under another id. Snapshots point to their assessment by
  // "snapshotOf", so the three of asm-1001 do not follow the copy and its dialog opens on "0
  // snapshots".
  made["id"] = "asm-made-later";
  made["name"] = "Made later";
  (void)backend_.store().create("assessments", std::move(made));
  SnapshotsDialog* opening = openDialog(
      "/assessments/asm-made-later",
      [&] { return container_.read(assessmentDetailControllerProvider("asm-made-later")).assessment != nullptr; },
      "0 snapshots");
  ASSERT_NE(opening, nullptr);
  press("snapshots_dialog_create");
  ASSERT_TRUE(runLoopUntil([&] { return toasted("Snapshot created"); }, kBound));
  // The toast reports the write, while the count shows that the list was loaded again: "0
  // snapshots" has to become "1 snapshot", in the singular.
  EXPECT_TRUE(runLoopUntil([&] { return label("snapshots_dialog_count") == "1 snapshot"; }, kBound))
      << label("snapshots_dialog_count");
  EXPECT_FALSE(toasted("Failed to create snapshot"));
}

TEST_F(SnapshotsDialogFailuresTest, TheTenderWorkspaceOpensTheDialogWhoseNewRowOpensTheTendersSnapshot) {
  // The tender opens under the same kind of path as an assessment, but its data comes from the
  // tender's controller, so that is the one to wait for.
  SnapshotsDialog* opening = openDialog(
      "/assessments/tender-2001",
      [&] { return container_.read(tenderAssessmentControllerProvider("tender-2001")).assessment != nullptr; },
      "0 snapshots");
  ASSERT_NE(opening, nullptr);
  SnapshotsDialog& opened = *opening;
  EXPECT_EQ(label("snapshots_dialog_empty_title"), "No snapshots yet");
  press("snapshots_dialog_create");
  // snapshots() is read only after the count shows the new row, since before the reload the list
  // is still empty.
  ASSERT_TRUE(runLoopUntil([&] { return label("snapshots_dialog_count") == "1 snapshot"; }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return toasted("Snapshot created"); }, kBound));
  ASSERT_EQ(opened.snapshots().size(), 1u);
  // Copied out while the dialog is open: the click below closes it, and `opened` must not be used
  // after that.
  const std::string created = opened.snapshots()[0]->id.value_or("");
  ASSERT_FALSE(created.empty());
  // The id of the new row must end up in the location: a snapshot "abc" opens
  // "/assessments/tender/abc", whereas the tender itself is at "/assessments/tender-2001".
  ASSERT_TRUE(clickOnScreenUntil("snapshots_dialog_row_0", [&] {
    return location() == "/assessments/tender/" + created;
  })) << location();
  EXPECT_EQ(find("snapshots_dialog"), nullptr);
  auto* strip = dynamic_cast<Gtk::Label*>(&shown("assessment_snapshot_text"));
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->get_text(), "Snapshot - Read Only");
}

// A first window is opened only to learn the ids, because the paths in the table below must name
// the very rows the cases press. It is closed again and left to settle before recording starts,
// which keeps its own requests out of the record.
TEST_F(SnapshotsDialogFailuresTest, EachWriteOfTheDialogIsSentOnceAndShownOnceByTheDialogOpenedAgainMeanwhile) {
  // The rows' ids as the backend made them.
  SnapshotsDialog* first = openWorkspaceDialog();
  ASSERT_NE(first, nullptr);
  const std::string deleted = first->snapshots()[2]->id.value_or("");
  const std::string restored = first->snapshots()[1]->id.value_or("");
  window_.reset();
  test::runUntilIdle();
  backend_.rest().setRecording(true);

  // The dialog closed and opened again is the view made anew; a row's entry taken only where the row offers it.
  const auto reopen = [this] {
    // The old dialog must be seen to go before the button is clicked: otherwise the wait for a
    // dialog would be met at once by the one being closed.
    press("snapshots_dialog_footer_close");
    ASSERT_TRUE(runLoopUntil([&] { return dialog() == nullptr; }, kBound));
    ASSERT_TRUE(clickOnScreenUntil("assessment_header_snapshots", [&] { return dialog() != nullptr; }));
  };
  // False while the row has no menu button, as when it is busy, and also when the entry is missing
  // or insensitive.
  const auto offered = [this](int row, const std::string& action) {
    const std::string name = "snapshots_dialog_row_" + std::to_string(row);
    auto* actions = findAs<Gtk::MenuButton>(name + "_actions");
    if (actions == nullptr || actions->get_popup() == nullptr) return false;
    auto* entry = dynamic_cast<Gtk::MenuItem*>(test::findWidgetByName(*actions->get_popup(), name + "_" + action));
    return entry != nullptr && entry->get_sensitive();
  };
  // Does nothing when the entry is not offered, so a press on a dialog that still shows the write
  // as running is no failure. After choosing, it confirms only if the question appears within the
  // bound.
  const auto answered = [this, offered](int row, const std::string& action, const std::string& question) {
    if (!offered(row, action)) return;
    choose(row, action);
    if (runLoopUntil([&] { return find(question + "_confirm") != nullptr; }, kBound)) press(question + "_confirm");
  };
  // Counts the toasts instead of asking whether there is one, so an outcome told twice gives 2 and
  // not the same answer as once.
  const auto toasts = [this](const std::string& text) {
    int count = 0;
    for (const std::string& toast : test::toastTexts(*window_)) count += toast.starts_with(text) ? 1 : 0;
    return count;
  };
  // Each case opens the workspace through openWorkspaceDialog(), which insists on "3 snapshots",
  // so the writes of earlier cases must leave the stored snapshots as they were. The replies are
  // fixed texts given with each case.
  const std::vector<test::RebuildDuringWriteCase> writes = {
      {.name = "creating a snapshot, the dialog opened again",
       .method = "POST",
       .path = "/go-api/assessments/asm-1001/snapshot",
       .reply = {.status = 200, .body = R"({"data":{"snapshotUID":"snap-new"}})"},
       .open = [this] { ASSERT_NE(openWorkspaceDialog(), nullptr); },
       .press =
           [this] {
             // Pressed only while the button takes clicks. is_sensitive() also counts a disabled
             // parent, where get_sensitive() would report the button's own flag alone.
             auto* create = findAs<Gtk::Button>("snapshots_dialog_create");
             if (create != nullptr && create->is_sensitive()) create->clicked();
           },
       .rebuild = reopen,
       .outcomesShown = [toasts] { return toasts("Snapshot created"); }},
      {.name = "deleting a snapshot, the dialog opened again",
       .method = "DELETE",
       .path = "/go-api/assessments/asm-1001/snapshots/" + deleted,
       .reply = {.status = 200, .body = "{}"},
       .open = [this] { ASSERT_NE(openWorkspaceDialog(), nullptr); },
       .press = [answered] { answered(2, "delete", "snapshots_dialog_delete_question"); },
       .rebuild = reopen,
       .outcomesShown = [toasts] { return toasts("Snapshot deleted"); }},
      {.name = "restoring from a snapshot, the dialog opened again",
       .method = "POST",
       .path = "/go-api/assessments/asm-1001/restore/" + restored,
       .reply = {.status = 200, .body = R"({"data":{"backupSnapshotUID":"snap-backup"}})"},
       .open = [this] { ASSERT_NE(openWorkspaceDialog(), nullptr); },
       .press = [answered] { answered(1, "restore", "snapshots_dialog_restore_question"); },
       .rebuild = reopen,
       // A restore closes the dialog (its toast goes with it in this window, which has no toast host).
       .outcomesShown = [this] { return dialog() == nullptr ? 1 : 0; }},
  };
  // Each case starts without a window: the last one is destroyed and its pending work run out, so
  // neither an open dialog nor an old toast is counted in the next.
  for (const test::RebuildDuringWriteCase& write : writes) {
    test::runRebuildDuringWrite(backend_.rest(), write);
    window_.reset();
    test::runUntilIdle();
  }
}

}  // namespace
}  // namespace tessarel::snapshots_dialog_failures_test
