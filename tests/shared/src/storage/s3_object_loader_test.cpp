/*
 * Checks where S3ObjectLoader::getBinary takes an object's bytes from: the record's own memory,
 * then the file cache, then a download from the fake store. The tests put an object in the store,
 * or leave it out, ask for it through a record, and count the GET requests on its path to tell a
 * download from a kept answer. The fixture adds an open file cache to the storage that UploadTest
 * installs. The last two tests cover the download straight to a file and the choice of bucket.
 */
#include "shared/src/storage/s3_object_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/storage/s3_error.h"
#include "shared/src/storage/file_cache_service.h"
#include "tests/shared/src/storage/upload_test_support.h"

namespace tessarel::test {
namespace {

constexpr const char* kPhoto = "JFIF photo of the roof";

// The base constructor has run by the time the cache is opened, and the cache is closed before the
// base destructor takes the storage and the container away. Both steps are asynchronous and need
// the loop to run.
class S3ObjectLoaderTest : public UploadTest {
 protected:
  S3ObjectLoaderTest() { runUntilComplete(FileCacheService::init(sandboxDir() / "cache"), 60s); }
  ~S3ObjectLoaderTest() override { runUntilComplete(FileCacheService::close(), 60s); }

  // A new record comes without bytes in memory. Two records of one key therefore have only the
  // file cache in common.
  [[nodiscard]] std::shared_ptr<S3Object> recordOf(const std::string& key) const {
    return std::make_shared<S3Object>("file-1", Config::bucket(), key);
  }
  // Counts the GET requests that reached the store, including those for an object that is not
  // there.
  [[nodiscard]] std::size_t downloadsOf(const std::string& key) const {
    return backend_.requestCount("GET", objectPath(key));
  }
};

TEST_F(S3ObjectLoaderTest, TwoConcurrentCallsMakeOneDownloadThatLaterCallsAnswerFromMemoryAndTheCache) {
  const std::string key = contentKeyOf(kPhoto);
  store_.putObject(Config::bucket(), key, kPhoto);
  auto record = recordOf(key);

  // Both calls are made before the loop is run for either result, so the second one meets the
  // first one's load still pending and joins it.
  auto first = S3ObjectLoader::getBinary(record);
  auto second = S3ObjectLoader::getBinary(record);
  const auto firstBytes = runUntilComplete(first);
  const auto secondBytes = runUntilComplete(second);

  EXPECT_EQ(textOf(*firstBytes), kPhoto);
  EXPECT_EQ(firstBytes, secondBytes);
  EXPECT_EQ(downloadsOf(key), 1u);
  // The pending load is cleared when it is done, so later calls are answered from the bytes and
  // not from an old future.
  EXPECT_FALSE(record->pendingLoad.valid());

  auto fromMemory = S3ObjectLoader::getBinary(record);
  // The future is ready without the loop having run, which only an answer from memory can achieve.
  EXPECT_TRUE(fromMemory.isReady());
  EXPECT_EQ(fromMemory.get(), firstBytes);

  // Another record of the same key finds the bytes in the file cache.
  auto other = recordOf(key);
  EXPECT_EQ(textOf(*runUntilComplete(S3ObjectLoader::getBinary(other))), kPhoto);
  EXPECT_EQ(downloadsOf(key), 1u);
}

TEST_F(S3ObjectLoaderTest, AFailedDownloadReachesEveryCallerAndTheNextCallLoadsAgain) {
  const std::string key = contentKeyOf(kPhoto);
  auto record = recordOf(key);
  record->fileHash = "abc";

  // Nothing has been put under this key yet, so the one shared download fails, and both callers
  // must get its error.
  auto first = S3ObjectLoader::getBinary(record);
  auto second = S3ObjectLoader::getBinary(record);
  EXPECT_THROW(runUntilComplete(first), platform::S3NotFoundError);
  EXPECT_THROW(runUntilComplete(second), platform::S3NotFoundError);
  EXPECT_EQ(downloadsOf(key), 1u);
  EXPECT_EQ(record->bytes, nullptr);
  const auto messages = loggedMessages();
  // The failure is logged once for the download, not once for each caller waiting on it.
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.starts_with("[S3Object] download failed: "); }),
            1);

  // A failure is not remembered: once the object exists, the same record loads it. The count
  // becomes 2 because the failed GET was the first.
  store_.putObject(Config::bucket(), key, kPhoto);
  EXPECT_EQ(textOf(*runUntilComplete(S3ObjectLoader::getBinary(record))), kPhoto);
  EXPECT_EQ(downloadsOf(key), 2u);
}

