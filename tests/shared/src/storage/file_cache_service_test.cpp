/*
 * Runs the file cache on a real directory in the sandbox: reopening it, sharing it with a second
 * process, evicting entries and failing to open. The cache is reached through static functions, so
 * its state is shared by the whole process and the fixture closes it after each test. A test opens
 * the cache, puts entries and then compares count and total with what can still be read. The
 * eviction tests use entries of hundreds of megabytes, because the cap is a fixed constant.
 */
#include "shared/src/storage/file_cache_service.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "shared/src/logging/app_logging_service.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::test {
namespace {

using Bytes = FileCacheService::Bytes;

constexpr std::int64_t kMb = 1000000;

Bytes filled(std::size_t size, std::uint8_t value = 7) { return Bytes(size, value); }

class FileCacheServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useTelemetryInThisTest("test");
    directory_ = sandboxDir() / "store";
  }
  // Also runs after a failed assertion; a cache left open would carry its entries and its
  // directory into the next test.
  void TearDown() override { runUntilComplete(FileCacheService::close(), 60s); }

  void open() { runUntilComplete(FileCacheService::init(directory_), 60s); }
  // Waits longer than the other helpers, since some tests write entries of several hundred
  // megabytes.
  static void put(const std::string& key, Bytes bytes) {
    runUntilComplete(FileCacheService::put(key, std::move(bytes)), 120s);
  }
  static std::optional<Bytes> get(const std::string& key) { return runUntilComplete(FileCacheService::get(key), 60s); }
  // Lets the big-entry tests compare a number instead of building a second buffer; no value means
  // the key is gone.
  static std::optional<std::size_t> sizeOf(const std::string& key) {
    auto bytes = get(key);
    return bytes ? std::optional(bytes->size()) : std::nullopt;
  }
  static bool logged(const std::string& message) {
    for (const auto& record : AppLoggingService::instance().bufferedRecords()) {
      if (record["message"] == message) return true;
    }
    return false;
  }

  std::filesystem::path directory_;
};

TEST_F(FileCacheServiceTest, EntriesSurviveARestartWithTheirTotal) {
  open();
  EXPECT_TRUE(FileCacheService::isEnabled());
  put("content/sha256/aa", filled(10));
  put("content/sha256/bb", filled(5, 9));
  runUntilComplete(FileCacheService::close());
  EXPECT_FALSE(FileCacheService::isEnabled());
  // Closing clears the counts in memory but not the files, which the next open reads back as 10 +
  // 5 = 15 bytes.
  EXPECT_EQ(FileCacheService::count(), 0u);

  open();
  EXPECT_EQ(FileCacheService::count(), 2u);
  EXPECT_EQ(FileCacheService::totalBytes(), 15);
  EXPECT_EQ(get("content/sha256/bb"), filled(5, 9));
  EXPECT_EQ(get("content/sha256/none"), std::nullopt);
}

TEST_F(FileCacheServiceTest, ASecondInstanceRunsWithTheCacheDisabled) {
  char* argv[] = {const_cast<char*>(FILE_CACHE_HOLDER), const_cast<char*>(directory_.c_str()), nullptr};
  GPid pid = 0;
  int input = -1;
  int output = -1;
  // The child must not be reaped by GLib, or the waitpid at the end would have no status to
  // collect.
  ASSERT_TRUE(g_spawn_async_with_pipes(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid,
                                       &input, &output, nullptr, nullptr));
  std::string line;
  char c = 0;
  pollfd ready{output, POLLIN, 0};
  while (poll(&ready, 1, 30000) > 0 && read(output, &c, 1) == 1 && c != '\n') line += c;
  // The holder prints this line once it has the cache open, so waiting for it guarantees that the
  // directory is taken before this process tries.
  ASSERT_EQ(line, "enabled");

  open();
  EXPECT_TRUE(logged(kFileCacheLockedLog));
  EXPECT_FALSE(FileCacheService::isEnabled());
  // With the cache disabled a put completes without an error and stores nothing, so callers need
  // no check of their own.
  put("content/sha256/aa", filled(3));
  EXPECT_EQ(FileCacheService::count(), 0u);
  EXPECT_EQ(get("content/sha256/aa"), std::nullopt);

  // The holder runs until its standard input closes; without this the waitpid below would block
  // forever.
  close(input);
  close(output);
  int status = 0;
  waitpid(pid, &status, 0);
  g_spawn_close_pid(pid);
}

