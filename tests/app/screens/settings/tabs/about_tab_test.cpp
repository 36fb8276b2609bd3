// The About tab over a changelog of the test's own and over the bundle's, inside the settings screen.

#include "app/screens/settings/tabs/about_tab.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::about_tab_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Tests the changelog at three levels: sorting and badges as plain functions, the tab alone in a
// window over a changelog written to the sandbox, and the tab within the signed-in settings
// screen. The window tests prepare a directory, hand it to the tab and then wait for a widget that
// tells how loading ended, the title on success or the error label on failure. What is absent is
// checked after that wait, since before it nothing may have been built yet.
std::vector<std::string> versionsOf(const Changelog& changelog) {
  std::vector<std::string> versions;
  for (const auto& [version, entries] : changelog) versions.push_back(version);
  return versions;
}

// Walks the tree depth first, a parent before its children and the children in container order, so
// matches arrive in tree order. It goes on below a match, so nested widgets of the same name are
// visited too.
void eachNamed(Gtk::Widget& root, const std::string& name, const std::function<void(Gtk::Widget&)>& visit) {
  if (root.get_name() == name) visit(root);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) eachNamed(*child, name, visit);
  }
}

TEST(AboutTabRuleTest, VersionsSortNewestFirst) {
  struct Case {
    std::vector<std::string> given;
    std::vector<std::string> shown;
  };
  // Parts compare as numbers: 1.10.0 precedes 1.9.2 because 10 is greater than 9, where a text
  // sort would reverse them. The longer 1.9.2 precedes 1.9, 2.0 and 2.0.0 come out as given, and
  // "next", which is no number, goes last.
  const Case cases[] = {
      {{"1.9", "1.10.0", "1.9.2"}, {"1.10.0", "1.9.2", "1.9"}},
      {{"2.0", "1.0", "2.0.0"}, {"2.0", "2.0.0", "1.0"}},
      {{"1.0", "next", "1.1"}, {"1.1", "1.0", "next"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    Changelog changelog;
    for (const std::string& version : c.given) changelog.push_back({version, {}});
    EXPECT_EQ(versionsOf(versionsNewestFirst(changelog)), c.shown);
  }
}

TEST(AboutTabRuleTest, EachCategoryHasItsBadge) {
  struct Case {
    ChangeCategory category;
    std::string label;
    char32_t icon;
    Color color;
  };
  const Case cases[] = {
      {ChangeCategory::added, "New", 57473, Color(0xFF4CAF50)},
      {ChangeCategory::improved, "Improved", 57467, Color(0xFF2196F3)},
      {ChangeCategory::fixed, "Fixed", 57468, Color(0xFFFF9800)},
      {ChangeCategory::update, "Updated", 57669, Color(0xFF9C27B0)},
  };
  for (const Case& c : cases) {
    const ChangeCategoryBadge badge = changeCategoryBadge(c.category);
    EXPECT_EQ(badge.label, c.label);
    // The label is added to the message because an icon or colour mismatch alone would not tell
    // which category failed.
    EXPECT_EQ(badge.icon, c.icon) << c.label;
    EXPECT_EQ(badge.color, c.color) << c.label;
  }
}

class AboutTabWindowTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // Destroys the window first and then runs pending events, so work queued by its destruction is
  // done before the next test starts.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }
  // The managed tab belongs to the window and goes with it. Nothing here waits for the changelog,
  // so callers wait for a widget that shows it has loaded.
  void open(const std::filesystem::path& dir) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(900, 800);
    window_->add(*Gtk::make_managed<AboutTab>(dir));
    window_->show_all();
  }
  // Returns the directory above assets, which is what the tab is given. Opening the stream
  // truncates an older file, and the temporary closes at the end of its statement, so the text is
  // complete before the tab reads it.
  std::filesystem::path changelogDir(const std::string& text) {
    const std::filesystem::path dir = test::sandboxDir() / "about_assets";
    std::filesystem::create_directories(dir / "assets");
    std::ofstream(dir / "assets" / "changelog.md") << text;
    return dir;
  }
  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(AboutTabWindowTest, VersionsShowNewestFirstWithTheirBadgesAndLinksAsText) {
  // The versions are out of order on purpose of the sort, all four categories occur, and 2.0 has
  // no entries yet still counts among the five titles.
  open(changelogDir(
      "## 1.9\n- [fixed] Old fix\n"
      "## 1.10.0\n- [added] See [the notes](https://example.invalid/notes) and `code`\n- [update] Refreshed\n"
      "## 1.9.2\n- [improved] Faster\n"
      "## 2.0\n"
      "## 2.0.0\n- [added] Twice\n"));
  ASSERT_TRUE(runLoopUntil([this] { return test::findWidgetByName(*window_, "about_title") != nullptr; }, kBound));
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "about_title")->get_text(), "Changelog");
  std::vector<std::string> versions;
  eachNamed(*window_, "about_version_title",
            [&versions](Gtk::Widget& title) { versions.push_back(dynamic_cast<Gtk::Label&>(title).get_text()); });
  ASSERT_EQ(versions.size(), 5u);
  // 2.0 and 2.0.0 rank as equal, so either order is accepted here; the exact comparison starts at
  // the third title.
  EXPECT_TRUE((versions[0] == "2.0" && versions[1] == "2.0.0") || (versions[0] == "2.0.0" && versions[1] == "2.0"));
  EXPECT_EQ((std::vector<std::string>(versions.begin() + 2, versions.end())),
            (std::vector<std::string>{"1.10.0", "1.9.2", "1.9"}));
  for (const char* badge : {"about_badge_New", "about_badge_Improved", "about_badge_Fixed", "about_badge_Updated"}) {
    EXPECT_NE(test::findWidgetByName(*window_, badge), nullptr) << badge;
  }
  // Without this flag the checks inside the visitor would pass unrun if no entry held the link's
  // text.
  bool linkShown = false;
  eachNamed(*window_, "about_entry_text", [&linkShown](Gtk::Widget& widget) {
    auto& text = dynamic_cast<Gtk::Label&>(widget);
    if (text.get_text().find("the notes") == std::string::npos) return;
    linkShown = true;
    // get_label gives the label's source with its markup, while get_text gives what is displayed,
    // so a link target would show up in the former.
    EXPECT_EQ(text.get_label().find("href"), std::string::npos) << "a link carries no target to follow";
    EXPECT_TRUE(text.get_selectable());
  });
  EXPECT_TRUE(linkShown);
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "about_tab_versions.png"));
}