TEST_F(S3ObjectLoaderTest, ADownloadThatDoesNotHashToItsContentAddressFailsAndIsNotKept) {
  const std::string key = contentKeyOf(kPhoto);
  // The key is derived from the hash of kPhoto while the object holds other bytes, so the check
  // after the download must fail.
  store_.putObject(Config::bucket(), key, "something else");
  auto record = recordOf(key);

  EXPECT_THROW(runUntilComplete(S3ObjectLoader::getBinary(record)), std::runtime_error);
  EXPECT_EQ(record->bytes, nullptr);
  // The bytes must not reach the file cache either, or the next record of this key would be given
  // the wrong content.
  EXPECT_EQ(runUntilComplete(FileCacheService::get(key)), std::nullopt);
}

TEST_F(S3ObjectLoaderTest, AnEmptyCacheEntryIsAMissAndAnEmptyDownloadIsNotKept) {
  // If the empty entry counted as a hit, there would be no download at all. If the empty result
  // were kept in the record, the second call would not download again. Two downloads rule out
  // both.
  runUntilComplete(FileCacheService::put("reports/empty.pdf", {}));
  store_.putObject(Config::bucket(), "reports/empty.pdf", "");
  auto record = recordOf("reports/empty.pdf");

  EXPECT_TRUE(runUntilComplete(S3ObjectLoader::getBinary(record))->empty());
  EXPECT_TRUE(runUntilComplete(S3ObjectLoader::getBinary(record))->empty());
  EXPECT_EQ(downloadsOf("reports/empty.pdf"), 2u);
}

TEST_F(S3ObjectLoaderTest, AnObjectDownloadedToAFileArrivesWholeAndAMissingOneLeavesNoFile) {
  // The five bytes beyond 3 MiB leave a short last piece, so losing the end of the object would
  // show.
  const std::string body(3 * 1024 * 1024 + 5, 'r');
  store_.putObject(Config::bucket(), "plans/roof.pdf", body);
  const std::filesystem::path target = sandboxDir() / "roof.pdf";
  runUntilComplete(ObjectStorage::downloadToFile("plans/roof.pdf", target));
  std::ifstream in(target, std::ios::binary);
  // The comparison is made inside EXPECT_TRUE so that a failure does not print two texts of 3 MiB.
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == body) << "the file differs from the object";
  // The file from the first download is removed, so the last check speaks only of the failed one.
  std::filesystem::remove(target);
  EXPECT_THROW(runUntilComplete(ObjectStorage::downloadToFile("plans/gone.pdf", target)), platform::S3NotFoundError);
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(S3ObjectLoaderBucket, OnlyAnotherNonBlankBucketIsNamedWithItsRegion) {
  // Names are compared after trimming, so "  configured " is the configured bucket. A blank name
  // also means the default, and both give no named bucket. " legacy-photos " is another bucket and
  // is returned without its spaces.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{{"configured", std::nullopt},
                                                                              {"  configured ", std::nullopt},
                                                                              {"   ", std::nullopt},
                                                                              {"", std::nullopt},
                                                                              {" legacy-photos ", "legacy-photos"}};
  for (const auto& [bucket, named] : cases) {
    const auto chosen = S3ObjectLoader::storageBucket(S3Object("id", bucket, "k"), "configured");
    EXPECT_EQ(chosen ? std::optional(chosen->name) : std::nullopt, named) << '"' << bucket << '"';
    if (chosen) {
      EXPECT_EQ(chosen->region, "ap-southeast-2");
    }
  }
}

}  // namespace
}  // namespace tessarel::test
