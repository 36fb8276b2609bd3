// The existing-file pickers in a real window against the fake backend: what they list, what each way of closing
// gives, the confirm button, a search that hides a selected file, the error with its retry, and the two add-menu
// entries that open them.

#include <gtest/gtest.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/expander.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/files/assessment_file_picker_dialog.h"
#include "app/widgets/files/existing_file_source_actions.h"
#include "app/widgets/files/record_file_picker_dialog.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/widgets/line_icon.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"

namespace tessarel {
namespace {

constexpr const char* kFilesPath = "/go-api/user/assessment-files";
constexpr const char* kRecordsPath = "/go-api/user/records";
// f1 has a stored object and therefore a subtitle, f2 has none. f4 belongs to no assessment, and
// the tests pass held as an excluded id, which leaves two files in a1 and one in a2.
constexpr const char* kFiles =
    R"({"files":[)"
    R"({"id":"f1","name":"Roof plan.pdf","assessmentId":"a1","assessmentName":"Storm job",)"
    R"("file":{"id":"s3","key":"k/roof.pdf","size":1536,"contentType":"application/pdf"}},)"
    R"({"id":"f2","name":"Gutters.pdf","assessmentId":"a1","assessmentName":"Storm job"},)"
    R"({"id":"f3","name":"Leak report.pdf","assessmentId":"a2","assessmentName":"Bathroom leak"},)"
    R"({"id":"f4","name":"Loose.pdf"},)"
    R"({"id":"held","name":"Already here.pdf","assessmentId":"a2","assessmentName":"Bathroom leak"}]})";
// The older recording is listed first, so showing the newest first takes a sort. r2 has no
// transcript, and r3 has an empty summary and no stored object.
constexpr const char* kRecords =
    R"({"records":[)"
    R"({"id":"r1","name":"Older walk","transcriptJson":"{}","summary":"Ridge cracked",)"
    R"("createdAt":"2025-02-21T12:00:00.000Z","file":{"id":"s3","key":"r/1.m4a","size":2048}},)"
    R"({"id":"r2","name":"Pending note","createdAt":"2025-03-21T12:00:00.000Z"},)"
    R"({"id":"r3","name":"Newer call","transcriptJson":"{}","summary":"",)"
    R"("createdAt":"2025-03-04T12:00:00.000Z"}]})";

std::string existingFilePickersIdsOf(const PickableFiles& files) {
  std::string ids;
  for (const auto& each : files) ids += (ids.empty() ? "" : " ") + each->id.value_or("");
  return ids;
}

// Adds the answers for both pickers to the window and backend of the base, and holds what a host
// of the add-menu entries would hold: a scope that ends with it and the picks it was given. A test
// that needs another answer replaces it before opening its picker.
class ExistingFilePickersTest : public test::QuoteDialogsTest {
 protected:
  void SetUp() override {
    QuoteDialogsTest::SetUp();
    backend_.respond("GET", kFilesPath, 200, kFiles);
    backend_.respond("GET", kRecordsPath, 200, kRecords);
  }
  void TearDown() override {
    // Cancelled before the base takes its part down, so that a pick still under way no longer
    // reaches the callback, which uses this fixture.
    scope_.cancel();
    QuoteDialogsTest::TearDown();
  }
  // Waits until the dialog named `prefix` shows its list, error or empty state.
  void waitForList(const std::string& prefix) {
    // The dialog has to exist as well, since a missing loading widget alone would also be true
    // before it opened. A failed assertion leaves only this helper; the test that called it goes
    // on.
    ASSERT_TRUE(test::runLoopUntil([&] { return find(prefix) != nullptr && find(prefix + "_loading") == nullptr; }));
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  // The texts of the header's labels drawn in the line-icon font (a private-use code point), in order.
  std::string headerGlyphs(const std::string& header) {
    // Walks the header depth first, so the glyphs come in the order the containers list their
    // children. A header that is not found gives an empty string.
    std::string glyphs;
    // A std::function and not a plain lambda, because the walk calls itself for each child.
    std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& widget) {
      // In UTF-8 the lead byte 0xEE covers U+E000 to U+EFFF, the part of the private-use area
      // where the expected glyphs lie; ordinary label text does not begin with it.
      if (auto* label = dynamic_cast<Gtk::Label*>(&widget);
          label && std::string(label->get_text()).starts_with("\xEE")) {
        glyphs += label->get_text();
      }
      if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
        for (Gtk::Widget* child : container->get_children()) walk(*child);
      }
    };
    if (Gtk::Widget* found = find(header)) walk(*found);
    return glyphs;
  }
  // Looked up anew at each call, so no pointer is kept across a search or a selection that changes
  // the dialog.
  Gtk::Button* confirmButton() { return test::findWidgetAs<Gtk::Button>(*window_, "assessment_file_picker_confirm"); }
  bool expanded(const std::string& assessmentId) {
    return test::findWidgetAs<Gtk::Expander>(*window_, "assessment_file_picker_group_" + assessmentId)->get_expanded();
  }
  void search(const std::string& text) {
    test::findWidgetAs<Gtk::Entry>(*window_, "assessment_file_picker_search")->set_text(text);
    // The events the new text sets off are handled before returning, so callers can check the
    // filtered list at once.
    settle();
  }
  // The entries as a host makes them, counting what reaches the host.
  std::vector<FilesSourceAction> actions() {
    // The callback notes each call as one string of ids, so picked_ tells both how often the host
    // was called and with which files, in which order.
    return existingFileSourceActions(
        {"held"}, [this](PickableFiles files) { picked_.push_back(existingFilePickersIdsOf(files)); }, container_,
        scope_);
  }

