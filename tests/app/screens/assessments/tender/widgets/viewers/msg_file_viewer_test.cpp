/*
 * Checks an email preview viewer, from its loading state to the header rows, body, attachments and
 * errors. The viewer asks a loader for each preview, and the scripted loader here leaves that
 * request open until the test completes or fails it. This lets a test look at the window during
 * loading, answer two files out of order or answer after the viewer is gone. After an answer the
 * tests run the main loop before reading the labels.
 */
#include "app/screens/assessments/tender/widgets/viewers/msg_file_viewer.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/screens/assessments/tender/widgets/viewers/viewer_window_test_support.h"

namespace tessarel::msg_file_viewer_test {
namespace {

// Previews answered by hand: each call waits on its own completer, recorded by file id.
struct ScriptedPreviews {
  // The newest request for a file is at the back. Calling back() needs at least one, so the viewer
  // must have asked before a test answers.
  std::map<std::string, std::vector<platform::Completer<MsgPreview>>> calls;
  MsgFileViewer::PreviewLoader loader() {
    // The loader points back to this struct, which must outlive the viewer; as a fixture member it
    // outlives the viewers local to a test.
    return [this](std::string assessmentId, std::string fileId) {
      lastAssessmentId = std::move(assessmentId);
      calls[fileId].emplace_back();
      return calls[fileId].back().future();
    };
  }
  std::string lastAssessmentId;
};

std::shared_ptr<AssessmentFile> msgFile(const std::string& id, const std::string& name) {
  return std::make_shared<AssessmentFile>(std::make_shared<S3Object>("s3-" + id, "bucket", id), id, name);
}

// No CC is set, so its row should be missing. The sizes test rounding: 1536 / 1024 is 1.5 KB, and
// 2400000 / 1048576 is about 2.29, shown as 2.3 MB.
MsgPreview sitePreview() {
  MsgPreview preview;
  preview.subject = "RE: Site access";
  preview.from = "Site Manager <site@example.com>";
  preview.to = "Estimating <estimating@example.com>";
  preview.date = "Tue, 4 Jun 2024 09:12:00 +1000";
  preview.body = "Access is from the **rear lane** between 7am and 4pm.\n\nPlease bring inductions.";
  preview.bodyFormat = "Markdown";
  MsgAttachment plan;
  plan.name = "Site plan.PDF";
  plan.size = 1536;
  MsgAttachment photos;
  photos.name = "Photos.zip";
  photos.contentType = "application/zip";
  photos.size = 2400000;
  preview.attachments = {plan, photos};
  return preview;
}

// Compares whole labels, so "To:" is not matched by a longer text that contains it.
bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class MsgFileViewerTest : public test::ViewerWindowTest {
 protected:
  void waitLoaded(MsgFileViewer& viewer) {
    ASSERT_TRUE(test::runLoopUntil([&] { return !viewer.loading(); }));
    settle();
  }
  ScriptedPreviews previews_;
};

TEST_F(MsgFileViewerTest, APreviewShowsItsSetHeaderRowsPlainMarkdownCapitalsAndTheAttachments) {
  MsgFileViewer viewer("a-1", msgFile("m-1", "RE: Site access.msg"), previews_.loader());
  show(viewer, 800, 600);
  // The request is still open at this point, so the loading state stays up for as long as the test
  // needs.
  EXPECT_TRUE(shown("msg_file_viewer_loading"));
  EXPECT_EQ(textOf("file_viewer_toolbar_badge"), "MSG");
  EXPECT_EQ(previews_.lastAssessmentId, "a-1");
  previews_.calls["m-1"].back().complete(sitePreview());
  waitLoaded(viewer);
  const std::vector<std::string> texts = textsIn(viewer);
  EXPECT_EQ(textOf("msg_file_viewer_subject"), "RE: Site access");
  EXPECT_TRUE(contains(texts, "From:"));
  EXPECT_TRUE(contains(texts, "To:"));
  EXPECT_FALSE(contains(texts, "CC:"));
  EXPECT_TRUE(contains(texts, "Date:"));
  // "Markdown" in capitals is plain text: the stars stay.
  EXPECT_NE(textOf("msg_file_viewer_body").find("**rear lane**"), std::string::npos);
  EXPECT_TRUE(contains(texts, "Attachments (2)"));
  EXPECT_TRUE(contains(texts, "1.5 KB"));
  EXPECT_TRUE(contains(texts, "2.3 MB"));
  (void)test::saveScreenshot(window_, "msg_file_viewer_800.png");
  // Puts the same loaded viewer back at a wider size, with no second preview request to answer.
  show(viewer, 1280, 800);
  (void)test::saveScreenshot(window_, "msg_file_viewer_1280.png");
}

TEST_F(MsgFileViewerTest, NoHeaderAtAllShowsNoSubjectAndNoBody) {
  MsgFileViewer viewer("a-1", msgFile("m-2", "blank.msg"), previews_.loader());
  show(viewer, 800, 600);
  // An answer with its fields left at their defaults is a success, not an error: subject and body
  // get placeholder texts.
  previews_.calls["m-2"].back().complete(MsgPreview{});
  waitLoaded(viewer);
  EXPECT_EQ(textOf("msg_file_viewer_subject"), "(No subject)");
  EXPECT_EQ(textOf("msg_file_viewer_body"), "(No message body)");
  // Null means that the attachments section is not in the tree at all, not merely hidden.
  EXPECT_EQ(find("msg_file_viewer_attachments"), nullptr);
}

TEST_F(MsgFileViewerTest, AFailedLoadShowsTheErrorAndRetryAsksAgain) {
  MsgFileViewer viewer("a-1", msgFile("m-3", "x.msg"), previews_.loader());
  show(viewer, 800, 600);
  previews_.calls["m-3"].back().completeError(std::make_exception_ptr(std::runtime_error("HTTP 502")));
  waitLoaded(viewer);
  // The label joins a fixed prefix with the message of the exception the loader failed with.
  EXPECT_EQ(textOf("msg_file_viewer_error_text"), "Failed to load email preview: HTTP 502");
  ASSERT_TRUE(shown("msg_file_viewer_retry"));
  dynamic_cast<Gtk::Button*>(find("msg_file_viewer_retry"))->clicked();
  // Read straight after the press with no loop run between, so Retry must call the loader within
  // its click handler. The next back() is then the second request.
  EXPECT_EQ(previews_.calls["m-3"].size(), 2U);
  previews_.calls["m-3"].back().complete(sitePreview());
  waitLoaded(viewer);
  EXPECT_TRUE(shown("msg_file_viewer_preview"));
}

TEST_F(MsgFileViewerTest, SwitchingFilesWhileTheFirstLoadsShowsOnlyTheSecond) {
  MsgFileViewer viewer("a-1", msgFile("a", "A.msg"), previews_.loader());
  show(viewer, 800, 600);
  viewer.update("a-1", msgFile("b", "B.msg"));
  MsgPreview b;
  b.subject = "From B";
  // Nothing pumps events after update, so it must have asked for the new file before returning.
  previews_.calls["b"].back().complete(b);
  waitLoaded(viewer);
  MsgPreview a;
  a.subject = "From A";
  // The older request is answered last; neither its subject nor its title may replace those of the
  // second file.
  previews_.calls["a"].back().complete(a);
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(textOf("msg_file_viewer_subject"), "From B");
  EXPECT_EQ(textOf("file_viewer_toolbar_title"), "B.msg");
}

TEST_F(MsgFileViewerTest, AViewerDestroyedMidLoadShowsNothingLater) {
  {
    MsgFileViewer viewer("a-1", msgFile("m-4", "x.msg"), previews_.loader());
    show(viewer, 800, 600);
    // Taken out of the window before it is destroyed, while its request is still open.
    overlay_.remove();
  }
  previews_.calls["m-4"].back().complete(sitePreview());
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(find("msg_file_viewer"), nullptr);
}

}  // namespace
}  // namespace tessarel::msg_file_viewer_test