// Eviction goes by key order, not by size or age. In both cases a and b make 450 MB and c brings
// 550 MB, over the cap; dropping a is enough, although b was put first.
TEST_F(FileCacheServiceTest, FullCachesEvictTheSmallestKeyFirstWhicheverEntryIsBigger) {
  struct Case {
    std::int64_t sizeOfA;
    std::int64_t sizeOfB;
  };
  for (const Case& c : {Case{300 * kMb, 150 * kMb}, Case{150 * kMb, 300 * kMb}}) {
    SCOPED_TRACE(std::to_string(c.sizeOfA) + " under a, " + std::to_string(c.sizeOfB) + " under b");
    open();
    put("b", filled(c.sizeOfB));
    put("a", filled(c.sizeOfA));
    put("c", filled(100 * kMb));
    EXPECT_EQ(sizeOf("a"), std::nullopt);
    EXPECT_EQ(sizeOf("b"), std::size_t(c.sizeOfB));
    EXPECT_EQ(sizeOf("c"), std::size_t(100 * kMb));
    EXPECT_EQ(FileCacheService::totalBytes(), c.sizeOfB + 100 * kMb);
    runUntilComplete(FileCacheService::close());
    // Entries survive a close, so the second case would otherwise start with b and c of the first.
    std::filesystem::remove_all(directory_);
  }
}

TEST_F(FileCacheServiceTest, AnEntryOfExactlyTheCapFitsAndOneByteMoreEmptiesTheCache) {
  open();
  put("a", filled(FileCacheService::kMaxBytes));
  EXPECT_EQ(FileCacheService::count(), 1u);
  EXPECT_EQ(FileCacheService::totalBytes(), FileCacheService::kMaxBytes);

  // The cache is exactly full, so even 10 bytes push a out.
  put("b", filled(10));
  EXPECT_EQ(FileCacheService::count(), 1u);
  EXPECT_EQ(sizeOf("b"), 10u);

  // Nothing can make room for this entry: b is evicted and c is stored anyway, leaving the total
  // one byte above the cap.
  put("c", filled(FileCacheService::kMaxBytes + 1));
  EXPECT_EQ(FileCacheService::count(), 1u);
  EXPECT_EQ(sizeOf("b"), std::nullopt);
  EXPECT_EQ(FileCacheService::totalBytes(), FileCacheService::kMaxBytes + 1);
}

TEST_F(FileCacheServiceTest, ReplacingAnEntryKeepsTheTotalEqualToTheRecordedSizes) {
  open();
  put("k", filled(10));
  put("k", filled(10));
  // A replaced entry's old size is taken off first; adding alone would give 20 here.
  EXPECT_EQ(FileCacheService::totalBytes(), 10);
  put("k", filled(20));
  EXPECT_EQ(FileCacheService::totalBytes(), 20);
  EXPECT_EQ(FileCacheService::count(), 1u);

  // The eviction loop meets the very key being replaced first.
  put("a", filled(400 * kMb));
  put("b", filled(100 * kMb));
  // Dropping the old a leaves 100 MB + 20 bytes, and 450 MB more is still too much, so b goes
  // next. Then the new a fits and k, the last key, stays.
  put("a", filled(450 * kMb));
  EXPECT_EQ(sizeOf("a"), std::size_t(450 * kMb));
  EXPECT_EQ(sizeOf("b"), std::nullopt);
  EXPECT_EQ(FileCacheService::count(), 2u);
  EXPECT_EQ(FileCacheService::totalBytes(), 450 * kMb + 20);
}

TEST_F(FileCacheServiceTest, ALockFileThatCannotBeWrittenCountsAsNotHeldAndOpeningTheBoxesFails) {
  // Permission bits do not stop root, so the failure expected below would not happen.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  std::filesystem::create_directories(directory_);
  std::filesystem::permissions(directory_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Being unable to create the lock file is not taken for another instance holding it, so opening
  // goes on and throws instead of quietly disabling the cache.
  EXPECT_FALSE(FileCacheService::isBoxLockHeld(directory_.string(), FileCacheService::kBytesBox));
  EXPECT_ANY_THROW(open());
  EXPECT_FALSE(FileCacheService::isEnabled());
  std::filesystem::permissions(directory_, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace tessarel::test