  platform::CancellationScope scope_;
  std::vector<std::string> picked_;
};

TEST_F(ExistingFilePickersTest, AssessmentFilesAreGroupedAndASearchThatHidesASelectedFileStillReturnsIt) {
  openWindow();
  // The future completes when the dialog is closed, so it is kept while the test works the dialog
  // and is awaited only at the end.
  auto answer = AssessmentFilePickerDialog::show(*overlay_, container_, {"held"});
  waitForList("assessment_file_picker");
  EXPECT_EQ(text("assessment_file_picker_title"), "From Assessments");
  EXPECT_EQ(headerGlyphs("assessment_file_picker_header"), lineIconText(U'\uE339') + lineIconText(U'\uE1B2'))
      << "the line-icon font's glyphs, the close one last";
  EXPECT_EQ(test::findWidgetAs<Gtk::Entry>(*window_, "assessment_file_picker_search")->get_placeholder_text(),
            "Search assessments and files");
  EXPECT_EQ(text("assessment_file_picker_group_a1_title"), "Storm job");
  EXPECT_EQ(text("assessment_file_picker_group_a1_count"), "2 files");
  EXPECT_EQ(text("assessment_file_picker_group_a2_count"), "1 file");
  EXPECT_FALSE(find("assessment_file_picker_file_held")) << "excluded";
  EXPECT_FALSE(find("assessment_file_picker_file_f4")) << "no assessment";
  EXPECT_EQ(text("assessment_file_picker_file_f1_subtitle"), "1.5 KB | application/pdf");
  EXPECT_FALSE(find("assessment_file_picker_file_f2_subtitle"));
  EXPECT_FALSE(expanded("a1")) << "two groups without a query start closed";
  EXPECT_FALSE(expanded("a2"));
  EXPECT_EQ(confirmButton()->get_label(), "Attach files");
  EXPECT_FALSE(confirmButton()->get_sensitive());

  tick("assessment_file_picker_file_f1");
  tick("assessment_file_picker_file_f3");
  EXPECT_EQ(confirmButton()->get_label(), "Attach 2");
  EXPECT_TRUE(confirmButton()->get_sensitive());
  // The second tick on the same two files takes them out again, and the button returns to its
  // first label and is disabled.
  tick("assessment_file_picker_file_f1");
  tick("assessment_file_picker_file_f3");
  EXPECT_EQ(confirmButton()->get_label(), "Attach files");
  EXPECT_FALSE(confirmButton()->get_sensitive());

  // Opened by hand while no query is set; this is the choice that has to outlast the searches
  // below.
  test::findWidgetAs<Gtk::Expander>(*window_, "assessment_file_picker_group_a2")->set_expanded(true);
  // Selected while visible and then hidden by the next search, which matches Storm job but not
  // Bathroom leak.
  tick("assessment_file_picker_file_f3");
  search("  STORM ");
  EXPECT_TRUE(find("assessment_file_picker_file_f1")) << "the assessment's name lists its files";
  EXPECT_TRUE(find("assessment_file_picker_file_f2"));
  EXPECT_FALSE(find("assessment_file_picker_file_f3"));
  EXPECT_TRUE(expanded("a1")) << "a query opens the sections";
  tick("assessment_file_picker_file_f2");
  // The label counts the whole selection, not the visible part: f2 is on screen, f3 is not, and it
  // still reads 2.
  EXPECT_EQ(confirmButton()->get_label(), "Attach 2");
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_file_picker_1280"));
  search("nothing like it");
  EXPECT_EQ(text("assessment_file_picker_empty_text"), "No assessment files available");
  // With two groups and no query a section would be closed by default, so a2 being open here can
  // only come from the user's earlier choice.
  search("");
  EXPECT_TRUE(expanded("a2")) << "the section the user opened stays open";
  EXPECT_TRUE(test::findWidgetAs<Gtk::CheckButton>(*window_, "assessment_file_picker_file_f3")->get_active());
  // Hides f3 once more and leaves f2, so the confirmation happens with one selected file out of
  // sight.
  search("gutters");
  press("assessment_file_picker_confirm");
  const AssessmentFilePickerDialog::Result result = test::runUntilComplete(std::move(answer));
  ASSERT_TRUE(result);
  EXPECT_EQ(existingFilePickersIdsOf(*result), "f2 f3") << "in list order, the hidden f3 included";
}

TEST_F(ExistingFilePickersTest, OneAssessmentOpensItsSectionAndAFailedLoadRetries) {
  // Replaces the good answer from SetUp before the dialog is opened, because the load starts with
  // it.
  backend_.respond("GET", kFilesPath, 404, R"({"message":"down"})");
  openWindow();
  auto answer = AssessmentFilePickerDialog::show(*overlay_, container_, {});
  ASSERT_TRUE(test::runLoopUntil([this] { return find("assessment_file_picker_error") != nullptr; }));
  EXPECT_EQ(text("assessment_file_picker_error_text"), "Could not load assessment files");
  // The retry has to fetch again to see this answer. Its only assessment has a blank name, so the
  // section takes the default title.
  backend_.respond("GET", kFilesPath, 200,
                   R"({"files":[{"id":"f1","name":"Roof plan.pdf","assessmentId":"a1","assessmentName":" "}]})");
  press("assessment_file_picker_retry");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("assessment_file_picker_group_a1") != nullptr; }));
  EXPECT_EQ(text("assessment_file_picker_group_a1_title"), "Assessment");
  EXPECT_TRUE(expanded("a1")) << "the only section starts open";
  press("assessment_file_picker_cancel");
  // Cancelling completes the future with an empty result, which is how a caller tells it from a
  // confirmation.
  EXPECT_FALSE(test::runUntilComplete(std::move(answer)));
}

