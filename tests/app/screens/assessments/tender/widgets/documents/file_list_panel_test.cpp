/*
 * Puts a file list panel in a real window and checks both what it draws and which callbacks its
 * buttons, menu items and questions set off. The fixture owns the panel while the window only
 * borrows it, so the panel has to leave the overlay before the two are let go. The callbacks made
 * by inputsFor write the ids they receive into vectors of the fixture, and the tests compare those
 * vectors after pressing widgets they look up by name. Presses and layout changes take effect
 * through the main loop, which is why most steps pump events or wait for a painted frame.
 */
#include "app/screens/assessments/tender/widgets/documents/file_list_panel.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "tests/app/screens/assessments/tender/widgets/documents/document_window_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// Passes a null stored object, so the rows under test differ by id, name and status alone.
std::shared_ptr<AssessmentFile> fileOf(std::string id, std::optional<std::string> name,
                                       std::optional<ProcessingStatus> status) {
  auto file = std::make_shared<AssessmentFile>(nullptr, std::move(id), std::move(name));
  file->status = status;
  return file;
}

class FileListPanelTest : public ::testing::Test, protected test::GtkFirst, protected test::DocumentWindow {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override { close(); }

  // With `deletable` false, onFileDelete stays empty, which is how a test asks for a list without
  // the delete action. The callbacks dereference the file's id, so the files passed in need one.
  FileListPanelInputs inputsFor(std::vector<std::shared_ptr<AssessmentFile>> files, bool deletable = true) {
    FileListPanelInputs inputs;
    inputs.files = std::move(files);
    inputs.onFileSelected = [this](std::shared_ptr<AssessmentFile> file) { selected.push_back(*file->id); };
    inputs.onFileDownload = [this](std::shared_ptr<AssessmentFile> file) { downloads.push_back(*file->id); };
    if (deletable) {
      inputs.onFileDelete = [this](std::shared_ptr<AssessmentFile> file) { deletions.push_back(*file->id); };
    }
    return inputs;
  }

  void show(FileListPanelInputs inputs, int width = 1280, int height = 800) {
    panel_ = std::make_unique<FileListPanel>(std::move(inputs));
    openWindow(*panel_, width, height);
    settle(*panel_);
  }
  // When panel_ is already null this leaves the overlay alone and only drops the window, so
  // TearDown can follow a test that took the panel apart itself.
  void close() { closeWindow(panel_); }

  std::unique_ptr<FileListPanel> panel_;
  std::vector<std::string> selected, downloads, deletions;
};

TEST_F(FileListPanelTest, AnEmptyListCountsNoneAndSaysSo) {
  show(inputsFor({}));
  EXPECT_EQ(labelText("file_list_panel_title"), "Files (0)");
  EXPECT_EQ(labelText("file_list_panel_empty_text"), "No files uploaded");
}

TEST_F(FileListPanelTest, EachRowShowsItsStatusLine) {
  const std::vector<std::shared_ptr<AssessmentFile>> files = {
      fileOf("f-1", "plans.pdf", ProcessingStatus::inProgress),
      fileOf("f-2", "rates.xlsx", ProcessingStatus::indexing),
      fileOf("f-3", "notes.docx", ProcessingStatus::summarizing),
      fileOf("f-4", "site.jpg", ProcessingStatus::errored),
      fileOf("f-5", "spec.pdf", ProcessingStatus::cancelled),
      fileOf("f-6", "done.pdf", ProcessingStatus::succeeded),
      fileOf("f-7", std::nullopt, std::nullopt),
  };
  FileListPanelInputs inputs = inputsFor(files);
  inputs.selectedFile = files[0];
  for (const int width : {1280, 800}) {
    // show takes its inputs by value, so each pass hands over a copy and the second width starts
    // from the same seven files and selection.
    show(inputs, width);
    EXPECT_EQ(labelText("file_list_panel_title"), "Files (7)");
    // The cancelled file's line has no text; the succeeded and the status-less files have none at all.
    const std::vector<std::string> statuses = {"Processing", "Indexing",  "Summarizing", "Error",
                                               "(missing)",  "(missing)", "(missing)"};
    for (std::size_t i = 0; i < statuses.size(); ++i) {
      EXPECT_EQ(labelText("file_list_panel_row_" + std::to_string(i) + "_status"), statuses[i]) << i;
    }
    // find without a type accepts whatever widget has the name, so null here means that the row
    // has no status line, not just that it has no label.
    EXPECT_EQ(find("file_list_panel_row_5_status"), nullptr);
    // Rows 4 and 5 both read "(missing)" above, but row 4 does have a widget of that name; it is
    // just not found as a Gtk::Label, so its height is measured instead.
    Gtk::Widget* emptyLine = find("file_list_panel_row_4_status");
    ASSERT_NE(emptyLine, nullptr);
    EXPECT_LE(emptyLine->get_allocated_height(), 1) << "no line of text";
    EXPECT_EQ(labelText("file_list_panel_row_6_name"), "Unnamed file");
    EXPECT_TRUE(test::saveScreenshot(*window_, "file_list_panel_" + std::to_string(width)));
    close();
  }
}

