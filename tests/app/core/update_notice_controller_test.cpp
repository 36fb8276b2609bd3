/*
 * Runs the update check end to end, from an HTTP reply of a fake backend to the state a notice is
 * drawn from. Each check builds a new provider container, so whatever carries over from one check
 * to the next has gone through stored preferences. A test therefore first sets the backend's
 * reply, then calls check, then reads the returned state, the telemetry or the preferences file.
 * Failures are expected to end in a state without a notice, with the cause left to the log.
 */
#include "app/core/update_notice_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/core/package_info.h"
#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "shared/src/config/config.h"
#include "shared/src/logging/app_logging_service.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel::update_notice_controller_test {
namespace {

constexpr const char* kFeedPath = "/go-api/update-metadata";
constexpr const char* kDownload = "https://tessarel.com/download/linux";

// Answers with a future that is already complete, so the tests choose the installed version
// without depending on the one of the package.
class FixedVersion final : public InstalledVersionSource {
 public:
  explicit FixedVersion(std::string version) : version_(std::move(version)) {}
  [[nodiscard]] platform::Future<std::string> installedVersion() override {
    return platform::Future<std::string>::ready(version_);
  }

 private:
  std::string version_;
};

class UpdateNoticeControllerTest : public testing::Test {
 protected:
  // The members are built before this body runs, so the backend already has an address to give.
  UpdateNoticeControllerTest() {
    test::useTelemetryInThisTest();
    Config::overrideRestBaseUrl(backend_.baseUrl());
  }
  // The override is static and would outlive the fixture, so it is cleared here, before backend_
  // is destroyed.
  ~UpdateNoticeControllerTest() override { Config::overrideRestBaseUrl(std::nullopt); }

  // Wraps the channel as "direct", the channel name that also appears in the dismissal key checked
  // below.
  void serveChannel(const Json& channel) {
    backend_.respond("GET", kFeedPath, 200, Json{{"channels", {{"direct", channel}}}}.dump());
  }

  // A check in a fresh container, as after a restart of the application.
  UpdateNoticeState check(std::unique_ptr<platform::ProviderContainer>& container, std::string installed = "1.4.0") {
    // Replacing the container discards the provider state of the previous check.
    container = std::make_unique<platform::ProviderContainer>();
    // Must come before the controller is asked to check, or the check would not see the chosen
    // version.
    container->notifier(installedVersionSourceProvider).set(std::make_shared<FixedVersion>(std::move(installed)));
    test::runUntilComplete(container->notifier(updateNoticeControllerProvider).checkForUpdate());
    return container->read(updateNoticeControllerProvider);
  }

  // Keeps the container in the fixture after the check, so a test can go on to call dismiss on the
  // same controller.
  UpdateNoticeState check(std::string installed = "1.4.0") { return check(container_, std::move(installed)); }