TEST_F(ExistingFilePickersTest, OnlyTranscribedRecordingsAreOfferedNewestFirstAndATapPicksOne) {
  openWindow();
  auto answer = RecordFilePickerDialog::show(*overlay_, container_, {});
  waitForList("record_file_picker");
  EXPECT_EQ(text("record_file_picker_title"), "From Records");
  EXPECT_FALSE(find("record_file_picker_record_r2")) << "no transcript";
  EXPECT_EQ(text("record_file_picker_record_r3_name"), "Newer call");
  EXPECT_EQ(text("record_file_picker_record_r3_subtitle").find("Summary"), std::string::npos);
  // Only the part after the date is checked, from the separator on, so the test does not depend on
  // how the date is written.
  EXPECT_NE(text("record_file_picker_record_r1_subtitle").find(" | 2.0 KB | Summary"), std::string::npos);
  Gtk::Widget* newer = find("record_file_picker_record_r3");
  Gtk::Widget* older = find("record_file_picker_record_r1");
  int x = 0;
  int newerY = 0;
  int olderY = 0;
  // Both positions are taken relative to the window so that they can be compared. They mean
  // something only after layout, and waitForList has waited for a painted frame.
  newer->translate_coordinates(*window_, 0, 0, x, newerY);
  older->translate_coordinates(*window_, 0, 0, x, olderY);
  EXPECT_LT(newerY, olderY) << "newest first";
  ASSERT_TRUE(test::saveScreenshot(*window_, "record_file_picker_1280"));
  press("record_file_picker_record_r1");
  const RecordFilePickerDialog::Result result = test::runUntilComplete(std::move(answer));
  // The result is an optional around a pointer, and both are checked before the id is read.
  ASSERT_TRUE(result && *result);
  EXPECT_EQ((*result)->id, "r1");

  // With r1 and r3 excluded only r2 is left, and it has no transcript, so the picker is empty
  // although the backend still returns three recordings.
  auto none = RecordFilePickerDialog::show(*overlay_, container_, {"r1", "r3"});
  waitForList("record_file_picker");
  EXPECT_EQ(text("record_file_picker_empty_text"), "No completed records available");
  press("record_file_picker_close");
  EXPECT_FALSE(test::runUntilComplete(std::move(none)));
}