TEST_F(FileListPanelTest, NarrowRowsOfferTheirActionsThroughAMenu) {
  const auto files = std::vector{fileOf("f-1", "plans.pdf", std::nullopt)};
  struct Case {
    int width;
    bool buttons;
  };
  // The two widths sit on either side of the switch: at 219 the row has a single actions button,
  // at 220 it has separate download and delete buttons.
  for (const Case& c : {Case{219, false}, Case{220, true}}) {
    SCOPED_TRACE(c.width);
    panel_ = std::make_unique<FileListPanel>(inputsFor(files));
    openInColumn(*panel_, c.width, 400);
    // The layout depends on the allocated width, so the checks wait until the column has exactly
    // that width and a frame was painted with it.
    ASSERT_TRUE(test::runLoopUntil([&] { return panel_->get_allocated_width() == c.width; }));
    ASSERT_TRUE(test::waitForPaintedFrame(*panel_));
    test::pumpEvents();
    EXPECT_EQ(panel_->showsActionButtons(), c.buttons);
    EXPECT_EQ(find("file_list_panel_row_0_download") != nullptr, c.buttons);
    EXPECT_EQ(find("file_list_panel_row_0_delete") != nullptr, c.buttons);
    EXPECT_EQ(find("file_list_panel_row_0_actions") != nullptr, !c.buttons);
    if (!c.buttons) {
      EXPECT_EQ(itemNames(panel_->actionsMenu(0)), (std::vector<std::string>{"file_list_panel_row_0_action_download",
                                                                             "file_list_panel_row_0_action_delete"}));
      // The same panel gets inputs without a delete callback, and the menu is asked for again
      // afterwards so that it reflects them: two items become one.
      panel_->update(inputsFor(files, false));
      test::pumpEvents();
      EXPECT_EQ(itemNames(panel_->actionsMenu(0)), std::vector<std::string>{"file_list_panel_row_0_action_download"});
      static_cast<Gtk::MenuItem*>(panel_->actionsMenu(0)->get_children().front())->activate();
      EXPECT_EQ(downloads, std::vector<std::string>{"f-1"});
    }
    // The overlay's child is the row built by openInColumn, with the panel inside it. After this
    // overlay_ points at a widget that went with the window, so panel_ has to be null by TearDown,
    // where closeWindow tests it first.
    overlay_->remove();
    panel_.reset();
    window_.reset();
  }
}

TEST_F(FileListPanelTest, ATapSelectsAndDeletingAsksFirst) {
  const auto files = std::vector{fileOf("f-1", "plans.pdf", std::nullopt)};
  show(inputsFor(files));
  test::clickAt(*find("file_list_panel_row_0"));
  EXPECT_EQ(selected, std::vector<std::string>{"f-1"});
  find<Gtk::Button>("file_list_panel_row_0_delete")->clicked();
  test::pumpEvents();
  EXPECT_EQ(labelText("file_list_panel_delete_question_message"),
            "Are you sure you want to delete \"plans.pdf\"?\n\nThis action cannot be undone.");
  find<Gtk::Button>("file_list_panel_delete_question_confirm")->clicked();
  // The deletion is reported from the main loop after the answer, so it is waited for rather than
  // read straight after the press.
  ASSERT_TRUE(test::runLoopUntil([&] { return !deletions.empty(); }));
  EXPECT_EQ(deletions, std::vector<std::string>{"f-1"});
}

TEST_F(FileListPanelTest, DestroyedWithTheQuestionOpenItDeletesNothing) {
  const auto files = std::vector{fileOf("f-1", "plans.pdf", std::nullopt)};
  show(inputsFor(files));
  find<Gtk::Button>("file_list_panel_row_0_delete")->clicked();
  test::pumpEvents();
  Gtk::Button* yes = find<Gtk::Button>("file_list_panel_delete_question_confirm");
  ASSERT_NE(yes, nullptr);
  // This takes out the overlay's main child alone, not the question lying over it, so the button
  // fetched before can still be pressed once the panel is gone. That late yes must not reach
  // onFileDelete.
  overlay_->remove();
  panel_.reset();
  yes->clicked();
  test::pumpEvents();
  EXPECT_TRUE(deletions.empty());
}

}  // namespace
}  // namespace tessarel
