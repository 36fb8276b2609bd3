/*
 * Checks how a batch of photo uploads and the deletion of one photo report their outcome and
 * change the property's images. Uploads count as saved when at least one photo got through, and
 * the failed ones show up in the log instead of the message. A delete changes the images after the
 * backend has agreed. Both tests run against the fake backend with replies set in advance.
 */
#include "app/services/providers/property_photos.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/property.h"
#include "shared/src/models/s3_object.h"
#include "tests/shared/src/storage/upload_test_support.h"

namespace tessarel::test {
namespace {

using PropertyPhotos = UploadTest;

TEST_F(PropertyPhotos, OneFailingPhotoOfThreeIsSkippedAndNoneMadeItIsAFailure) {
  auto property = std::make_shared<Property>("p1");
  EXPECT_EQ(photosUploadingMessage(3), "Uploading 3 photo(s)...");
  // The replies are handed out in order, so the 500 meets b.jpg. An empty object is enough for an
  // upload to count, which makes two of three.
  backend_.script("POST", "/go-api/properties/p1/images",
                  {FakeResponse{.status = 200, .body = "{}"}, FakeResponse{.status = 500, .body = R"({"error":"x"})"},
                   FakeResponse{.status = 200, .body = "{}"}});
  PropertyWriteOutcome outcome = runUntilComplete(
      uploadPropertyPhotos(property, {fileWith("a.jpg", "a"), fileWith("b.jpg", "b"), fileWith("c.jpg", "c")}));
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.message, "Successfully uploaded 2 photo(s)");
  EXPECT_EQ(property->images.size(), 2U);
  const auto messages = loggedMessages();
  // The message gives just the number uploaded; the name of the skipped photo is found in the log.
  EXPECT_TRUE(
      std::ranges::any_of(messages, [](const std::string& m) { return m.starts_with("Error uploading b.jpg: "); }));

  // One photo and one failure leave nothing uploaded, which is the case that turns the outcome
  // into a failure. The images stay at the two from before.
  backend_.respond("POST", "/go-api/properties/p1/images", 500, R"({"error":"x"})");
  outcome = runUntilComplete(uploadPropertyPhotos(property, {fileWith("d.jpg", "d")}));
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.message, "Failed to upload photos");
  EXPECT_EQ(property->images.size(), 2U);
}

TEST_F(PropertyPhotos, ADeletedPhotoLeavesTheRecordOnlyOnceTheBackendDeletedIt) {
  auto property = std::make_shared<Property>("p1");
  property->images = {std::make_shared<S3Object>("i1", "b", "a.jpg"), std::make_shared<S3Object>("i2", "b", "b.jpg")};
  // The 403 must leave both images in place, so that the second call can still find i1 and remove
  // it.
  backend_.script("DELETE", "/go-api/properties/p1/images/i1",
                  {FakeResponse{.status = 403, .body = R"({"error":"no"})"}, FakeResponse{.status = 204}});
  PropertyWriteOutcome outcome = runUntilComplete(deletePropertyPhoto(container_, property, "i1"));
  EXPECT_TRUE(outcome.message.starts_with("Error deleting photo: ")) << outcome.message;
  EXPECT_EQ(property->images.size(), 2U);
  outcome = runUntilComplete(deletePropertyPhoto(container_, property, "i1"));
  EXPECT_EQ(outcome.message, "Photo deleted successfully");
  ASSERT_EQ(property->images.size(), 1U);
  EXPECT_EQ(property->images[0]->id, "i2");
}

}  // namespace
}  // namespace tessarel::test
