/*
 * Shows a page navigator in a column of chosen width and checks its layout, its file actions, its
 * delayed page picks and its end while work is pending. The fixture builds inputs whose callbacks
 * record ids and page numbers, show waits for the document to load, and widgets are then found by
 * name. Changes go to a live navigator through update and take effect after a turn of the event
 * loop. Tests of delayed picks run on a virtual clock that moves only when told to. The navigator
 * belongs to the fixture, not to the overlay, so it is taken out of the overlay before it is
 * destroyed.
 */
#include "app/screens/assessments/tender/widgets/documents/page_navigator.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/assessment_files/page_navigator_state.h"
#include "platform/async/clock.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/styled_markup.h"
#include "tests/app/screens/assessments/tender/widgets/documents/document_window_test_support.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

// Holds one PDF with six pages, one spreadsheet and one CSV, which together form the file list of
// each navigator. Only the PDF is given bytes.
class PageNavigatorTest : public ::testing::Test, protected test::GtkFirst, protected test::DocumentWindow {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // Recording starts before any navigator exists, so the test that compares log lines has a
    // complete record to count from.
    test::startRecordingLogs();
    pdf_ = assessmentFile("f-pdf", "plans.pdf", storedObject("nav-plans.pdf", test::makePdf(6)));
    sheets_ = assessmentFile("f-xlsx", "rates.xlsx", std::make_shared<S3Object>("x", "bucket", "rates.xlsx"));
    csv_ = assessmentFile("f-csv", "takeoff.csv", std::make_shared<S3Object>("c", "bucket", "takeoff.csv"));
  }
  void TearDown() override {
    // A test may have destroyed the navigator itself, in which case there is nothing left to take
    // out.
    if (navigator_) overlay_->remove();
    navigator_.reset();
    window_.reset();
  }

  // The file list keeps a fixed order, so menu item 1 is the spreadsheet whichever file is open.
  // With deletable false the delete callback stays empty, which is how a caller withholds
  // deletion.
  PageNavigatorInputs inputsFor(std::shared_ptr<AssessmentFile> file, int totalPages = 1, bool deletable = true) {
    PageNavigatorInputs inputs;
    inputs.file = std::move(file);
    inputs.files = {pdf_, sheets_, csv_};
    inputs.totalPages = totalPages;
    inputs.onPageSelected = [this](int page) { delivered.push_back(page); };
    inputs.onFileSelected = [this](std::shared_ptr<AssessmentFile> chosen) { selected.push_back(chosen->id.value()); };
    inputs.onFileDownload = [this](std::shared_ptr<AssessmentFile> file) { downloads.push_back(file->id.value()); };
    if (deletable) {
      inputs.onFileDelete = [this](std::shared_ptr<AssessmentFile> file) { deletions.push_back(file->id.value()); };
    }
    return inputs;
  }

  // The default width of 240 gives the full layout, with a dropdown and separate buttons; narrower
  // columns give the compact one.
  void show(PageNavigatorInputs inputs, int columnWidth = 240, int height = 800) {
    navigator_ = std::make_unique<PageNavigator>(std::move(inputs));
    openInColumn(*navigator_, columnWidth, height);
    settle();
  }

  void settle() {
    // Page labels and tiles depend on the loaded document, so loading has to end before the layout
    // is awaited. A document that never finishes loading would fail here.
    ASSERT_TRUE(test::runLoopUntil([&] { return !navigator_->state().loading(); }));
    DocumentWindow::settle(*navigator_);
  }

  std::shared_ptr<AssessmentFile> pdf_, sheets_, csv_;
  std::unique_ptr<PageNavigator> navigator_;
  std::vector<int> delivered;
  std::vector<std::string> selected, downloads, deletions;
};

