// The dashboard's once-per-update release notes over a real preferences file and a changelog written for the test.

#include "app/screens/dashboard/dashboard_changelog_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/preferences.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel {
namespace {

// Each test stores a last-seen version, runs the check for an installed version, and then looks at
// two results: what the dialog was given and what is stored afterwards.
class DashboardChangelogCheckTest : public testing::Test {
 protected:
  DashboardChangelogCheckTest() {
    test::startRecordingLogs();
    std::filesystem::create_directories(assetsDir_ / "assets");
    // Four versions, so that an update from 1.0.0 has three newer sections to show and one that
    // must stay out.
    writeChangelog("## 1.3.0\n- [added] c\n## 1.2.0\n- [fixed] b\n## 1.1.0\n- [improved] a\n## 1.0.0\n- [added] z\n");
    preferences_ = test::runUntilComplete(platform::Preferences::open());
  }

  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // check reads it. Opening it replaces earlier content.
  void writeChangelog(const std::string& text) { std::ofstream(assetsDir_ / "assets" / "changelog.md") << text; }
  // No value removes the key, which is how a first run looks to the check.
  void store(std::optional<std::string> version) {
    if (version) {
      test::runUntilComplete(preferences_->setString(kLastSeenVersionKey, *version));
    } else {
      test::runUntilComplete(preferences_->remove(kLastSeenVersionKey));
    }
  }
  [[nodiscard]] std::optional<std::string> stored() const { return preferences_->getString(kLastSeenVersionKey); }

  // Runs the check for installed version `current`; the versions the dialog showed, one run per entry.
  void check(const std::string& current) {
    // The version is handed over as a future that is already done, and `show` answers at once, so
    // the check runs to its end without a real dialog.
    DashboardChangelogHooks hooks{.assetsDir = assetsDir_,
                                  .mounted = [this] { return mounted_; },
                                  .show =
                                      [this](Changelog changes) {
                                        // Joins the versions in the order received, so the
                                        // comparison in the tests covers their order too.
                                        std::string versions;
                                        for (const auto& [version, entries] : changes)
                                          versions += (versions.empty() ? "" : " ") + version;
                                        shown_.push_back(versions);
                                        return platform::Future<bool>::ready(true);
                                      }};
    test::runUntilComplete(checkDashboardChangelog(platform::Future<std::string>::ready(current), std::move(hooks)));
  }

  const std::filesystem::path assetsDir_ = test::sandboxDir() / "bundle";
  std::optional<platform::Preferences> preferences_;
  // Read through the hook at the moment the check asks, so a test sets it before calling check().
  bool mounted_ = true;
  std::vector<std::string> shown_;
};

TEST_F(DashboardChangelogCheckTest, AFirstRunStoresTheVersionWithoutADialog) {
  store(std::nullopt);
  check("1.3.0");
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(stored(), "1.3.0");
}

TEST_F(DashboardChangelogCheckTest, AnUpdateShowsTheThreeNewestOnceThenStoresTheVersion) {
  store("1.0.0");
  check("1.3.0");
  EXPECT_EQ(shown_, std::vector<std::string>{"1.3.0 1.2.0 1.1.0"});
  EXPECT_EQ(stored(), "1.3.0");
  // The stored version now equals the installed one, so there is nothing newer to show.
  check("1.3.0");
  EXPECT_EQ(shown_.size(), 1U) << "the next dashboard shows nothing";
}

// The stored 9.0.0 is overwritten although it is higher; if it stayed, updates up to 9.0.0 would
// pass without notes.
TEST_F(DashboardChangelogCheckTest, ADowngradeStoresTheInstalledVersionSilently) {
  store("9.0.0");
  check("1.3.0");
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(stored(), "1.3.0");
}

TEST_F(DashboardChangelogCheckTest, AVersionPartThatIsNoIntegerIsLoggedAndStoresNothing) {
  // The second part, "x", is not a number, so the versions cannot be compared. The error goes to
  // the log and the stored value stays as it was.
  store("1.x");
  check("1.3.0");
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(stored(), "1.x");
  const std::vector<std::string> logged = test::bufferedLogMessages();
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                          [](const std::string& line) { return line.starts_with("[Changelog] error: "); }));
}

// The version may be stored only if the notes could be shown. As 1.0.0 stays, a later dashboard
// can still show them.
TEST_F(DashboardChangelogCheckTest, AScreenGoneBeforeTheDialogStoresNothing) {
  store("1.0.0");
  mounted_ = false;
  check("1.3.0");
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(stored(), "1.0.0");
}

}  // namespace
}  // namespace tessarel