TEST_F(AboutTabWindowTest, AnEmptyChangelogShowsTheHeaderAlone) {
  // A heading with a single # does not start a version, so the file loads but yields none.
  open(changelogDir("# Nothing released\n"));
  ASSERT_TRUE(runLoopUntil([this] { return test::findWidgetByName(*window_, "about_title") != nullptr; }, kBound));
  EXPECT_EQ(test::findWidgetByName(*window_, "about_version"), nullptr);
}

TEST_F(AboutTabWindowTest, AMissingChangelogReadsTheFailure) {
  // This directory is not created, so reading the changelog fails.
  open(test::sandboxDir() / "nowhere");
  ASSERT_TRUE(runLoopUntil([this] { return test::findWidgetByName(*window_, "about_error") != nullptr; }, kBound));
  const std::string text = test::findWidgetAs<Gtk::Label>(*window_, "about_error")->get_text();
  EXPECT_TRUE(text.starts_with("Failed to load changelog: ")) << text;
  // Longer than the bare prefix, so a reason has to follow it.
  EXPECT_GT(text.size(), std::string("Failed to load changelog: ").size());
  EXPECT_EQ(test::findWidgetByName(*window_, "about_title"), nullptr);
}

class AboutTabScreenTest : public test::SignedInWindowTest {};

TEST_F(AboutTabScreenTest, TheSettingsScreenShowsTheBundlesChangelog) {
  // The wide window offers the About button and the narrow one the selector, so each width names
  // the widget it must show.
  for (const auto& [width, switcher] : {std::pair{1280, "settings_tab_About"}, {599, "settings_tab_selector"}}) {
    show("/settings?tab=About", false, width);
    // Waiting for a version title means the changelog has loaded before the screenshot is taken.
    shown("about_version_title");
    shown(switcher);
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, "about_tab_" + std::to_string(width) + ".png"));
  }
}

}  // namespace
}  // namespace tessarel::about_tab_test
