/*
 * Checks where the store directory is placed: in the documents directory if there is one,
 * otherwise in a cache directory under HOME, or under /tmp when HOME is unset. The parameterised
 * test passes in its own documents lookup, sets HOME for the case and compares both the path and
 * the log. The last test asks the desktop's real setting through GLib, before and after a
 * configuration file names the folder.
 */
#include "app/core/store_directory.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "shared/src/logging/app_logging_service.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/sandbox.h"

namespace tessarel::store_directory_test {
namespace {

struct StoreCase {
  bool documentsAvailable;
  std::optional<std::string> home;  // none: HOME unset
  std::string expected;             // with "<sandbox>" for the sandbox directory
};

// GoogleTest finds this overload by its name and uses it to describe the case when a test fails.
void PrintTo(const StoreCase& c, std::ostream* os) {
  *os << (c.documentsAvailable ? "documents" : "no documents") << ", HOME " << c.home.value_or("unset");
}

// The cases are written with a marker because the sandbox path is filled in only while a test
// runs. The first marker is replaced, and text without one, such as /tmp/.cache/tessarel/boxes,
// comes back unchanged.
std::string expanded(const std::string& text) {
  std::string result = text;
  const std::string marker = "<sandbox>";
  if (const auto at = result.find(marker); at != std::string::npos) {
    result.replace(at, marker.size(), test::sandboxDir().string());
  }
  return result;
}

class StoreDirectory : public testing::TestWithParam<StoreCase> {};

TEST_P(StoreDirectory, IsTheDocumentsDirectoryElseTheCacheUnderHomeOrTmp) {
  test::startRecordingLogs();
  const StoreCase& c = GetParam();
  // HOME must be set or removed before chooseStoreDirectory runs, as the fallback path depends on
  // it.
  if (c.home) {
    g_setenv("HOME", expanded(*c.home).c_str(), TRUE);
  } else {
    g_unsetenv("HOME");
  }
  const std::filesystem::path documents = test::sandboxDir() / "Documents";
  const auto documentsDirectory = [&]() -> std::filesystem::path {
    // A lookup that throws is how a missing documents directory is reported. The choice has to
    // absorb the exception and fall back, and its text is expected again in the warning.
    if (!c.documentsAvailable) throw std::runtime_error("no documents directory");
    return documents;
  };
  // The count is taken just before the call, so a difference of 0 or 1 afterwards belongs to that
  // call alone.
  const std::size_t before = AppLoggingService::instance().bufferedRecords().size();

  EXPECT_EQ(chooseStoreDirectory(documentsDirectory), std::filesystem::path(expanded(c.expected)));

  const auto& records = AppLoggingService::instance().bufferedRecords();
  if (c.documentsAvailable) {
    EXPECT_EQ(records.size(), before);
  } else {
    ASSERT_EQ(records.size(), before + 1);
    EXPECT_TRUE(test::LogLine({.level = "warn", .holds = {"no documents directory", expanded(c.expected)}})
                    .matches(records.back()))
        << records.back()["message"];
  }
}

// The first case sets HOME as well, which shows that the documents directory is preferred to the
// cache.
INSTANTIATE_TEST_SUITE_P(Cases, StoreDirectory,
                         testing::Values(StoreCase{true, "<sandbox>/home", "<sandbox>/Documents"},
                                         StoreCase{false, "<sandbox>/home", "<sandbox>/home/.cache/tessarel/boxes"},
                                         StoreCase{false, std::nullopt, "/tmp/.cache/tessarel/boxes"}));

TEST(ApplicationDocumentsDirectoryTest, FailsWhileTheDesktopNamesNoneAndIsItsDocumentsFolderOnceItDoes) {
  // This has to come first, while the configuration file does not exist yet.
  EXPECT_THROW((void)applicationDocumentsDirectory(), std::runtime_error);

  // XDG_CONFIG_HOME must be set in the environment of the test, because a path cannot be built
  // from the null that getenv returns otherwise.
  const std::filesystem::path config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::create_directories(config);
  std::FILE* dirs = std::fopen((config / "user-dirs.dirs").c_str(), "w");
  ASSERT_NE(dirs, nullptr);
  // GLib replaces $HOME when it reads the file, so the expected path is HOME followed by Papers.
  std::fputs("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", dirs);
  std::fclose(dirs);
  // GLib caches the special directories after the first lookup, which the check above may already
  // have caused. Without this reload the new file could go unnoticed.
  g_reload_user_special_dirs_cache();
  EXPECT_EQ(applicationDocumentsDirectory(), std::filesystem::path(std::getenv("HOME")) / "Papers");
}

}  // namespace
}  // namespace tessarel::store_directory_test
