/*
 * Runs the update notice against a fake backend, from the fetched metadata to what the window
 * shows. Each test serves a channel, calls start() to build a container and banner and run one
 * check, then looks widgets up by name and presses their buttons. An optional update shows as a
 * strip in the page and a required one as a card in the overlay. Links go to launch(), which
 * records them and can succeed, fail or stay pending, so no browser is opened.
 */
#include "app/widgets/update_notice_banner.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "shared/src/config/config.h"
#include "shared/src/logging/app_logging_service.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/fake_backend.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

constexpr const char* kFeedPath = "/go-api/update-metadata";
constexpr const char* kDownload = "https://tessarel.com/download/linux";
constexpr const char* kFallback = "https://tessarel.com/download";

class FixedVersion final : public InstalledVersionSource {
 public:
  [[nodiscard]] platform::Future<std::string> installedVersion() override {
    return platform::Future<std::string>::ready("1.4.0");
  }
};

std::string labelText(Gtk::Widget& root, const std::string& name) {
  auto* label = test::findWidgetAs<Gtk::Label>(root, name);
  return label ? std::string(label->get_text()) : "<none>";
}

// Mapped is asked for as well as visible, because a widget inside a hidden parent keeps its own
// visible flag though it is not on screen.
bool showsWidget(Gtk::Widget& root, const std::string& name) {
  Gtk::Widget* widget = test::findWidgetByName(root, name);
  return widget && widget->is_visible() && widget->get_mapped();
}

class UpdateNoticeBannerTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    test::useTelemetryInThisTest();
    // The base URL is static state, so it must be set before a check runs and is cleared again in
    // TearDown.
    Config::overrideRestBaseUrl(backend_.baseUrl());
    window_.set_default_size(1000, 640);
    window_.add(overlay_);
    overlay_.add(page_);
    behind_.set_name("behind_button");
    // Packed at the end, so the banner that start() adds lies above it.
    page_.pack_end(behind_, Gtk::PACK_SHRINK);
    window_.show_all();
  }
  void TearDown() override {
    // The banner was built on the container, so it is destroyed while the container, the page and
    // the backend still exist.
    banner_.reset();
    Config::overrideRestBaseUrl(std::nullopt);
  }

  // Nests the channel as channels.direct, the shape the check reads. Call it before start(), which
  // makes its one request straight away.
  void serveChannel(const Json& channel) {
    backend_.respond("GET", kFeedPath, 200, Json{{"channels", {{"direct", channel}}}}.dump());
  }

  // A new container and banner, as after a start of the application, checked once.
  void start() {
    // The old banner refers to the old container and must be gone before the next line replaces
    // that container.
    banner_.reset();
    container_ = std::make_unique<platform::ProviderContainer>();
    // Set before the check runs, so that the check compares with 1.4.0 and not with a version
    // found on the machine.
    container_->notifier(installedVersionSourceProvider).set(std::make_shared<FixedVersion>());
    banner_ = std::make_unique<UpdateNoticeBanner>(*container_, [this](std::string url) { return launch(url); });
    page_.pack_start(*banner_, Gtk::PACK_SHRINK);
    page_.reorder_child(*banner_, 0);
    // Waits for the answer to the request, then lets the widgets react to the new state, so tests
    // can look for the notice as soon as start() returns.
    test::runUntilComplete(container_->notifier(updateNoticeControllerProvider).checkForUpdate());
    test::pumpEvents();
  }

  // Records the URL before deciding how it ends, so failed and pending launches are in launched_
  // too. Holding comes before failing: while holdLaunches_ is set, failingUrls_ is not counted
  // down.
  platform::Future<void> launch(const std::string& url) {
    launched_.push_back(url);
    if (holdLaunches_) {
      // Each held launch gets a fresh completer, which replaces the one before, so a test can hold
      // one launch at a time.
      heldLaunch_ = platform::Completer<void>();
      return heldLaunch_.future();
    }
    if (failingUrls_ > 0) {
      --failingUrls_;
      return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("launch_failed")));
    }
    return platform::Future<void>::ready();
  }

  // False also when there is no toast at all, since the cast of a null pointer gives null.
  bool toastSays(const std::string& text) {
    Gtk::Widget* toast = test::findWidgetByName(overlay_, "toast_text");
    auto* label = dynamic_cast<Gtk::Label*>(toast);
    return label && label->get_text() == text;
  }

  // Must stay the first member: members are built in order, and GTK has to be initialised before
  // the window and the other widgets below are constructed.
  bool gtk_ = test::ensureGtk();
  platform::VirtualClock clock_{1780000000000};
  // Refers to clock_, so it is declared after it and goes away before it.
  platform::ScopedClock scoped_{clock_};
  test::FakeBackend backend_;
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Button behind_{"Behind"};
  std::unique_ptr<platform::ProviderContainer> container_;
  // Declared after the container, so that it is destroyed first even without TearDown.
  std::unique_ptr<UpdateNoticeBanner> banner_;
  std::vector<std::string> launched_;
  // How many of the next launches fail. Each failure takes one off, so 1 fails the first URL and
  // lets the second through, and 2 fails both.
  int failingUrls_ = 0;
  // While set, a launch answers only when the test completes heldLaunch_.
  bool holdLaunches_ = false;
  platform::Completer<void> heldLaunch_;
};