  // The order of these members matters: they are destroyed from last to first, so the container
  // goes while the backend and the clock still exist, and the scoped clock goes before the clock
  // it refers to.
  platform::VirtualClock clock_{1780000000000};
  platform::ScopedClock scoped_{clock_};
  test::FakeBackend backend_;
  std::unique_ptr<platform::ProviderContainer> container_;
};

TEST_F(UpdateNoticeControllerTest, TheFeedIsFetchedWithoutAuthorizationAndDecidesTheNotice) {
  struct Case {
    Json channel;
    UpdateNoticeStatus status;
    std::optional<std::string> target;
  };
  // The target version is filled in even when there is no notice: 1.4.0+12 equals the installed
  // 1.4.0 but is still reported. In the last case 1.6.0 is newer, but its URL is dropped for its
  // host, which leaves no destination and so no notice. With only a minimum given, the minimum is
  // the target.
  const Case cases[] = {
      {{{"latestVersion", "1.4.0+12"}, {"downloadUrl", kDownload}}, UpdateNoticeStatus::none, "1.4.0+12"},
      {{{"latestVersion", "1.4.1-beta.1"}, {"downloadUrl", kDownload}},
       UpdateNoticeStatus::optionalUpdate,
       "1.4.1-beta.1"},
      {{{"minimumVersion", "1.5.0"}, {"downloadUrl", kDownload}}, UpdateNoticeStatus::requiredUpdate, "1.5.0"},
      {{{"latestVersion", "1.6.0"}, {"downloadUrl", "https://evil.example.com/x"}}, UpdateNoticeStatus::none, "1.6.0"},
  };
  for (const Case& each : cases) {
    serveChannel(each.channel);
    const UpdateNoticeState state = check();
    EXPECT_EQ(toString(state.status), toString(each.status)) << each.channel.dump();
    EXPECT_EQ(state.targetVersion, each.target) << each.channel.dump();
    EXPECT_EQ(state.installedVersion, "1.4.0");
  }
  // With no recorded request the loop below would pass without checking anything.
  ASSERT_FALSE(backend_.requests().empty());
  for (const auto& request : backend_.requests()) {
    EXPECT_FALSE(request.headers.has("Authorization")) << "the feed's client is a plain one";
  }
}

TEST_F(UpdateNoticeControllerTest, ARequiredUpdateCarriesItsDestinationAndReleaseNotes) {
  // No latestVersion is given: the minimum of 1.5.0 alone makes the update required for 1.4.0.
  serveChannel({{"minimumVersion", "1.5.0"},
                {"downloadUrl", kDownload},
                {"fallbackUrl", "https://tessarel.com/all"},
                {"message", "Security fix"},
                {"releaseNotes", "Fixes the sign-in."}});
  const UpdateNoticeState state = check();
  EXPECT_EQ(state.status, UpdateNoticeStatus::requiredUpdate);
  EXPECT_EQ(state.destinationUrl, kDownload);
  EXPECT_EQ(state.fallbackUrl, "https://tessarel.com/all");
  EXPECT_EQ(state.message, "Security fix");
  EXPECT_EQ(state.releaseNotes, "Fixes the sign-in.");
}

TEST_F(UpdateNoticeControllerTest, LaterIsStoredPerVersionAndSurvivesARestart) {
  serveChannel({{"latestVersion", "2.4.0"}, {"downloadUrl", kDownload}});
  ASSERT_EQ(check().status, UpdateNoticeStatus::optionalUpdate);
  // Acts on the container left by the check above, whose state holds the version to dismiss.
  test::runUntilComplete(container_->notifier(updateNoticeControllerProvider).dismiss());
  EXPECT_EQ(container_->read(updateNoticeControllerProvider).status, UpdateNoticeStatus::none);

  // Reads the file itself, which shows that the choice has reached the disk once the future of
  // dismiss completes.
  std::ifstream file(platform::Preferences::defaultPath());
  const Json stored = Json::parse(file);
  // The key joins a prefix, the channel, the platform and the target version, so a dismissal
  // covers exactly one release.
  EXPECT_EQ(stored["update_notice_dismissed_v1:direct:linux:2.4.0"], true);

  EXPECT_EQ(check().status, UpdateNoticeStatus::none) << "after a restart the dismissed version stays quiet";
  serveChannel({{"latestVersion", "2.4.1"}, {"downloadUrl", kDownload}});
  EXPECT_EQ(check().status, UpdateNoticeStatus::optionalUpdate) << "a later release has its own key";
  // Serves the version dismissed above, now also as the minimum: its key is still stored, but the
  // notice returns as required.
  serveChannel({{"latestVersion", "2.4.0"}, {"minimumVersion", "2.4.0"}, {"downloadUrl", kDownload}});
  EXPECT_EQ(check().status, UpdateNoticeStatus::requiredUpdate) << "a required update ignores the stored key";
}

TEST_F(UpdateNoticeControllerTest, AnUnusableFeedEndsWithoutANoticeAndLogsWhy) {
  struct Case {
    test::FakeResponse reply;
    std::string warning;
  };
  // One case for each stage that can fail: the status, the JSON syntax, the type of the root, and
  // the connection itself.
  const Case cases[] = {
      {{.status = 503, .body = ""}, kFeedStatusLog},
      {{.status = 200, .body = "{\"channels\": "}, kFeedUnreadableLog},
      {{.status = 200, .body = "[1, 2]"}, kFeedNotAnObjectLog},
      {{.fault = test::FakeFault::reset}, kFeedFetchFailedLog},
  };
  for (const Case& each : cases) {
    backend_.script("GET", kFeedPath, {each.reply});
    const UpdateNoticeState state = check();
    EXPECT_EQ(state.status, UpdateNoticeStatus::errorNoNotice) << each.warning;
    // The message in the state is the same for every cause; only the log tells them apart.
    EXPECT_EQ(state.errorMessage, "Update metadata unavailable") << each.warning;
    const Json* record = test::lastTelemetryRecord("trace");
    ASSERT_NE(record, nullptr);
    // rfind with position 0 matches only at the start, so the record must begin with the warning
    // and may go on with details.
    EXPECT_EQ((*record)["message"].get<std::string>().rfind(each.warning, 0), 0u) << (*record)["message"];
  }
}

TEST_F(UpdateNoticeControllerTest, EverySuccessStatusIsReadAsTheFeedAndOneWithoutContentIsUnreadable) {
  const std::string feed =
      Json{{"channels", {{"direct", {{"latestVersion", "1.6.0"}, {"downloadUrl", kDownload}}}}}}.dump();
  for (const unsigned status : {200U, 201U, 202U}) {
    backend_.respond("GET", kFeedPath, status, feed);
    EXPECT_EQ(toString(check().status), toString(UpdateNoticeStatus::optionalUpdate)) << status;
  }
  // 204 is a success status too, so its empty body goes on to the parser and fails there, with the
  // same log as the truncated JSON above.
  backend_.respond("GET", kFeedPath, 204, "");
  EXPECT_EQ(check().status, UpdateNoticeStatus::errorNoNotice);
  const Json* record = test::lastTelemetryRecord("trace");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ((*record)["message"].get<std::string>().rfind(kFeedUnreadableLog, 0), 0u) << (*record)["message"];
}

TEST_F(UpdateNoticeControllerTest, AVersionTooLargeEndsInAnErrorWithoutANotice) {
  // The feed is well formed, but the second segment does not fit 64 bits and parsing the version
  // throws. The check turns that into an error state, logged as a failed check and not as a feed
  // problem.
  serveChannel({{"latestVersion", "1.99999999999999999999"}, {"downloadUrl", kDownload}});
  const UpdateNoticeState state = check();
  EXPECT_EQ(state.status, UpdateNoticeStatus::errorNoNotice);
  const Json* record = test::lastTelemetryRecord("trace");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ((*record)["message"].get<std::string>().rfind(kUpdateCheckFailedLog, 0), 0u);
}

TEST_F(UpdateNoticeControllerTest, TheAppVersionProviderReadsThePackageVersion) {
  // Uses a container of its own without a FixedVersion, so the provider answers from the package.
  platform::ProviderContainer container;
  EXPECT_EQ(test::runUntilComplete(container.future(appVersionProvider)), PackageInfo::version());
}

}  // namespace
}  // namespace tessarel::update_notice_controller_test
