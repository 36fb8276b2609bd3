/*
 * Walks the file picker dialog through a fixed library that is written straight into a provider
 * container. The fixture seeds the container, open shows the dialog over an empty box and keeps
 * the future it returns, and result runs the main loop until that future completes. Closing,
 * cancelling or losing the window completes it without a value, while confirming gives a list,
 * which may be empty. Several tests change the container while the dialog is open, to check that
 * it follows the library.
 */
#include "app/screens/assessments/tender/widgets/documents/file_picker_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/files_folder_providers.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/user_files_notifier.h"
#include "tests/app/screens/assessments/tender/widgets/documents/document_window_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// A size of 0 leaves the file without a stored object, and so without a size or content type. The
// file s3 is made this way and is returned by the picker with an empty type and size 0.
std::shared_ptr<AssessmentFile> libraryFile(std::string id, std::optional<std::string> name,
                                            std::optional<std::string> path, std::optional<DateTime> createdAt,
                                            std::int64_t size = 0) {
  std::shared_ptr<S3Object> object;
  if (size > 0) {
    object = std::make_shared<S3Object>("o-" + id, "bucket", "library/" + name.value_or(id));
    object->contentType = "application/pdf";
    object->size = size;
  }
  // `id` and `name` are moved only here, after the object's id and key were built from them;
  // moving them earlier would leave those built from emptied strings.
  auto file = std::make_shared<AssessmentFile>(std::move(object), std::move(id), std::move(name));
  file->path = std::move(path);
  file->createdAt = std::move(createdAt);
  return file;
}

// These files have an assessment instead of a path, which puts them under the Assessments
// container. The assessment's id is built from its name, so t1 and t2 both get "as-Harbour St" and
// share one sub-folder.
std::shared_ptr<AssessmentFile> tenderFile(std::string id, std::string name, std::string assessment) {
  auto file = libraryFile(std::move(id), std::move(name), std::nullopt, DateTime::local(2026, 3, 2, 9, 30), 2048);
  file->assessmentId = "as-" + assessment;
  file->assessmentName = assessment;
  return file;
}

class FilePickerDialogTest : public ::testing::Test, protected test::GtkFirst, protected test::DocumentWindow {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // The callback is empty on purpose of being held: the subscription gives the provider a
    // listener for the whole test, even while no dialog is open.
    watching_ = container_.listen(userFilesProvider, [](const Files*, const Files&) {});
    // Four files lie in Schedules, one of them without a name or size and one without a date, one
    // file lies in Site photos, and three belong to two assessments.
    setLibrary({libraryFile("s1", "door schedule.pdf", "Schedules", DateTime::local(2026, 5, 1, 14, 5), 1536),
                libraryFile("s2", "finishes.pdf", "Schedules", DateTime::local(2026, 5, 3, 8, 0), 4096),
                libraryFile("s3", std::nullopt, "Schedules", DateTime::local(2026, 4, 1, 10, 0)),
                libraryFile("s4", "undated.pdf", "Schedules", std::nullopt, 1024),
                libraryFile("p1", "north.jpg", "Site photos", DateTime::local(2026, 6, 1, 12, 0), 900),
                tenderFile("t1", "plans.pdf", "Harbour St"), tenderFile("t2", "rates.xlsx", "Harbour St"),
                tenderFile("t3", "survey.pdf", "Quay Rd")});
  }
  // overlay_ is null until open has run, hence the flag. A test that destroys the window itself
  // must set opened_ back to false, or this would use an overlay that went with its window.
  void TearDown() override {
    if (opened_) overlay_->remove();
    window_.reset();
  }

  using Files = platform::AsyncValue<AssessmentFileList>;
  void setLibrary(AssessmentFileList files) {
    container_.notifier(userFilesProvider).setState(Files::data(std::move(files)));
    test::pumpEvents();
  }

  void open(int width = 1280, int height = 800) {
    host_ = Gtk::make_managed<Gtk::Box>();
    openWindow(*host_, width, height);
    opened_ = true;
    ASSERT_TRUE(test::waitForPaintedFrame(*host_));
    // Only the future is kept. The dialog's widgets are built in the window's overlay and reached
    // by name, so the title is waited for before a test reads anything.
    result_ = FilePickerDialog::show(*host_, container_);
    ASSERT_TRUE(test::runLoopUntil([&] { return find("file_picker_dialog_title") != nullptr; }));
    settle();
  }
  // Hides the settle(view) of DocumentWindow. It waits for a frame of the whole window, because
  // the dialog lies in the overlay and not in host_. The first pump lets queued changes into that
  // frame, the second runs what the frame queued.
  void settle() {
    test::pumpEvents();
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    test::pumpEvents();
  }
  // A list page may be filled later in the loop, so tests wait here for a row before reading the
  // page. The name should be one that the page being left does not have.
  [[nodiscard]] bool showsRow(const std::string& name) {
    return test::runLoopUntil([&] { return find(name) != nullptr; });
  }
  std::string confirmLabel() { return find<Gtk::Button>("file_picker_dialog_confirm")->get_label(); }
  bool confirmEnabled() { return find("file_picker_dialog_confirm")->get_sensitive(); }
  // Ticking toggles: a second call for the same row takes the file out of the selection again.
  void tick(std::size_t row) {
    test::clickAt(*find("file_picker_dialog_file_" + std::to_string(row)), 200, 10);
    settle();
  }
  // Runs the loop until the dialog has an outcome, so call it only after something that ends the
  // dialog.
  FilePickerDialog::Result result() { return test::runUntilComplete(*result_); }

  platform::ProviderContainer container_;
  platform::ProviderSubscription watching_;
  Gtk::Box* host_ = nullptr;
  bool opened_ = false;
  std::optional<platform::Future<FilePickerDialog::Result>> result_;
};

