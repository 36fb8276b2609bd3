/*
 * Runs uploads against a fake backend and object store and checks which requests go out, in which
 * order and with which bodies. Content is stored under a key made from its SHA-256 hash, so the
 * usual path is a look-up by hash, then a PUT of the bytes and a POST of the record, the last two
 * only when the look-up finds nothing usable. Passing an existing record, or asking for no record,
 * skips the look-up. The tests at the end cover the helpers for content types, sizes, extensions
 * and keys, which need no backend.
 */
#include "shared/src/storage/base_upload_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shared/src/api/http_test_support.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/shared/src/files/log_records.h"

namespace tessarel::test {
namespace {

using Uploads = UploadTest;

constexpr const char* kPlan = "%PDF-1.7 plan of the ground floor";

TEST_F(Uploads, NewContentIsStoredUnderItsHashAndRegisteredAndTheSameBytesLaterOnlyAsk) {
  const std::string hex = BaseUploadService::computeSha256Hex(bytesOf(kPlan));
  // The key depends on the bytes alone; neither the file's name nor its upper-case extension
  // enters it.
  const std::string key = "content/sha256/" + hex;

  auto first = runUntilComplete(BaseUploadService::uploadToS3(fileWith("plan.PDF", kPlan), "application/pdf"));

  // The record is registered last, after the object it points to has been stored.
  EXPECT_EQ(requestLines(), (std::vector<std::string>{"GET /go-api/s3-objects/by-hash/" + hex, "PUT " + objectPath(key),
                                                      "POST /go-api/s3-objects"}));
  ASSERT_TRUE(store_.object(Config::bucket(), key));
  EXPECT_EQ(store_.object(Config::bucket(), key)->body, kPlan);
  // The body is compared as dumped text, so a renamed, added or missing field fails here.
  EXPECT_EQ(requestsTo("POST", "/go-api/s3-objects").at(0).body, Json({{"bucket", Config::bucket()},
                                                                       {"key", key},
                                                                       {"contentType", "application/pdf"},
                                                                       {"size", std::string(kPlan).size()},
                                                                       {"fileHash", hex}})
                                                                     .dump());
  EXPECT_EQ(first->id, "object-1");
  EXPECT_EQ(first->key, key);

  // Forgets the first upload's three requests, so that the list below holds the second upload's
  // alone.
  backend_.clearRequests();
  // Another name and another content type make no difference: the hash matches, so the first
  // record comes back and nothing is sent to the store.
  auto second = runUntilComplete(BaseUploadService::uploadToS3(fileWith("copy of plan.pdf", kPlan), "text/plain"));
  EXPECT_EQ(requestLines(), (std::vector<std::string>{"GET /go-api/s3-objects/by-hash/" + hex}));
  EXPECT_EQ(second->id, "object-1");
}

// The hash in the answer is compared with the one asked for. A mismatch is logged as a warning and
// handled like a miss, because reusing that record would tie the caller to other content.
TEST_F(Uploads, ARecordFoundByHashIsReusedOnlyWhenItHoldsThatHash) {
  const std::string hex = BaseUploadService::computeSha256Hex(bytesOf(kPlan));
  // A backend that answers the look-up with the record of other content.
  backend_.respond("GET", "/go-api/s3-objects/by-hash/" + hex, 200,
                   Json({{"id", "stale"}, {"key", "content/sha256/other"}, {"fileHash", "other"}}).dump());

  auto stored = runUntilComplete(BaseUploadService::uploadBytesToS3(bytesOf(kPlan), "application/pdf"));

  // This is the id of the newly registered record, not the "stale" one from the look-up.
  EXPECT_EQ(stored->id, "object-1");
  EXPECT_EQ(stored->fileHash, hex);
  EXPECT_EQ(requestsTo("PUT", objectPath("content/sha256/" + hex)).size(), 1u);
  EXPECT_EQ(test::matchingLogRecords({.level = "warn", .holds = {"hash"}}).size(), 1u);
}

TEST_F(Uploads, AnExistingRecordIsAlwaysUploadedAndUpdatedInPlace) {
  // Stores the bytes and registers a record for them, so a look-up by hash would find something if
  // one were made.
  runUntilComplete(BaseUploadService::uploadBytesToS3(bytesOf("old logo"), "image/png"));
  // The backend must know logo-7 as well, since the update is a PATCH on that id.
  records_.plant(Json({{"id", "logo-7"}, {"bucket", Config::bucket()}, {"key", "old"}, {"url", "https://kept"}}));
  auto existing = std::make_shared<S3Object>("logo-7", Config::bucket(), "old");
  existing->url = "https://kept";
  backend_.clearRequests();

  // The new bytes are already stored under a record: with an existing record that is not looked up.
  auto updated =
      runUntilComplete(BaseUploadService::uploadToS3(fileWith("logo.png", "old logo"), "image/png", existing));

  // Compares the pointers: the caller's own object is filled in and handed back, so whoever else
  // holds it sees the new key and content type.
  EXPECT_EQ(updated, existing);
  EXPECT_EQ(updated->id, "logo-7");
  EXPECT_EQ(updated->key, contentKeyOf("old logo"));
  EXPECT_EQ(updated->contentType, "image/png");
  // The upload sets no url, and the one already on the record must survive the update.
  EXPECT_EQ(updated->url, "https://kept");
  // Neither a GET by hash nor a POST appears: the bytes are sent again and the record keeps its
  // id.
  EXPECT_EQ(requestLines(), (std::vector<std::string>{"PUT " + objectPath(contentKeyOf("old logo")),
                                                      "PATCH /go-api/s3-objects/logo-7"}));
}

TEST_F(Uploads, UploadingWithoutARecordAlwaysStoresAndRegistersNothing) {
  // Puts the same content in the store beforehand, to show that this path sends it again all the
  // same.
  runUntilComplete(BaseUploadService::uploadBytesToS3(bytesOf("minutes"), "text/plain"));
  backend_.clearRequests();

  const UploadedS3Data data =
      runUntilComplete(BaseUploadService::uploadFileBytesToS3(fileWith("minutes.txt", "minutes"), "text/plain"));

  // The caller gets everything needed to register the object itself; size is the 7 bytes of
  // "minutes".
  EXPECT_EQ(data, (UploadedS3Data{.bucket = Config::bucket(),
                                  .key = contentKeyOf("minutes"),
                                  .contentType = "text/plain",
                                  .size = 7,
                                  .fileHash = BaseUploadService::computeSha256Hex(bytesOf("minutes"))}));
  EXPECT_EQ(requestLines(), (std::vector<std::string>{"PUT " + objectPath(contentKeyOf("minutes"))}));
}

TEST_F(Uploads, AnEmptyBucketFailsBeforeAnythingIsReadOrSent) {
  // Installs the storage again with an empty bucket name, replacing the fixture's setting for this
  // test.
  installStorage("");
  // The path does not exist, so reading the file first would end in a different failure than the
  // invalid_argument expected here.
  auto failure = failureOf<std::invalid_argument>(
      BaseUploadService::uploadToS3(PlatformFile("/nonexistent/plan.pdf"), "application/pdf"));
  EXPECT_STREQ(failure.what(), "S3 bucket cannot be empty");
  EXPECT_TRUE(backend_.requests().empty());
}

// Only a not-found answer means that the content is new. With a 403 it is unknown whether a record
// exists, so the error reaches the caller and neither a PUT nor a POST follows.
TEST_F(Uploads, ALookUpFailureOtherThanNotFoundAbortsTheUpload) {
  const std::string hex = BaseUploadService::computeSha256Hex(bytesOf(kPlan));
  backend_.respond("GET", "/go-api/s3-objects/by-hash/" + hex, 403, R"({"error":"forbidden"})");
  auto error = apiFailureOf(BaseUploadService::uploadBytesToS3(bytesOf(kPlan), "application/pdf"));
  EXPECT_EQ(error->errorTypeName(), "AuthorizationError");
  EXPECT_EQ(requestLines(), (std::vector<std::string>{"GET /go-api/s3-objects/by-hash/" + hex}));
}

TEST(BaseUploadServiceText, ContentTypesFollowTheLowerCasedExtension) {
  // Extensions come without their dot. Those the table does not know, such as "tif" and "mov", and
  // the empty one fall back to application/octet-stream.
  const std::vector<std::pair<std::string, std::string>> cases{{"pdf", "application/pdf"},
                                                               {"PDF", "application/pdf"},
                                                               {"JPG", "image/jpeg"},
                                                               {"jpeg", "image/jpeg"},
                                                               {"tif", "application/octet-stream"},
                                                               {"", "application/octet-stream"},
                                                               {"webm", "audio/webm"},
                                                               {"mp4", "video/mp4"},
                                                               {"ifczip", "application/ifc+zip"},
                                                               {"3GPP", "audio/3gpp"},
                                                               {"tgz", "application/gzip"},
                                                               {"mov", "application/octet-stream"}};
  for (const auto& [extension, type] : cases) {
    EXPECT_EQ(BaseUploadService::getContentType(extension), type) << extension;
  }
}

TEST(BaseUploadServiceText, FileSizesHaveOneDecimalAndStopAtGigabytes) {
  const std::int64_t kGiB = 1024LL * 1024 * 1024;
  // Units step by 1024, so 1536 / 1024 gives 1.5 KB. There is no unit above GB: 5 * 1024 GiB stays
  // 5120.0 GB. Plain bytes get the decimal as well.
  const std::vector<std::pair<std::int64_t, std::string>> cases{{0, "0.0 B"},     {512, "512.0 B"},
                                                                {1024, "1.0 KB"}, {1536, "1.5 KB"},
                                                                {kGiB, "1.0 GB"}, {5 * kGiB * 1024, "5120.0 GB"}};
  for (const auto& [size, text] : cases) EXPECT_EQ(BaseUploadService::formatFileSize(size), text) << size;
}

TEST(BaseUploadServiceText, AllowedTypesNeedAnExtensionInTheList) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"report.PDF", true}, {"report.pdf", true}, {"report", false}, {".pdf", false}, {"report.docx", false}};
  for (const auto& [name, allowed] : cases) {
    EXPECT_EQ(BaseUploadService::isFileTypeAllowed(PlatformFile("/tmp/" + name), {"pdf"}), allowed) << name;
  }
}

TEST(BaseUploadServiceText, KeysAndDigestsAreBuiltFromTheirParts) {
  EXPECT_EQ(BaseUploadService::computeSha256Hex(bytesOf("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(BaseUploadService::contentAddressedKey("ab12"), "content/sha256/ab12");
  // The part between folder and name is not fixed, so only both ends are checked. The space and
  // each parenthesis become one underscore, which turns " (" into two.
  const std::string key = BaseUploadService::generateS3Key("site photo (1).jpg", "uploads");
  EXPECT_TRUE(key.starts_with("uploads/")) << key;
  EXPECT_TRUE(key.ends_with("-site_photo__1_.jpg")) << key;
  // The third argument goes between the folder and the generated part, followed by a dash.
  const std::string prefixed = BaseUploadService::generateS3Key("a.png", "companies/c1/logo", "logo");
  EXPECT_TRUE(prefixed.starts_with("companies/c1/logo/logo-")) << prefixed;
}

}  // namespace
}  // namespace tessarel::test
