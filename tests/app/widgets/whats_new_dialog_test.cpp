/*
 * Shows the dialog over a small window and reads back what it displays. Markdown text is parsed,
 * put in order by latestChanges() and handed to WhatsNewDialog::show(), whose future stays open
 * until the "got it" button is pressed. The tests find widgets by name, and since versions and
 * entries repeat, a helper collects all labels that share one.
 */
#include "app/widgets/whats_new_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// Walks the tree depth first, the root included and each parent before its children, so the labels
// come back in the order their containers list them. The tests rely on that order when they index
// the result. A widget with the right name that is not a label is left out.
std::vector<Gtk::Label*> labelsNamed(Gtk::Widget& root, const std::string& name) {
  std::vector<Gtk::Label*> found;
  if (root.get_name() == name) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&root)) found.push_back(label);
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      for (Gtk::Label* label : labelsNamed(*child, name)) found.push_back(label);
    }
  }
  return found;
}

class WhatsNewDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_.set_default_size(900, 640);
    window_.add(overlay_);
    overlay_.add(content_);
    window_.show_all();
    test::pumpEvents();
  }

  // Comes first, since GTK must be initialised before the widgets below are constructed.
  bool gtk_ = test::ensureGtk();
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Label content_{"Dashboard"};
};

TEST_F(WhatsNewDialogTest, TheNewestVersionsOfTheBundledChangelogShowAsStyledText) {
  // The bundled file changes with releases, so it is only checked for having entries. The exact
  // checks use the fixed text below.
  const Changelog bundled = test::runUntilComplete(getLatestChanges(TESSAREL_BUILD_DIR "/bundle/data/app_assets"));
  ASSERT_FALSE(bundled.empty()) << "the bundle carries assets/changelog.md";

  // The versions are given out of order on purpose. They must be sorted by number, newest first:
  // 1.10.0 comes before 1.9.0, though as text it would come after.
  const Changelog changes = latestChanges(
      parseChangelog("## 1.9.0\n- [fixed] Photos keep their **location** after an upload.\n"
                     "## 2.0.0\n- [added] A *What's new* dialog with `markdown`.\n- [improved] Faster drawing sets.\n"
                     "## 1.10.0\n- [update] Requires the [new backend](https://example.com).\n"));
  platform::Future<void> closed = WhatsNewDialog::show(content_, changes);
  Gtk::Widget* dialog = test::findWidgetByName(overlay_, "whats_new_dialog");
  ASSERT_NE(dialog, nullptr);
  std::vector<std::string> versions;
  for (Gtk::Label* label : labelsNamed(*dialog, "whats_new_version")) versions.push_back(label->get_text());
  EXPECT_EQ(versions, (std::vector<std::string>{"Version 2.0.0", "Version 1.10.0", "Version 1.9.0"}));
  const std::vector<Gtk::Label*> entries = labelsNamed(*dialog, "whats_new_entry");
  // Two entries from 2.0.0, then one each from 1.10.0 and 1.9.0, so index 3 is the line about the
  // location.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0]->get_text(), "A What's new dialog with markdown.") << "the markdown's marks are gone";
  // get_text() gives the plain words, while get_label() keeps the Pango markup, where the styling
  // shows and the apostrophe is escaped.
  const std::string first = entries[0]->get_label();
  EXPECT_NE(first.find("<i>What&apos;s new</i>"), std::string::npos) << first;
  EXPECT_NE(std::string(entries[3]->get_label()).find("<b>location</b>"), std::string::npos);
  ASSERT_TRUE(test::waitForPaintedFrame(*dialog));
  EXPECT_LE(dialog->get_allocated_width(), WhatsNewDialog::kMaxWidth + 48);
  EXPECT_TRUE(test::saveScreenshot(window_, "whats_new_dialog"));

  // Still pending while the dialog is open, and the button press completes it.
  EXPECT_FALSE(closed.isReady());
  test::findWidgetAs<Gtk::Button>(*dialog, "whats_new_got_it")->clicked();
  test::runUntilComplete(closed);
  test::pumpEvents();
  EXPECT_EQ(test::findWidgetByName(overlay_, "whats_new_dialog"), nullptr);
}

TEST_F(WhatsNewDialogTest, AnEmptyChangelogShowsOnlyTheTitleAndGotIt) {
  platform::Future<void> closed = WhatsNewDialog::show(content_, {});
  Gtk::Widget* dialog = test::findWidgetByName(overlay_, "whats_new_dialog");
  ASSERT_NE(dialog, nullptr);
  // With no changes the list is not built at all, not merely left empty, and the dialog must still
  // close by its button.
  EXPECT_EQ(test::findWidgetByName(*dialog, "whats_new_list"), nullptr);
  EXPECT_EQ(labelsNamed(*dialog, "whats_new_title").size(), 1u);
  test::findWidgetAs<Gtk::Button>(*dialog, "whats_new_got_it")->clicked();
  test::runUntilComplete(closed);
}

}  // namespace
}  // namespace tessarel