TEST_F(FilePickerDialogTest, TheRootListsPathFoldersNewestFirstThenTheAssessmentsContainer) {
  open();
  EXPECT_EQ(labelText("file_picker_dialog_title"), "Select Files");
  EXPECT_EQ(find("file_picker_dialog_back"), nullptr);
  EXPECT_EQ(find("file_picker_dialog_location"), nullptr);
  EXPECT_EQ(find("file_picker_dialog_close")->get_tooltip_text(), "Close");
  // Dated by their earliest file: photos (June), the container (March), schedules (April) -> June, April, March.
  EXPECT_EQ(labelText("file_picker_dialog_folder_0_name"), "Site photos");
  EXPECT_EQ(labelText("file_picker_dialog_folder_0_count"), "1 file");
  EXPECT_EQ(labelText("file_picker_dialog_folder_1_name"), "Schedules");
  EXPECT_EQ(labelText("file_picker_dialog_folder_1_count"), "4 files");
  EXPECT_EQ(labelText("file_picker_dialog_folder_2_name"), "Assessments");
  EXPECT_EQ(confirmLabel(), "Select");
  EXPECT_FALSE(confirmEnabled());
  EXPECT_EQ(find<Gtk::Button>("file_picker_dialog_cancel")->get_label(), "Cancel");
  Gtk::Widget* card = find("file_picker_dialog");
  EXPECT_LE(card->get_allocated_width(), 500);
  Gdk::Rectangle screen;
  window_->get_display()->get_monitor_at_window(window_->get_window())->get_geometry(screen);
  // The limit is seven tenths of the monitor's height, not of the window's, plus one pixel for
  // rounding. On a monitor 1080 high it is 1080 * 7 / 10 + 1 = 757.
  EXPECT_LE(card->get_allocated_height(), screen.get_height() * 7 / 10 + 1);
  EXPECT_TRUE(test::saveScreenshot(*window_, "file_picker_dialog_root_1280"));
  click("file_picker_dialog_close");
  EXPECT_FALSE(result().has_value());
}