TEST_F(UpdateNoticeBannerTest, AnOptionalUpdateShowsItsTargetVersionAndMessage) {
  serveChannel({{"latestVersion", "1.4.1-beta.1"}, {"downloadUrl", kDownload}, {"message", "Faster PDF measuring."}});
  start();
  ASSERT_TRUE(showsWidget(window_, "update_notice_banner"));
  EXPECT_EQ(labelText(window_, "update_notice_title"), "Update 1.4.1-beta.1 available");
  EXPECT_EQ(labelText(window_, "update_notice_message"), "Faster PDF measuring.");
  Gtk::Widget* strip = test::findWidgetByName(window_, "update_notice_banner");
  ASSERT_TRUE(test::waitForPaintedFrame(*strip));
  EXPECT_TRUE(test::saveScreenshot(window_, "update_notice_banner"));
}

// What follows the plus sign is build metadata and does not count in the order of versions, so
// 1.4.0+12 equals the installed 1.4.0.
TEST_F(UpdateNoticeBannerTest, NoNoticeForTheSameReleaseWithBuildMetadata) {
  serveChannel({{"latestVersion", "1.4.0+12"}, {"downloadUrl", kDownload}});
  start();
  EXPECT_FALSE(showsWidget(window_, "update_notice_banner"));
  EXPECT_EQ(test::findWidgetByName(window_, "required_update_blocking_notice"), nullptr);
  EXPECT_FALSE(banner_->is_visible()) << "no notice takes no space";
}

TEST_F(UpdateNoticeBannerTest, LaterIsRememberedAcrossARestart) {
  serveChannel({{"latestVersion", "2.4.0"}, {"downloadUrl", kDownload}});
  start();
  auto* later = test::findWidgetAs<Gtk::Button>(window_, "update_notice_later_button");
  ASSERT_NE(later, nullptr);
  later->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return !showsWidget(window_, "update_notice_banner"); }));
  std::ifstream file(platform::Preferences::defaultPath());
  // The key holds the channel, the platform and the version, so a dismissal counts for this
  // version alone. No other test here serves 2.4.0, so the saved choice cannot hide their notices.
  EXPECT_EQ(Json::parse(file)["update_notice_dismissed_v1:direct:linux:2.4.0"], true);

  // A new container has none of the old state in memory, so the dismissal can only come from what
  // was saved.
  start();
  EXPECT_FALSE(showsWidget(window_, "update_notice_banner")) << "the restarted application shows no banner";
}