TEST_F(PageNavigatorTest, TheColumnWidthPicksTheLayout) {
  // The three flags nest: a tiny column is also narrow and compact, and a narrow one is also
  // compact. At 170 only compact is left, and at 240 none.
  struct Case {
    int width;
    bool tiny, narrow, compact;
  };
  for (const Case& c : {Case{60, true, true, true}, Case{100, false, true, true}, Case{170, false, false, true},
                        Case{240, false, false, false}}) {
    SCOPED_TRACE(c.width);
    show(inputsFor(pdf_), c.width);
    const PageNavigatorWidth width = navigator_->width();
    EXPECT_EQ(width.tiny, c.tiny);
    EXPECT_EQ(width.narrow, c.narrow);
    EXPECT_EQ(width.compact, c.compact);
    EXPECT_EQ(find("compact-file-selector") != nullptr, c.compact);
    EXPECT_EQ(find("compact-file-actions") != nullptr, c.compact);
    // The dropdown and the compact selector exclude each other, so exactly one way to choose a
    // file is present at each width.
    EXPECT_EQ(find("page_navigator_file_dropdown") != nullptr, !c.compact);
    EXPECT_EQ(find("page_navigator_files_title") != nullptr, !c.tiny);
    // The inputs say one page, yet the label says six: for a PDF the count comes from the document
    // itself. In the tiny layout the label is absent, which labelText reports as "(missing)".
    EXPECT_EQ(labelText("page_navigator_pages_label"), c.tiny ? "(missing)" : "Pages (6)");
    if (c.compact) {
      EXPECT_EQ(find("compact-file-selector")->get_tooltip_text(), "Select file: plans.pdf");
    }
    ASSERT_TRUE(test::runLoopUntil([&] { return !navigator_->renderedPages().empty(); })) << "thumbnails in view";
    test::pumpEvents();
    EXPECT_TRUE(test::saveScreenshot(*navigator_, "page_navigator_" + std::to_string(c.width)));
    // The same order as in TearDown: out of the overlay, then the navigator, then the window, so
    // the next width starts afresh.
    overlay_->remove();
    navigator_.reset();
    window_.reset();
  }
}

TEST_F(PageNavigatorTest, OnlyTheTilesInViewGetThumbnails) {
  // Replaces the fixture's file before the inputs are made, so the long document is both the open
  // file and the first in the list.
  pdf_ = assessmentFile("f-long", "long.pdf", storedObject("nav-long.pdf", test::makePdf(40)));
  show(inputsFor(pdf_), 240, 600);
  ASSERT_TRUE(test::runLoopUntil([&] { return !navigator_->renderedPages().empty(); }));
  // The condition is never true, so this simply runs the loop for 200 ms. It gives thumbnails
  // beyond the first time to appear, without which the checks below could pass too early.
  test::runLoopUntil([] { return false; }, 200ms);
  const std::set<int> rendered = navigator_->renderedPages();
  // No exact number is expected, only that the first page is rendered, the last is not, and so
  // fewer than all 40 are.
  EXPECT_LT(rendered.size(), 40U);
  EXPECT_TRUE(rendered.contains(0));
  EXPECT_FALSE(rendered.contains(39));
}

TEST_F(PageNavigatorTest, TheFileActionsOfferDeleteOnlyWithADeleteCallback) {
  // A width of 170 gives the compact layout, whose actions sit in a menu; the end of the test
  // looks at the separate buttons at 240.
  show(inputsFor(pdf_), 170);
  EXPECT_EQ(itemNames(navigator_->actionsMenu()),
            (std::vector<std::string>{"page_navigator_action_download", "page_navigator_action_delete"}));
  activate(navigator_->actionsMenu(), "page_navigator_action_download");
  EXPECT_EQ(downloads, std::vector<std::string>{"f-pdf"});
  activate(navigator_->fileMenu(), "page_navigator_file_1");
  EXPECT_EQ(selected, std::vector<std::string>{"f-xlsx"});

  // The same file without a delete callback: the item has to leave the menu of the navigator
  // already on screen.
  navigator_->update(inputsFor(pdf_, 1, false));
  test::pumpEvents();
  EXPECT_EQ(itemNames(navigator_->actionsMenu()), std::vector<std::string>{"page_navigator_action_download"});
  overlay_->remove();
  navigator_.reset();
  show(inputsFor(pdf_, 1, false), 240);
  EXPECT_EQ(find("page_navigator_delete"), nullptr);
  EXPECT_NE(find("page_navigator_download"), nullptr);
}

