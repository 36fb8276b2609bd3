// The assessment image, property image, company logo and document uploads.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/property.h"
#include "shared/src/models/user.h"
#include "shared/src/storage/assessment_image_upload_service.h"
#include "shared/src/storage/company_logo_upload_service.h"
#include "shared/src/storage/document_upload_service.h"
#include "shared/src/storage/file_upload_service.h"
#include "shared/src/storage/property_image_upload_service.h"
#include "tests/shared/src/api/http_test_support.h"
#include "tests/shared/src/storage/upload_test_support.h"

namespace tessarel::test {
namespace {

using ImageUploads = UploadTest;

// The assessment is parsed from JSON that holds nothing but an id. That is enough for the uploads
// here, because the link sent to the backend names the assessment by id alone.
std::shared_ptr<Assessment> assessmentWithId(const std::string& id) {
  return std::make_shared<Assessment>(Assessment::fromJson(Json({{"id", id}})));
}

// The token is cancelled before an upload starts, so the cases check one rule across the services:
// the cancellation reaches the caller as a cancellation, not wrapped in the service's own error
// such as IMAGE_UPLOAD_ERROR, and it leaves no trace in the log or on the backend.
TEST_F(ImageUploads, ACancelledUploadFailsAsItselfUnwrappedAndUnloggedAndSendsNothing) {
  platform::CancellationScope scope;
  scope.cancel();
  const platform::CancellationToken cancelled = scope.token();
  const PlatformFile photo = fileWith("photo.jpg", "jpeg bytes");
  auto property = std::make_shared<Property>(Property::fromJson(Json({{"id", "p1"}})));
  struct Case {
    std::string name;
    std::function<platform::Future<void>()> upload;
  };
  // The uploads return futures of different types. Awaiting one and dropping its value lets them
  // all fit the single signature in Case, while a failure is rethrown by co_await and still
  // reaches the loop below. The future is taken by value so that it lives in the coroutine's frame
  // while it is suspended.
  const auto discard = [](auto future) -> platform::Future<void> { (void)co_await future; };
  // The call with a list of images matters most here: it skips an image that fails for another
  // reason, but a cancellation must end the whole call. The lambdas capture by reference, which
  // holds because they run while this test's locals are alive.
  const std::vector<Case> cases = {
      {"stored content",
       [&] { return discard(BaseUploadService::uploadToS3(photo, "image/jpeg", nullptr, cancelled)); }},
      {"assessment image",
       [&] {
         return discard(
             AssessmentImageUploadService::uploadSingleImage(assessmentWithId("a1"), Json::object(), photo, cancelled));
       }},
      {"assessment images",
       [&] {
         return discard(
             AssessmentImageUploadService::uploadImages(assessmentWithId("a1"), Json::object(), {photo}, cancelled));
       }},
      {"property image",
       [&] { return discard(PropertyImageUploadService::uploadPropertyImage(photo, property, cancelled)); }},
      {"document", [&] { return discard(DocumentUploadService::uploadPdf(fileWith("a.pdf", "%PDF"), cancelled)); }},
      {"company logo",
       [&] {
         return discard(
             CompanyLogoUploadService::uploadCompanyLogo(fileWith("logo.png", "png"), "co-1", nullptr, cancelled));
       }},
      {"library file",
       [&] { return discard(FileUploadService::uploadUserFile(client_, photo, std::nullopt, cancelled)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count is taken before the upload starts, so messages that were already in the buffer do
    // not matter.
    const std::size_t logged = loggedMessages().size();
    platform::Future<void> uploading = c.upload();
    // The loop is run until the future is ready without taking its result, so that the error can
    // be inspected afterwards as a value. ASSERT ends the test here if the future never completes,
    // before error() is read.
    ASSERT_TRUE(runLoopUntil([&uploading] { return uploading.isReady(); }));
    EXPECT_TRUE(platform::isCancellation(uploading.error()));
    // The object store listens on the same backend, so an empty list rules out an object PUT as
    // well as a REST call. The list is not cleared between cases, and a request made by one case
    // would also fail the ones after it.
    EXPECT_TRUE(backend_.requests().empty());
    EXPECT_EQ(loggedMessages().size(), logged);
  }
}

TEST_F(ImageUploads, AnImageIsStoredAsJpegWithoutExtensionAndLinkedWithTheMetadataInOrder) {
  backend_.respond("POST", "/go-api/assessment-images", 201, R"({"id":"img-1","name":"roof"})");
  // The four fields cover three outcomes: description and authenticity are passed on, location is
  // left out because it is null, and other is left out because the link has no such field.
  const Json metadata{{"description", "Hail damage"}, {"location", nullptr}, {"authenticity", 0.9}, {"other", 1}};

  auto images = runUntilComplete(
      AssessmentImageUploadService::uploadImages(assessmentWithId("a1"), metadata, {fileWith("roof", "roof bytes")}));

  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->id, "img-1");
  ASSERT_NE(images[0]->image, nullptr);
  EXPECT_EQ(images[0]->image->id, "object-1");
  EXPECT_EQ(Json::parse(requestsTo("POST", "/go-api/s3-objects").at(0).body)["contentType"], "image/jpeg");
  // The whole text is compared, so the order of the fields counts, and so does the absence of
  // location and other. The name comes from the file, as the metadata gives none.
  EXPECT_EQ(requestsTo("POST", "/go-api/assessment-images").at(0).body,
            R"({"name":"roof","isChecked":false,"status":"NOT_STARTED","image":{"id":"object-1"},)"
            R"("assessment":{"id":"a1"},"description":"Hail damage","authenticity":0.9})");
}

TEST_F(ImageUploads, ANamedCallNamesEveryImageAndKnownContentStillGetsAnImageRecord) {
  backend_.respond("POST", "/go-api/assessment-images", 201, R"({"id":"img"})");
  // Both files hold the same bytes and so share one content key, while the name in the metadata
  // takes the place of a.jpg and b.png.
  auto images = runUntilComplete(AssessmentImageUploadService::uploadImages(
      assessmentWithId("a1"), Json{{"name", "Front"}}, {fileWith("a.jpg", "same"), fileWith("b.png", "same")}));

  EXPECT_EQ(images.size(), 2u);
  const auto links = requestsTo("POST", "/go-api/assessment-images");
  ASSERT_EQ(links.size(), 2u);
  for (const auto& link : links) EXPECT_EQ(Json::parse(link.body)["name"], "Front");
  // Two images were linked, but the content was sent once and one stored-file record exists:
  // content that is already known skips the upload and not the link.
  EXPECT_EQ(requestsTo("PUT", objectPath(contentKeyOf("same"))).size(), 1u);
  EXPECT_EQ(records_.count(), 1u);
}

TEST_F(ImageUploads, AFailedImageIsRaisedWithItsCodeAndSkippedAmongSeveral) {
  // The replies are handed out in order, so the first link, for bad.jpg, gets the 422 and the
  // second, for good.jpg, the 201. The contents differ to give each image its own stored object.
  backend_.script("POST", "/go-api/assessment-images",
                  {FakeResponse{.status = 422, .body = R"({"error":"bad image"})"},
                   FakeResponse{.status = 201, .body = R"({"id":"img-2"})"}});
  auto images = runUntilComplete(AssessmentImageUploadService::uploadImages(
      assessmentWithId("a1"), Json::object(), {fileWith("bad.jpg", "1"), fileWith("good.jpg", "2")}));
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->id, "img-2");
  const auto messages = loggedMessages();
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.starts_with("Error uploading image bad.jpg: "); }));