TEST_F(UpdateNoticeBannerTest, ARequiredUpdateBlocksTheWholeWindow) {
  // Only a minimum is served, with no latest version: 1.5.0 is above the installed 1.4.0, which
  // makes the update required, and it is also the version named in the title.
  serveChannel({{"minimumVersion", "1.5.0"},
                {"downloadUrl", kDownload},
                {"message", "This version can no longer sync with the backend."},
                {"releaseNotes", "Fixes the sign-in of company accounts."}});
  start();
  // Searched from the overlay, because the card lies above the page and not inside the banner,
  // which shows no strip in this state.
  Gtk::Widget* card = test::findWidgetByName(overlay_, "required_update_blocking_notice");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(labelText(*card, "update_notice_title"), "Update 1.5.0 required");
  EXPECT_EQ(labelText(*card, "update_notice_release_notes"), "Fixes the sign-in of company accounts.");
  EXPECT_EQ(test::findWidgetByName(*card, "update_notice_later_button"), nullptr) << "no way to dismiss it";
  EXPECT_FALSE(showsWidget(*banner_, "update_notice_banner"));
  ASSERT_TRUE(test::waitForPaintedFrame(*card));
  EXPECT_TRUE(test::saveScreenshot(window_, "update_notice_required"));

  behind_.grab_focus();
  EXPECT_FALSE(behind_.has_focus()) << "the focus stays in the notice";
  // The window's own handlers (a back navigation) sit above the notice in the key's path.
  bool keyReachedTheWindow = false;
  // The overlay is an ancestor of the page and the notice, so a key that the notice lets through
  // would bubble up to here. The false connects the handler ahead of the default one.
  overlay_.signal_key_press_event().connect(
      [&keyReachedTheWindow](GdkEventKey*) {
        keyReachedTheWindow = true;
        return true;
      },
      false);
  GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
  // The event owns a reference to its window and gdk_event_free() drops it, so one is taken here.
  // Without it the window would lose a reference it still needs.
  key->key.window = GDK_WINDOW(g_object_ref(window_.get_window()->gobj()));
  key->key.keyval = GDK_KEY_Left;
  key->key.state = GDK_MOD1_MASK;
  gdk_event_set_device(key, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  // Sent through GTK's main dispatch and not emitted on one widget, so grabs and focus decide
  // where the key goes, as for a real press.
  gtk_main_do_event(key);
  gdk_event_free(key);
  EXPECT_FALSE(keyReachedTheWindow) << "no key, back navigation included, reaches the window behind";

  bool clickedBehind = false;
  behind_.signal_clicked().connect([&clickedBehind] { clickedBehind = true; });
  Gtk::Widget* top = test::findWidgetByName(overlay_, "overlay_dialog_barrier");
  ASSERT_NE(top, nullptr) << "a barrier lies over the page";
  EXPECT_TRUE(top->get_mapped());
  // A barrier as high as the overlay leaves no strip of the page uncovered above or below.
  EXPECT_EQ(top->get_allocated_height(), overlay_.get_allocated_height());
  EXPECT_FALSE(clickedBehind);

  auto* update = test::findWidgetAs<Gtk::Button>(*card, "update_notice_update_button");
  ASSERT_NE(update, nullptr);
  update->clicked();
  test::pumpEvents();
  EXPECT_EQ(launched_, std::vector<std::string>{kDownload});
}

TEST_F(UpdateNoticeBannerTest, AFailedLaunchTriesTheSecondDestinationThenSaysSo) {
  serveChannel({{"latestVersion", "1.6.0"}, {"downloadUrl", kDownload}, {"fallbackUrl", kFallback}});
  start();
  // The first URL fails and the second succeeds: both are tried in order, and no message appears
  // because one of them opened.
  failingUrls_ = 1;
  test::findWidgetAs<Gtk::Button>(window_, "update_notice_update_button")->clicked();
  test::pumpEvents();
  EXPECT_EQ(launched_, (std::vector<std::string>{kDownload, kFallback}));
  EXPECT_FALSE(toastSays("Unable to open the update link."));

  // Cleared so that the list below holds the second press alone. With two failures both
  // destinations are used up, and only then does the toast appear.
  launched_.clear();
  failingUrls_ = 2;
  test::findWidgetAs<Gtk::Button>(window_, "update_notice_update_button")->clicked();
  EXPECT_TRUE(test::runLoopUntil([this] { return toastSays("Unable to open the update link."); }));
  EXPECT_EQ(launched_, (std::vector<std::string>{kDownload, kFallback}));
}

// Covers the strip and the card. The launch is held open, the notice is destroyed, and then the
// launch fails, which in a living notice would bring the fallback URL and perhaps the toast.
TEST_F(UpdateNoticeBannerTest, ANoticeDestroyedWhileItsLaunchRunsOpensNothingMoreAndSaysNothing) {
  struct Case {
    std::string name;
    Json channel;
  };
  const std::vector<Case> cases = {
      {"the strip", {{"latestVersion", "1.6.0"}, {"downloadUrl", kDownload}, {"fallbackUrl", kFallback}}},
      {"the required card", {{"minimumVersion", "1.5.0"}, {"downloadUrl", kDownload}, {"fallbackUrl", kFallback}}},
  };
  for (const Case& c : cases) {
    serveChannel(c.channel);
    start();
    launched_.clear();
    holdLaunches_ = true;
    // Searched from the overlay, which holds both the page with the strip and the required card,
    // so one lookup serves both cases.
    auto* update = test::findWidgetAs<Gtk::Button>(overlay_, "update_notice_update_button");
    ASSERT_NE(update, nullptr) << c.name;
    update->clicked();
    test::pumpEvents();
    ASSERT_EQ(launched_, std::vector<std::string>{kDownload}) << c.name;
    // Marks the end of the log so far, so that records written while starting are not held against
    // the notice.
    const std::size_t firstRecord = AppLoggingService::instance().bufferedRecords().size();

    // Taken out of the page and destroyed while the launch is still pending. The failure sent next
    // reaches whatever the launch left behind.
    page_.remove(*banner_);
    banner_.reset();
    heldLaunch_.completeError(std::make_exception_ptr(std::runtime_error("launch_failed")));
    test::runPendingEvents();

    EXPECT_EQ(launched_, std::vector<std::string>{kDownload}) << c.name << ": no second destination";
    EXPECT_EQ(test::findWidgetByName(overlay_, "toast_text"), nullptr) << c.name;
    const auto& records = AppLoggingService::instance().bufferedRecords();
    for (std::size_t i = firstRecord; i < records.size(); ++i) {
      EXPECT_NE(records[i]["level"], "warn") << c.name << ": " << records[i]["message"];
      EXPECT_NE(records[i]["level"], "error") << c.name << ": " << records[i]["message"];
    }
    // Put back for the next case, whose start() copes with the banner already being gone.
    holdLaunches_ = false;
  }
}

TEST_F(UpdateNoticeBannerTest, ANarrowStripPutsTheActionsUnderTheContent) {
  serveChannel({{"latestVersion", "1.6.0"}, {"downloadUrl", kDownload}});
  start();
  auto* actions = test::findWidgetAs<Gtk::Box>(window_, "update_notice_actions");
  ASSERT_NE(actions, nullptr);
  EXPECT_EQ(actions->get_orientation(), Gtk::ORIENTATION_HORIZONTAL);
  window_.resize(520, 640);
  ASSERT_TRUE(test::runLoopUntil([this] {
    // Looked up again on each turn and not taken from the pointer above, so the test also holds if
    // the strip builds a new box for the narrow layout.
    auto* now = test::findWidgetAs<Gtk::Box>(window_, "update_notice_actions");
    return now && now->get_orientation() == Gtk::ORIENTATION_VERTICAL;
  }));
  auto* compact = test::findWidgetAs<Gtk::Box>(window_, "update_notice_actions");
  const std::vector<Gtk::Widget*> order = compact->get_children();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0]->get_name(), "update_notice_update_button") << "Update above Later";
}

}  // namespace
}  // namespace tessarel
