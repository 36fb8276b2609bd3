/*
 * Covers the pure parts of a chat upload, with no backend or event loop. They follow the order of
 * an upload: the name decides between image and document, a record is built for the stored object,
 * the outcome becomes toasts, and the picked names are matched to records to give the chat's
 * attachments.
 */
#include "app/services/chat/assessment_chat_upload.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"

namespace tessarel::assessment_chat_upload_test {
namespace {

using Toasts = std::vector<std::pair<ChatNotifyLevel, std::string>>;

std::shared_ptr<AssessmentImage> image(const std::string& id, const std::string& name) {
  auto created = std::make_shared<AssessmentImage>();
  created->id = id;
  created->name = name;
  return created;
}

std::shared_ptr<AssessmentFile> file(const std::string& id, const std::string& name) {
  return std::make_shared<AssessmentFile>(nullptr, id, name);
}

TEST(AssessmentChatUploadTest, ImagesAreKnownByTheirLowerCasedExtension) {
  // Mixed case is spread over the list, so a comparison without lower-casing would fail on a.JPEG,
  // f.TIFF and x.y.Png.
  for (const char* name : {"a.jpg", "a.JPEG", "b.png", "c.gif", "d.webp", "e.bmp", "f.TIFF", "g.svg", "x.y.Png"}) {
    EXPECT_TRUE(isAssessmentChatImageName(name)) << name;
  }
  // The near misses: the last extension decides, so a.jpg.pdf is no image; a bare "jpg" has no
  // extension; and a.tif is refused although tiff is accepted.
  for (const char* name : {"a.heic", "a.pdf", "jpg", "a.jpg.pdf", "a.", "", "a.tif", "a.jpgx"}) {
    EXPECT_FALSE(isAssessmentChatImageName(name)) << name;
  }
}

// The dumps pin the order of the keys as well as the values. The image record carries a status and
// the assessment's id; the file record has neither, and its function takes no assessment.
TEST(AssessmentChatUploadTest, RecordsCarryTheNameTheStoredObjectAndTheAssessment) {
  EXPECT_EQ(assessmentChatImageRecord("roof.jpg", "o1", "a1").dump(),
            R"({"name":"roof.jpg","isChecked":false,"status":"NOT_STARTED","image":{"id":"o1"},)"
            R"("assessment":{"id":"a1"}})");
  EXPECT_EQ(assessmentChatFileRecord("plan.pdf", "o2").dump(),
            R"({"name":"plan.pdf","isChecked":false,"file":{"id":"o2"}})");
}

// The two toasts are independent: a count of 0 drops the success text, a missing error drops the
// failure text, and when both appear the success comes first.
TEST(AssessmentChatUploadTest, TheToastsCountTheUploadsAndGiveTheLastError) {
  const struct {
    std::size_t uploaded;
    std::optional<std::string> lastError;
    Toasts toasts;
  } cases[] = {
      {0, std::nullopt, {}},
      {1, std::nullopt, {{ChatNotifyLevel::info, "Uploaded 1 file successfully."}}},
      {2, std::nullopt, {{ChatNotifyLevel::info, "Uploaded 2 files successfully."}}},
      {1,
       "quota exceeded",
       {{ChatNotifyLevel::info, "Uploaded 1 file successfully."},
        {ChatNotifyLevel::error, "Some files failed to upload: quota exceeded"}}},
      {0, "offline", {{ChatNotifyLevel::error, "Some files failed to upload: offline"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(assessmentChatUploadToasts(c.uploaded, c.lastError), c.toasts)
        << c.uploaded << " uploaded, error " << c.lastError.value_or("none");
  }
}

// Names that occur twice are settled differently: plan.pdf is listed as f1 and f3 and gives f3,
// while roof.jpg was created as i1 and i2 and gives i1. later.docx and lost.png match nothing and
// are skipped, so five picks leave three attachments in the order picked.
TEST(AssessmentChatUploadTest, AttachmentsFollowThePickOrderAndLeaveOutWhatIsNotListedYet) {
  const std::vector<std::string> picked = {"plan.pdf", "roof.jpg", "later.docx", "photo.heic", "lost.png"};
  const auto attachments =
      assessmentChatAttachments(picked, {image("i1", "roof.jpg"), image("i2", "roof.jpg")},
                                {file("f1", "plan.pdf"), file("f2", "photo.heic"), file("f3", "plan.pdf")});
  ASSERT_EQ(attachments.size(), 3U);
  EXPECT_EQ(attachments[0].toJson().dump(), R"({"uid":"f3","name":"plan.pdf","isImage":false})")
      << "the last listed file of the name";
  EXPECT_EQ(attachments[1].toJson().dump(), R"({"uid":"i1","name":"roof.jpg","isImage":true})")
      << "the first created image of the name";
  EXPECT_EQ(attachments[2].toJson().dump(), R"({"uid":"f2","name":"photo.heic","isImage":false})")
      << "heic goes as a document";
}

}  // namespace
}  // namespace tessarel::assessment_chat_upload_test