TEST_F(FilePickerDialogTest, TickedFilesOfAFolderAreReturnedInTheListsOrder) {
  open(800, 800);
  click("file_picker_dialog_folder_1");
  ASSERT_TRUE(showsRow("file_picker_dialog_file_0"));
  EXPECT_EQ(labelText("file_picker_dialog_location"), "Schedules");
  EXPECT_EQ(find("file_picker_dialog_back")->get_tooltip_text(), "Back");
  // Newest first, the undated file last; the unnamed file shows only its date, the undated one only its size.
  EXPECT_EQ(labelText("file_picker_dialog_file_0_name"), "finishes.pdf");
  // Sizes are divided by 1024, so 4096 bytes read "4.0 KB" and 1024 read "1.0 KB". Where the size
  // or the date is absent, the dot between them goes too.
  EXPECT_EQ(labelText("file_picker_dialog_file_0_subtitle"), "4.0 KB  ·  May 3, 2026 08:00");
  EXPECT_EQ(labelText("file_picker_dialog_file_2_name"), "Unnamed file");
  EXPECT_EQ(labelText("file_picker_dialog_file_2_subtitle"), "Apr 1, 2026 10:00");
  EXPECT_EQ(labelText("file_picker_dialog_file_3_subtitle"), "1.0 KB");
  tick(0);
  tick(1);
  tick(2);
  EXPECT_EQ(confirmLabel(), "Select (3)");
  EXPECT_TRUE(confirmEnabled());
  EXPECT_TRUE(test::saveScreenshot(*window_, "file_picker_dialog_files_800"));
  // Unticks "door schedule.pdf", so s1 drops out and s2 and s3 remain, at rows 0 and 2.
  tick(1);
  EXPECT_EQ(confirmLabel(), "Select (2)");
  click("file_picker_dialog_confirm");
  const FilePickerDialog::Result picked = result();
  ASSERT_TRUE(picked.has_value());
  EXPECT_EQ(*picked,
            (std::vector<PickedFile>{{"s2", "finishes.pdf", "application/pdf", 4096}, {"s3", "Unnamed file", "", 0}}));
}

TEST_F(FilePickerDialogTest, EveryMoveClearsTheSelection) {
  open();
  click("file_picker_dialog_folder_1");
  ASSERT_TRUE(showsRow("file_picker_dialog_file_0"));
  tick(0);
  EXPECT_EQ(confirmLabel(), "Select (1)");
  click("file_picker_dialog_back");
  ASSERT_TRUE(showsRow("file_picker_dialog_folder_0"));
  EXPECT_EQ(find("file_picker_dialog_back"), nullptr);
  // Opens Site photos, which has a row 0 as well, so a tick remembered by row number would show up
  // here as "Select (1)".
  click("file_picker_dialog_folder_0");
  ASSERT_TRUE(showsRow("file_picker_dialog_file_0"));
  EXPECT_EQ(confirmLabel(), "Select");
  EXPECT_FALSE(confirmEnabled());
}

TEST_F(FilePickerDialogTest, TheAssessmentsContainerOpensOneSubFolderPerAssessment) {
  open();
  click("file_picker_dialog_folder_2");
  ASSERT_TRUE(showsRow("file_picker_dialog_folder_0"));
  EXPECT_EQ(labelText("file_picker_dialog_location"), "Assessments");
  // The container itself lists sub-folders and no files, so nothing can be ticked at this level.
  EXPECT_EQ(find("file_picker_dialog_file_0"), nullptr);
  // The three tender files have the same creation time, so the order of these two sub-folders does
  // not come from their dates.
  EXPECT_EQ(labelText("file_picker_dialog_folder_0_name"), "Harbour St");
  EXPECT_EQ(labelText("file_picker_dialog_folder_0_count"), "2 files");
  EXPECT_EQ(labelText("file_picker_dialog_folder_1_name"), "Quay Rd");
  EXPECT_FALSE(confirmEnabled());
  click("file_picker_dialog_folder_0");
  ASSERT_TRUE(showsRow("file_picker_dialog_file_0"));
  EXPECT_EQ(labelText("file_picker_dialog_location"), "Assessments / Harbour St");
  tick(0);
  click("file_picker_dialog_back");
  ASSERT_TRUE(showsRow("file_picker_dialog_folder_1"));
  EXPECT_EQ(labelText("file_picker_dialog_location"), "Assessments");
  click("file_picker_dialog_back");
  // The Assessments page has only folders 0 and 1, so a third one shows that the root is back.
  ASSERT_TRUE(showsRow("file_picker_dialog_folder_2"));
  EXPECT_EQ(find("file_picker_dialog_location"), nullptr);
  click("file_picker_dialog_cancel");
  EXPECT_FALSE(result().has_value());
}