  // A single upload has no other images to go on with, so the same refusal is raised to the caller
  // instead of being logged and skipped.
  backend_.respond("POST", "/go-api/assessment-images", 422, R"({"error":"bad image"})");
  auto error = apiFailureOf(
      AssessmentImageUploadService::uploadSingleImage(assessmentWithId("a1"), Json::object(), fileWith("c.jpg", "3")));
  EXPECT_EQ(error->code(), "IMAGE_UPLOAD_ERROR");
  // The message is nested: the upload's own prefix comes first, then that of the step that failed.
  EXPECT_TRUE(error->message().starts_with("Failed to upload image: Failed to create assessment image: "))
      << error->message();
}

TEST_F(ImageUploads, DeletingAnImageDropsItOnlyWhenTheBackendDidSo) {
  auto assessment = assessmentWithId("a1");
  // The slash in the id shows that the id is sent encoded. The backend records paths decoded,
  // which is why the replies below are registered under img/1.
  auto image = std::make_shared<AssessmentImage>(AssessmentImage::fromJson(Json({{"id", "img/1"}})));
  assessment->images = {image, std::make_shared<AssessmentImage>(AssessmentImage::fromJson(Json({{"id", "img-2"}})))};

  backend_.respond("DELETE", "/go-api/assessment-images/img/1", 403, R"({"error":"no"})");
  auto error = apiFailureOf(AssessmentImageUploadService::deleteImage(assessment, image));
  EXPECT_EQ(error->code(), "IMAGE_DELETE_ERROR");
  // After the 403 both images must still be there, so the list may change only once the backend
  // has answered with success.
  EXPECT_EQ(assessment->images.size(), 2u);

  backend_.respond("DELETE", "/go-api/assessment-images/img/1", 204, "");
  runUntilComplete(AssessmentImageUploadService::deleteImage(assessment, image));
  ASSERT_EQ(assessment->images.size(), 1u);
  EXPECT_EQ(assessment->images[0]->id, "img-2");
}

