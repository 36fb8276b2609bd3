#pragma once

// The signed-in window for the account tabs, whose columns scroll: controls are brought into view before a click.

#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/logging/app_logging_service.h"
#include "shared/src/theme/theme_sheet_cache.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/sandbox.h"

namespace tessarel::test {

class SettingsTabWindowTest : public SignedInWindowTest {
 protected:
  // The shell's update notice would slide in above the tab while a test clicks in it: the feed offers nothing here.
  void SetUp() override {
    SignedInWindowTest::SetUp();
    backend_.rest().respond("GET", "/go-api/update-metadata", 404, "{}");
  }
  // The control, once the tab's column has scrolled it into view: the column grows while its lists load and the
  // shell's banners come and go, so a click finds it anew through this.
  Gtk::Widget& inView(const std::string& name) {
    Gtk::Widget& target = shown(name);
    Gtk::ScrolledWindow* scroller = nullptr;
    for (Gtk::Widget* above = target.get_parent(); above && !scroller; above = above->get_parent()) {
      scroller = dynamic_cast<Gtk::ScrolledWindow*>(above);
    }
    EXPECT_NE(scroller, nullptr) << name;
    if (!scroller) return target;
    const bool scrolled = runLoopUntil(
        [&] {
          int x = 0;
          int y = 0;
          if (!target.translate_coordinates(*scroller->get_child(), 0, 0, x, y)) return false;
          const auto adjustment = scroller->get_vadjustment();
          const double top = std::min<double>(y, adjustment->get_upper() - adjustment->get_page_size());
          if (adjustment->get_value() != top) adjustment->set_value(top);
          const double value = adjustment->get_value();
          // A control taller than the view is in view from its top.
          return y >= value && (y + target.get_allocated_height() <= value + adjustment->get_page_size() ||
                                static_cast<double>(y) == value);
        },
        kBound);
    EXPECT_TRUE(scrolled) << name;
    return target;
  }
  void scrollTo(const std::string& name) { (void)inView(name); }
  // None of `secrets` is in a file of the test's sandbox (the log files, the preference store, the local store), in
  // a log record, or in a telemetry batch posted to the backend so far (with the backend's recording on).
  void expectStoredNowhere(const std::vector<std::string>& secrets) {
    const auto check = [&secrets](const std::string& text, const std::string& where) {
      for (const std::string& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << where;
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             sandboxDir(), std::filesystem::directory_options::skip_permission_denied)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      check(std::string(std::istreambuf_iterator<char>(in), {}), entry.path().string());
    }
    for (const Json& record : AppLoggingService::instance().bufferedRecords()) check(record.dump(), "a log record");
    for (const FakeRequest& request : backend_.rest().requests()) {
      if (request.path == "/go-api/logs/frontend") check(request.body, "a telemetry batch");
    }
  }
  // The screen's theme turns dark while the page shows, as the appearance settings turn it, until the test ends.
  ThemeData switchToDarkTheme() {
    const ThemeSheet* before = ThemeStyleProvider::screenSheet();
    themeBefore_ = before ? before->inputs : ThemeInputs{};
    ThemeInputs dark = *themeBefore_;
    dark.brightness = Brightness::dark;
    return ThemeStyleProvider::applyToScreen(dark).theme;
  }
  void TearDown() override {
    if (themeBefore_) (void)ThemeStyleProvider::applyToScreen(*themeBefore_);
    SignedInWindowTest::TearDown();
  }
  // The fill of the decorated box of that name.
  Color fillOf(const std::string& name) {
    auto* box = findAs<DecoratedBox>(name);
    EXPECT_NE(box, nullptr) << name;
    return box ? box->decoration().color : Color{};
  }
  bool clickInViewUntil(const std::string& name, const std::function<bool()>& done) {
    return clickOnScreenUntil([this, name]() -> Gtk::Widget& { return inView(name); }, done);
  }

 private:
  std::optional<ThemeInputs> themeBefore_;
};

}  // namespace tessarel::test