TEST_F(FilePickerDialogTest, FilesRefreshedAwayAreNotReturned) {
  open();
  click("file_picker_dialog_folder_0");
  ASSERT_TRUE(showsRow("file_picker_dialog_file_0"));
  tick(0);
  // Replaces the whole library while p1 is ticked, leaving a single new file in the same folder.
  setLibrary({libraryFile("p2", "south.jpg", "Site photos", DateTime::local(2026, 6, 2, 12, 0), 800)});
  ASSERT_TRUE(test::runLoopUntil([&] { return labelText("file_picker_dialog_file_0_name") == "south.jpg"; }));
  // The label still counts the tick on p1, but confirming returns only ticked files that are still
  // listed. p1 is gone and p2 was never ticked, so the result has a value and its list is empty,
  // unlike a cancelled dialog.
  EXPECT_EQ(confirmLabel(), "Select (1)");
  click("file_picker_dialog_confirm");
  const FilePickerDialog::Result picked = result();
  ASSERT_TRUE(picked.has_value());
  EXPECT_TRUE(picked->empty());
}

// The library's delete publishes the file's removal to the change hub; an open picker drops it at once.
TEST_F(FilePickerDialogTest, AFileDeletedFromTheLibraryLeavesTheOpenPicker) {
  open();
  click("file_picker_dialog_folder_1");
  ASSERT_TRUE(showsRow("file_picker_dialog_file_0"));
  ASSERT_EQ(labelText("file_picker_dialog_file_0_name"), "finishes.pdf");
  // The library's own state is not set again here, so it is the published change that takes s2
  // away and moves s1 up to row 0.
  platform::publishChange(container_, {record_kinds::userFile, "s2", true});
  ASSERT_TRUE(test::runLoopUntil([&] { return labelText("file_picker_dialog_file_0_name") == "door schedule.pdf"; }));
  EXPECT_EQ(find("file_picker_dialog_file_3"), nullptr) << "three files are left";
}

TEST_F(FilePickerDialogTest, EmptyAndFailedListsSaySo) {
  // Replaces the library from SetUp before the dialog opens, so its first page is already the
  // empty one.
  setLibrary({});
  open();
  EXPECT_EQ(labelText("file_picker_dialog_empty_text"), "No folders found");
  // The failure arrives while the dialog is open, and its text has to take the place of the empty
  // one without reopening.
  container_.notifier(userFilesProvider)
      .setState(Files::error(platform::AsyncError{std::make_exception_ptr(std::runtime_error("offline"))}));
  ASSERT_TRUE(test::runLoopUntil([&] { return find("file_picker_dialog_failure_text") != nullptr; }));
  EXPECT_EQ(labelText("file_picker_dialog_failure_text"), "Failed to load folders");
}

TEST_F(FilePickerDialogTest, ClosedWithItsWindowItListensNoMore) {
  open();
  click("file_picker_dialog_folder_1");
  ASSERT_TRUE(showsRow("file_picker_dialog_file_0"));
  // The window goes with the dialog still open inside a folder. Its future must complete all the
  // same, without a value, or whoever awaits it would wait for ever.
  overlay_->remove();
  opened_ = false;
  window_.reset();
  test::pumpEvents();
  EXPECT_FALSE(result().has_value());
  setLibrary({libraryFile("s9", "late.pdf", "Schedules", std::nullopt, 10)});
  test::pumpEvents();
  // The dialog had Schedules open, so this folder's provider was in use. After the close and a
  // library change the container must not hold it any more.
  EXPECT_FALSE(container_.exists(folderFilesProvider("Schedules")));
}

}  // namespace
}  // namespace tessarel