// The second upload has the same bytes, so it finds the first one's record by hash and returns the
// same id. The link is posted again all the same, and the property's list grows to two entries.
TEST_F(ImageUploads, APropertyPhotoAddedTwiceReusesOneRecordButIsLinkedTwice) {
  auto property = std::make_shared<Property>(Property::fromJson(Json({{"id", "p1"}})));
  backend_.respond("POST", "/go-api/properties/p1/images", 200, "{}");

  auto first = runUntilComplete(PropertyImageUploadService::uploadPropertyImage(fileWith("front", "facade"), property));
  auto second =
      runUntilComplete(PropertyImageUploadService::uploadPropertyImage(fileWith("front", "facade"), property));

  EXPECT_EQ(first->id, second->id);
  EXPECT_EQ(Json::parse(requestsTo("POST", "/go-api/s3-objects").at(0).body)["contentType"], "image/jpeg");
  const auto links = requestsTo("POST", "/go-api/properties/p1/images");
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].body, R"({"image":{"id":"object-1"}})");
  EXPECT_EQ(property->images.size(), 2u);

  backend_.respond("POST", "/go-api/properties/p1/images", 400, R"({"error":"no"})");
  auto error = apiFailureOf(PropertyImageUploadService::uploadPropertyImage(fileWith("back.png", "b"), property));
  EXPECT_EQ(error->code(), "PROPERTY_IMAGE_UPLOAD_ERROR");
  EXPECT_TRUE(error->message().starts_with("Failed to upload property image: Failed to add image to property: "));
  // The refused link adds nothing: the list still has the two entries from before.
  EXPECT_EQ(property->images.size(), 2u);
}

// The limit is 2 * 1024 * 1024 = 2097152 bytes and is inclusive, so 2097153 is the smallest size
// refused. The type is judged by the extension in either case, as logo.SVG shows. A name without
// an extension is refused here, whereas assessment and property images fall back to JPEG.
TEST_F(ImageUploads, ALogoMustHaveAnImageTypeAndAtMostTwoMebibytes) {
  struct Case {
    std::string name;
    std::size_t size;
    std::string refusal;  // empty: accepted
  };
  const std::string invalidType = "Invalid file type. Allowed types: jpg, jpeg, png, gif, webp, svg";
  const std::vector<Case> cases{{"logo.png", 2097152, ""},
                                {"logo.SVG", 10, ""},
                                {"logo.png", 2097153, "File size exceeds 2MB limit"},
                                {"logo", 10, invalidType},
                                {"logo.tif", 10, invalidType}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.size));
    auto upload = CompanyLogoUploadService::uploadCompanyLogo(fileWith(c.name, std::string(c.size, 'x')), "c1");
    if (c.refusal.empty()) {
      EXPECT_NE(runUntilComplete(upload, 30s), nullptr);
    } else {
      EXPECT_EQ(failureOf<std::invalid_argument>(upload).what(), c.refusal);
    }
  }
}

TEST_F(ImageUploads, ReplacingACompanyLogoKeepsTheAvatarRecordId) {
  // The planted record has no fileHash, so looking up the new content finds nothing and the upload
  // goes on to change the existing record av-1.
  records_.plant(Json({{"id", "av-1"}, {"bucket", Config::bucket()}, {"key", "old"}}));
  auto company = std::make_shared<User>(
      User::fromJson(Json({{"id", "c1"}, {"avatar", {{"id", "av-1"}, {"bucket", Config::bucket()}, {"key", "old"}}}})));
  backend_.respond("PATCH", "/go-api/companies/c1", 200, R"({"id":"c1","name":"Roofers"})");

  const User updated = runUntilComplete(CompanyLogoUploadService::updateUserLogo(fileWith("new.png", "new"), company));

  EXPECT_EQ(updated.id, "c1");
  // The company is sent only the avatar's id, which has not changed. The new key travels in the
  // separate PATCH of the stored-file record.
  EXPECT_EQ(requestsTo("PATCH", "/go-api/companies/c1").at(0).body, R"({"avatar":{"id":"av-1"}})");
  // The company passed in is updated in place, in addition to the user that is returned.
  EXPECT_EQ(company->avatar->key, contentKeyOf("new"));
  EXPECT_EQ(requestsTo("PATCH", "/go-api/s3-objects/av-1").size(), 1u);
}

TEST_F(ImageUploads, DocumentsAreStoredAsPdfAndFailuresSayWhat) {
  auto stored = runUntilComplete(DocumentUploadService::uploadPdf(fileWith("deed.PDF", "%PDF deed")));
  EXPECT_EQ(stored->contentType, "application/pdf");
  EXPECT_TRUE(DocumentUploadService::isPdfFile(PlatformFile("/x/DEED.PDF")));
  EXPECT_FALSE(DocumentUploadService::isPdfFile(PlatformFile("/x/deed.docx")));

  // The path does not exist, so the failure comes from reading the file. It arrives through the
  // future as a runtime_error with the upload's prefix.
  auto failure = failureOf<std::runtime_error>(DocumentUploadService::uploadPdf(PlatformFile("/nonexistent/a.pdf")));
  EXPECT_TRUE(std::string(failure.what()).starts_with("Error uploading PDF: ")) << failure.what();
}

}  // namespace
}  // namespace tessarel::test
