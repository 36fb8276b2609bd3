// The attachment picker in a real window over the assessment's files from the fake backend.

#include "app/widgets/shared/quote_attachment_picker_dialog.h"

#include <gtest/gtest.h>

#include <optional>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"

namespace tessarel::quote_attachment_picker_dialog_test {
namespace {

using SelectionAnswer = platform::Future<std::optional<QuoteAttachmentSelection>>;

constexpr const char* kFilesPath = "/go-api/assessments/a1/files";
// The entries differ in what a subtitle can use: i1 has a location, i2 only an image with a
// content type, and f1 a path.
constexpr const char* kFiles =
    R"({"images":[{"id":"i1","name":"Front","location":"North wall"},{"id":"i2","image":{"id":"s1","bucket":"b","key":"k","contentType":"image/png"}}],)"
    R"("files":[{"id":"f1","name":"Scope.pdf","path":"/quotes","status":"SUCCEEDED"},)"
    R"({"id":"f2","name":"Plan","status":"SUCCEEDED"}]})";

class QuoteAttachmentPickerDialogTest : public test::QuoteDialogsTest {
 protected:
  // initial is the choice the dialog starts from, as when a user opens the picker again.
  void open(QuoteAttachmentSelection initial = {}) {
    openWindow();
    answer_.emplace(QuoteAttachmentPickerDialog::show(*overlay_, container_, "a1", std::move(initial)));
    // The spinner goes when the read has ended, well or badly, so the failure test can use open()
    // as well.
    test::runLoopUntil([this] { return find("quote_attachment_picker_spinner") == nullptr; });
    settle();
  }
  // Takes the Future out of answer_, so it is good for one call after each open().
  std::optional<QuoteAttachmentSelection> answer() { return test::runUntilComplete(std::move(*answer_)); }

  std::optional<SelectionAnswer> answer_;
};

TEST(QuoteAttachmentPickerRulesTest, SubtitlesFallBackToTheContentTypeThenTheKind) {
  // The fields are filled from the weakest to the strongest: nothing gives "Image", a content type
  // replaces that, and a location wins over both.
  AssessmentImage image;
  EXPECT_EQ(quoteAttachmentImageSubtitle(image), "Image");
  image.image = std::make_shared<S3Object>();
  image.image->contentType = "image/png";
  EXPECT_EQ(quoteAttachmentImageSubtitle(image), "image/png");
  image.location = "Roof";
  EXPECT_EQ(quoteAttachmentImageSubtitle(image), "Roof");
  AssessmentFile file(nullptr, "f", std::nullopt);
  EXPECT_EQ(quoteAttachmentFileSubtitle(file), "File");
  file.path = "/a";
  EXPECT_EQ(quoteAttachmentFileSubtitle(file), "/a");
  // Toggling removes an id that is there and appends one that is not: a, b loses a, then gains c
  // at the end, giving b, c.
  std::vector<std::string> ids{"a", "b"};
  toggleQuoteAttachmentId(ids, "a");
  toggleQuoteAttachmentId(ids, "c");
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "c"}));
}

TEST_F(QuoteAttachmentPickerDialogTest, ImagesComeFirstAndApplyGivesTheChoiceWithIdsNotOnTheAssessment) {
  backend_.respond("GET", kFilesPath, 200, kFiles);
  // "gone" is not among the files in the reply. It gets no row to untick, yet it must not be lost
  // from the choice.
  open({.fileIds = {"gone"}, .imageIds = {}});
  EXPECT_EQ(text("quote_attachment_picker_title"), "Attach assessment files");
  EXPECT_EQ(text("quote_attachment_picker_images_header"), "Images");
  EXPECT_EQ(text("quote_attachment_picker_files_header"), "Files");
  EXPECT_EQ(text("quote_attachment_picker_image_i1_subtitle"), "North wall");
  EXPECT_EQ(text("quote_attachment_picker_image_i2_subtitle"), "image/png");
  EXPECT_EQ(text("quote_attachment_picker_file_f1_subtitle"), "/quotes");
  EXPECT_EQ(text("quote_attachment_picker_count"), "1 selected") << "an id not on the assessment counts";
  tick("quote_attachment_picker_file_f2");
  tick("quote_attachment_picker_image_i1");
  // One count covers both kinds: the id carried in, one file and one image.
  EXPECT_EQ(text("quote_attachment_picker_count"), "3 selected");
  (void)test::waitForPaintedFrame(*overlay_);
  ASSERT_TRUE(test::saveScreenshot(*window_, "quote_attachment_picker_1280"));
  press("quote_attachment_picker_apply");
  // The id carried in keeps its place and f2 is added after it.
  EXPECT_EQ(answer(), (QuoteAttachmentSelection{.fileIds = {"gone", "f2"}, .imageIds = {"i1"}}));
}

TEST_F(QuoteAttachmentPickerDialogTest, AnAssessmentWithImagesOnlyShowsNoFilesSectionAndCancelGivesNone) {
  backend_.respond("GET", kFilesPath, 200, R"({"images":[{"id":"i1"}]})");
  open();
  EXPECT_NE(find("quote_attachment_picker_images_header"), nullptr);
  // With no files in the reply the header is not built at all, so the lookup gives null.
  EXPECT_EQ(find("quote_attachment_picker_files_header"), nullptr);
  tick("quote_attachment_picker_image_i1");
  press("quote_attachment_picker_cancel");
  // The tick made before Cancel is dropped: an empty answer tells the caller to keep what it had,
  // unlike an applied choice with no ids.
  EXPECT_EQ(answer(), std::nullopt);
}

TEST_F(QuoteAttachmentPickerDialogTest, NoFilesAndAFailedReadEachSayItAndApplyKeepsTheChoice) {
  // Neither list is in the reply, which counts as an assessment with nothing to attach and not as
  // a failure.
  backend_.respond("GET", kFilesPath, 200, "{}");
  open();
  EXPECT_EQ(text("quote_attachment_picker_empty"), "No files or images are available on this assessment.");
  press("quote_attachment_picker_close");
  EXPECT_EQ(answer(), std::nullopt);

  // The status is 200 and the JSON is valid, but files is a number, so it is reading the reply
  // that fails. This reply takes the place of the earlier one for the same path.
  backend_.respond("GET", kFilesPath, 200, R"({"files":7})");
  window_.reset();
  test::pumpEvents();
  open({.fileIds = {"f1"}});
  EXPECT_TRUE(text("quote_attachment_picker_error").starts_with("Failed to load files: "));
  // Apply still works after a failed read and gives back the choice the dialog was opened with, so
  // a failure does not cost the user earlier picks.
  press("quote_attachment_picker_apply");
  EXPECT_EQ(answer(), (QuoteAttachmentSelection{.fileIds = {"f1"}}));
}

}  // namespace
}  // namespace tessarel::quote_attachment_picker_dialog_test