TEST_F(PageNavigatorTest, DeletingAsksFirstAndOnlyYesDeletes) {
  show(inputsFor(pdf_), 240);
  find<Gtk::Button>("page_navigator_delete")->clicked();
  test::pumpEvents();
  ASSERT_NE(find("page_navigator_delete_question_card"), nullptr);
  EXPECT_EQ(labelText("page_navigator_delete_question_title"), "Delete File");
  EXPECT_EQ(labelText("page_navigator_delete_question_message"), "Are you sure you want to delete \"plans.pdf\"?");
  EXPECT_EQ(labelText("page_navigator_delete_question_warning"),
            "This will also remove all related indexes and cannot be undone.");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const std::string warning = find<Gtk::Label>("page_navigator_delete_question_warning")->get_label();
  EXPECT_NE(warning.find(theme.colorScheme.error.css()), std::string::npos) << "in the error colour: " << warning;
  // Compares the full markup, so the text, the type style and the colour all have to match; the
  // search before it gives a clearer message when only the colour is wrong.
  EXPECT_EQ(warning, styledText("This will also remove all related indexes and cannot be undone.",
                                theme.textTheme.bodySmall, theme.colorScheme.error))
      << "in the small body type";
  EXPECT_TRUE(test::saveScreenshot(*window_, "page_navigator_delete_question"));
  find<Gtk::Button>("page_navigator_delete_question_cancel")->clicked();
  test::pumpEvents();
  // Checked before the second question, so a deletion after Cancel cannot be mistaken for the
  // confirmed one.
  EXPECT_TRUE(deletions.empty());

  // Asks directly rather than through the button, because the returned future tells when the
  // answer has been dealt with.
  platform::Future<void> asking = navigator_->showDeleteConfirmation();
  test::pumpEvents();
  find<Gtk::Button>("page_navigator_delete_question_confirm")->clicked();
  test::runUntilComplete(asking);
  EXPECT_EQ(deletions, std::vector<std::string>{"f-pdf"});
}

TEST_F(PageNavigatorTest, TheDeletionIsOfTheFileAskedAboutWhicheverIsOpenByTheAnswer) {
  show(inputsFor(pdf_), 240);
  platform::Future<void> asking = navigator_->showDeleteConfirmation();
  test::pumpEvents();
  ASSERT_NE(find("page_navigator_delete_question_card"), nullptr);
  // The spreadsheet becomes the open file while the question about the PDF is still up. The file
  // must therefore be fixed when the question is asked, not read from the inputs when it is
  // answered.
  navigator_->update(inputsFor(sheets_, 3));
  test::pumpEvents();
  find<Gtk::Button>("page_navigator_delete_question_confirm")->clicked();
  test::runUntilComplete(asking);
  EXPECT_EQ(deletions, std::vector<std::string>{"f-pdf"});
}

TEST_F(PageNavigatorTest, SpreadsheetsListTheirSheetsAndACsvShowsWhatItIs) {
  PageNavigatorInputs inputs = inputsFor(sheets_, 3);
  // Two names for three sheets, the second of them blank. The list still has to reach the third
  // entry, page_navigator_sheet_2, so its length follows the page count and not the names.
  inputs.sheetNames = std::vector<std::string>{"Rates", "  "};
  show(std::move(inputs), 240);
  EXPECT_EQ(labelText("page_navigator_pages_label"), "Sheets (3)");
  EXPECT_NE(find("page_navigator_sheet_2"), nullptr);
  EXPECT_EQ(find("page_navigator_file_information"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*navigator_, "page_navigator_sheets_240"));

  navigator_->update(inputsFor(csv_, 1));
  test::pumpEvents();
  EXPECT_NE(find("page_navigator_file_information"), nullptr);
  // A CSV has neither pages nor sheets to list, so its information replaces the whole header.
  EXPECT_EQ(find("page_navigator_pages_header"), nullptr);
  EXPECT_EQ(labelText("page_navigator_file_name"), "takeoff.csv");
}