TEST_F(ExistingFilePickersTest, TheEntriesOpenThePickersPassOnWhatIsPickedAndDismissingCallsNothing) {
  openWindow();
  std::vector<FilesSourceAction> entries = actions();
  ASSERT_EQ(entries.size(), 2U);
  EXPECT_EQ(entries[0].label, "From Assessments");
  EXPECT_EQ(entries[1].label, "From Records");

  // One way of closing a picker without a choice: the entry that opens it, the prefix of its
  // widget names and the suffix of the button.
  struct Dismissal {
    std::size_t entry;
    const char* prefix;
    const char* button;
  };
  for (const Dismissal& d :
       {Dismissal{0, "assessment_file_picker", "_close"}, Dismissal{0, "assessment_file_picker", "_cancel"},
        Dismissal{1, "record_file_picker", "_close"}, Dismissal{1, "record_file_picker", "_cancel"}}) {
    SCOPED_TRACE(std::string(d.prefix) + d.button);
    entries[d.entry].onSelected(*overlay_);
    waitForList(d.prefix);
    press(std::string(d.prefix) + d.button);
    // Both runs for a picker use the same widget names, so the first dialog has to be gone before
    // the next opens; otherwise the next wait could find the old one.
    ASSERT_TRUE(test::runLoopUntil([&] { return find(d.prefix) == nullptr; }));
    settle();
  }
  EXPECT_TRUE(picked_.empty());

  entries[0].onSelected(*overlay_);
  waitForList("assessment_file_picker");
  EXPECT_FALSE(find("assessment_file_picker_file_held")) << "the host's own files are left out";
  // Ticked in the opposite order to the list; the host still gets "f1 f3", in a single call.
  tick("assessment_file_picker_file_f3");
  tick("assessment_file_picker_file_f1");
  press("assessment_file_picker_confirm");
  ASSERT_TRUE(test::runLoopUntil([this] { return !picked_.empty(); }));
  EXPECT_EQ(picked_, (std::vector<std::string>{"f1 f3"}));

  entries[1].onSelected(*overlay_);
  waitForList("record_file_picker");
  press("record_file_picker_record_r3");
  // The first pick is still in picked_, so the recording is the second element, and it arrives as
  // a list of one file.
  ASSERT_TRUE(test::runLoopUntil([this] { return picked_.size() == 2; }));
  EXPECT_EQ(picked_.back(), "r3");

  entries[1].onSelected(*overlay_);
  waitForList("record_file_picker");
  // The picker is still open and can still be tapped, but the host's scope has ended, so the pick
  // must not reach the callback. This comes last because the entries share the scope and would
  // pass on nothing afterwards.
  scope_.cancel();
  press("record_file_picker_record_r1");
  // Nothing can be waited for when the expected outcome is no call, so pending events are handled
  // first and the count is compared after that.
  settle();
  EXPECT_EQ(picked_.size(), 2U) << "a pick after the host went is dropped";
}

}  // namespace
}  // namespace tessarel
