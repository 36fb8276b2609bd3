/*
 * Follows a file through the whole upload service: its bytes are stored, the file is registered
 * with the backend or through a callback, and the id from the registration is used to ask for
 * indexing. The tests script the backend's answers and check the requests and the log. The two
 * later steps fail differently: without a registration there is no id to return, while a failed
 * index request is only logged and the id is still given.
 */
#include "shared/src/storage/file_upload_service.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/shared/src/files/log_records.h"

namespace tessarel::test {
namespace {

using FileUploads = UploadTest;

// Compared as text with the body sent, so the order of the keys matters as well as their values.
constexpr const char* kIndexBody = R"({"extractLineItems":true,"extractMeasurements":true,"ocrText":true})";

TEST_F(FileUploads, AUserFileIsStoredRegisteredAndIndexed) {
  // The id holds a slash, which goes into the index path as it is, without escaping.
  backend_.respond("POST", "/go-api/user/files", 201, R"({"assessment_file_uid":"f/1"})");
  backend_.respond("POST", "/go-api/files/f/1/index", 202, "{}");

  const auto id =
      runUntilComplete(FileUploadService::uploadUserFile(client_, fileWith("notes", "notes"), "Projects/A"));

  EXPECT_EQ(id, "f/1");
  const std::string key = contentKeyOf("notes");
  // No look-up by hash comes first: this path uses the upload that keeps no object record, and the
  // registration names the bucket and key itself.
  EXPECT_EQ(requestLines(), (std::vector<std::string>{"PUT " + objectPath(key), "POST /go-api/user/files",
                                                      "POST /go-api/files/f/1/index"}));
  // "notes" has no extension, hence the general content type, and file_size is its 5 bytes.
  EXPECT_EQ(requestsTo("POST", "/go-api/user/files").at(0).body, Json({{"name", "notes"},
                                                                       {"s3_bucket", Config::bucket()},
                                                                       {"s3_key", key},
                                                                       {"content_type", "application/octet-stream"},
                                                                       {"file_size", 5},
                                                                       {"folder", "Projects/A"}})
                                                                     .dump());
  EXPECT_EQ(requestsTo("POST", "/go-api/files/f/1/index").at(0).body, kIndexBody);
}

TEST_F(FileUploads, TheIndexRequestGoesUnderTheAssessmentOnlyWithANonEmptyId) {
  // An empty assessment id counts as none; used as it is, it would leave an empty segment in the
  // path.
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases{
      {std::nullopt, "/go-api/files/f1/index"},
      {"", "/go-api/files/f1/index"},
      {"a1", "/go-api/assessment/a1/file/f1/index"}};
  for (const auto& [assessment, path] : cases) {
    // The requests pile up over the loop, and the checks below expect exactly one.
    backend_.clearRequests();
    backend_.respond("POST", path, 200, "{}");
    runUntilComplete(FileUploadService::indexFile(assessment, client_, "f1"));
    EXPECT_EQ(requestLines(), (std::vector<std::string>{"POST " + path})) << assessment.value_or("none");
    EXPECT_EQ(backend_.requests().at(0).body, kIndexBody);
  }
}

TEST_F(FileUploads, ARegistrationAnsweredWithAny2xxIsIndexed) {
  // Answers 200 where the first test answers 201; both must lead on to the index request.
  backend_.respond("POST", "/go-api/user/files", 200, R"({"assessment_file_uid":"f1"})");
  backend_.respond("POST", "/go-api/files/f1/index", 200, "{}");

  EXPECT_EQ(runUntilComplete(FileUploadService::uploadUserFile(client_, fileWith("notes.txt", "x"), "")), "f1");

  const auto registration = requestsTo("POST", "/go-api/user/files");
  ASSERT_EQ(registration.size(), 1u);
  // The empty folder passed above is left out of the body and not sent as an empty string.
  EXPECT_FALSE(Json::parse(registration[0].body).contains("folder"));
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/files/f1/index"), 1u);
  const auto messages = loggedMessages();
  // A success code other than 201 must not leave an error from the registration step in the log.
  EXPECT_TRUE(std::none_of(messages.begin(), messages.end(),
                           [](const std::string& m) { return m.starts_with("[registerUserFile]"); }));
}

// The caller sees a refused registration as an empty result and not as an exception, so the log is
// where the reason can be found.
TEST_F(FileUploads, AFailedRegistrationIsLoggedOnceAndGivesNone) {
  backend_.respond("POST", "/go-api/user/files", 400, R"({"error":"no"})");
  EXPECT_EQ(runUntilComplete(FileUploadService::uploadUserFile(client_, fileWith("a", "a"), std::nullopt)),
            std::nullopt);
  const auto messages = loggedMessages();
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.starts_with("[registerUserFile] Error registering "); }),
            1);
  EXPECT_EQ(test::matchingLogRecords({.level = "warn", .holds = {"register", " a"}}).size(), 1u);
}

TEST_F(FileUploads, KnownContentReusesItsRecordAndAFailedIndexStillGivesTheId) {
  // Stores the content and its record beforehand, so that the upload below finds them by hash.
  const auto known = runUntilComplete(BaseUploadService::uploadBytesToS3(bytesOf("drawing"), "image/vnd.dwg"));
  backend_.clearRequests();
  backend_.respond("POST", "/go-api/assessment/a1/file/f9/index", 409, R"({"error":"busy"})");
  // The callback holds its own share of this slot, so what it stores stays readable after the call
  // is done.
  auto seen = std::make_shared<std::optional<UploadedFileData>>();
  // Stands in for the caller's registration: it keeps the data it is given and answers with the id
  // that the index request must carry.
  RegisterUploadedFile registerFile = [seen](UploadedFileData data) {
    *seen = data;
    return platform::Future<std::optional<std::string>>::ready("f9");
  };

  const auto id = runUntilComplete(
      FileUploadService::uploadAndIndexFile("a1", client_, true, fileWith("plan.dwg", "drawing"), registerFile));

  EXPECT_EQ(id, "f9");
  // Stops here if the callback never ran, since the checks below read through the stored value.
  ASSERT_TRUE(*seen);
  ASSERT_NE((*seen)->s3Object, nullptr);
  // The callback gets the record that already existed, and the absence of a PUT below confirms
  // that the bytes were not sent again.
  EXPECT_EQ((*seen)->s3Object->id, known->id);
  EXPECT_EQ((*seen)->key, known->key);
  EXPECT_EQ((*seen)->bucket, known->bucket);
  EXPECT_EQ((*seen)->contentType, "image/vnd.dwg");
  EXPECT_EQ((*seen)->size, 7);
  EXPECT_EQ(backend_.requestCount("PUT", objectPath(known->key)), 0u);
  const auto messages = loggedMessages();
  // The 409 from indexing ends up here, in a message that names the file id and says that the
  // upload itself succeeded.
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
    return m.starts_with("FileUploadService: indexing failed for f9 \u2014 ") && m.ends_with(" (upload succeeded)");
  }));
}

}  // namespace
}  // namespace tessarel::test