// Puts a virtual clock in place, so the delay before a pick is delivered is measured in exact
// steps. The clock is declared before the object that installs it and so outlives it.
class PageNavigatorPickTest : public PageNavigatorTest {
 protected:
  // Without this, time could move on its own and deliver a pick between two taps.
  PageNavigatorPickTest() { clock_.setAutoAdvance(false); }
  platform::VirtualClock clock_;
  platform::ScopedClock installed_{clock_};
};

TEST_F(PageNavigatorPickTest, QuickTapsHighlightEachAtOnceAndDeliverOnlyTheLast) {
  PageNavigatorInputs inputs = inputsFor(sheets_, 9);
  show(std::move(inputs), 240);
  // Each tap is followed by 30 ms. After the third, the first tap is 90 ms old and the last 30 ms
  // old, and nothing may have been delivered yet.
  for (const int page : {2, 5, 7}) {
    test::clickAt(*find("page_navigator_sheet_" + std::to_string(page)));
    // The highlight follows the tap at once, before the page is delivered.
    EXPECT_EQ(navigator_->state().effectiveSelectedPage(), page);
    clock_.advance(30ms);
  }
  EXPECT_TRUE(delivered.empty());
  // Brings the last tap to 130 ms of age, past the delay. Only page 7 arrives; the later taps have
  // replaced the picks of 2 and 5.
  clock_.advance(100ms);
  test::pumpEvents();
  EXPECT_EQ(delivered, std::vector<int>{7});
}

TEST_F(PageNavigatorPickTest, DestroyedWithAPickPendingItDeliversNothing) {
  show(inputsFor(sheets_, 9), 240);
  test::clickAt(*find("page_navigator_sheet_4"));
  overlay_->remove();
  navigator_.reset();
  // Longer than the 130 ms that sufficed for delivery in the test above, so a pick left pending
  // would have fired by now.
  clock_.advance(200ms);
  test::pumpEvents();
  EXPECT_TRUE(delivered.empty());
}

TEST_F(PageNavigatorTest, DestroyedWhileTheDocumentDownloadsItShowsAndLogsNothingMore) {
  platform::Completer<std::shared_ptr<const S3Object::Bytes>> download;
  auto object = std::make_shared<S3Object>("nav-pending.pdf", "bucket", "nav-pending.pdf");
  object->pendingLoad = download.future();
  // The window is put together by hand because show waits for loading to end, and here the
  // download stays open on purpose.
  window_ = std::make_unique<Gtk::Window>();
  overlay_ = Gtk::make_managed<Gtk::Overlay>();
  navigator_ = std::make_unique<PageNavigator>(inputsFor(assessmentFile("f-pending", "pending.pdf", object)));
  overlay_->add(*navigator_);
  window_->add(*overlay_);
  window_->show_all();
  test::pumpEvents();
  EXPECT_NE(find("page_navigator_loading"), nullptr);
  // Taken while loading, so lines from the start of the download do not count against the
  // navigator.
  const std::size_t logged = test::logLines().size();
  overlay_->remove();
  navigator_.reset();
  // A valid three-page document arrives after the navigator is gone; anything still listening
  // would have pages to work on, and could log while the events are pumped.
  download.complete(std::make_shared<const S3Object::Bytes>(test::makePdf(3)));
  test::pumpEvents();
  EXPECT_EQ(test::logLines(logged), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessarel
