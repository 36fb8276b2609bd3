#include "app/core/libmpv_preload.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "shared/src/logging/app_logging_service.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/run_loop.h"

namespace tessarel::libmpv_preload_test {
namespace {

// A loader that opens only the named files and records every call.
struct RecordingLoader {
  std::vector<std::string> opens;
  std::vector<std::pair<std::string, int>> calls;
  int errorReads = 0;
  int handle = 0;

  // Both callbacks capture this, so the recorder must stay in place for as long as the returned
  // loader is used. The address of handle serves only as a non-null result and leads to no
  // library.
  DynamicLoader loader() {
    return {[this](const char* file, int flags) -> void* {
              calls.emplace_back(file, flags);
              for (const std::string& name : opens) {
                if (name == file) return &handle;
              }
              return nullptr;
            },
            [this]() -> const char* {
              ++errorReads;
              return "not found";
            }};
  }
};

class LibmpvPreloadTest : public testing::Test {
 protected:
  LibmpvPreloadTest() {
    test::startRecordingLogs();
    first_ = AppLoggingService::instance().bufferedRecords().size();
  }

  [[nodiscard]] std::vector<std::string> logged() const { return test::logLines(first_); }

  std::size_t first_ = 0;
};

#if defined(__SANITIZE_ADDRESS__)
// The two values differ by 8, the bit of RTLD_DEEPBIND in glibc: 266 - 8 = 258.
constexpr int kExpectedFlags = 258;  // AddressSanitizer refuses RTLD_DEEPBIND
#else
constexpr int kExpectedFlags = 266;
#endif

TEST_F(LibmpvPreloadTest, TriesTheThreeNamesWithDeepBindingAndStopsAtTheFirstThatLoads) {
  // The first name, libmpv.so, is left out, so the trace is one failure and then a success.
  // libmpv.so.1 would open too, which shows that the search ends at the first success.
  RecordingLoader loader{{"libmpv.so.2", "libmpv.so.1"}};
  preloadLibmpv(loader.loader());
  EXPECT_EQ(loader.calls,
            (std::vector<std::pair<std::string, int>>{{"libmpv.so", kExpectedFlags}, {"libmpv.so.2", kExpectedFlags}}));
  EXPECT_EQ(loader.errorReads, 1);
  ASSERT_EQ(logged().size(), 1u);
  EXPECT_TRUE(logged().front().starts_with("info ") && logged().front().find("libmpv.so.2") != std::string::npos)
      << logged().front();
}

TEST_F(LibmpvPreloadTest, WhenNoNameLoadsOneWarningIsLoggedAndStartUpGoesOn) {
  RecordingLoader loader;
  preloadLibmpv(loader.loader());
  EXPECT_EQ(loader.calls.size(), 3u);
  EXPECT_EQ(loader.calls.back().first, "libmpv.so.1");
  EXPECT_EQ(logged(),
            std::vector<std::string>{"warn libmpv could not be pre-loaded with RTLD_DEEPBIND; audio playback may "
                                     "crash if another Lua runtime is present in the process"});
}

TEST_F(LibmpvPreloadTest, AFailureOfTheLoaderCallItselfPropagates) {
  const DynamicLoader broken{[](const char*, int) -> void* { throw std::runtime_error("loader broke"); },
                             []() -> const char* { return nullptr; }};
  EXPECT_THROW(preloadLibmpv(broken), std::runtime_error);
  EXPECT_TRUE(logged().empty());
}

TEST(DynamicLoaderTest, TheProcessLoaderOpensALibraryOfTheProcessAndReportsAMissingOne) {
  const DynamicLoader loader = DynamicLoader::ofProcess();
  // libc.so.6 is already mapped into a glibc process, so this open needs no extra package on the
  // machine.
  EXPECT_NE(loader.open("libc.so.6", 2), nullptr);
  EXPECT_EQ(loader.open("libtessarel-no-such-library.so", 2), nullptr);
  EXPECT_NE(loader.lastError(), nullptr);
}

}  // namespace
}  // namespace tessarel::libmpv_preload_test
