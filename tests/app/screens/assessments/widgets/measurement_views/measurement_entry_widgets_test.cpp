/*
 * Checks the widgets through which a user handles a single measurement: the context menu, the
 * rename dialog and the mobile strip of chips. The menu and the strip report choices through
 * callbacks, which the tests collect in a vector to compare both content and order. The dialog
 * answers through a future, so a test opens it, operates its widgets and then runs the loop until
 * the future completes. Dialog and strip live in one shared window, while the menu is inspected
 * without being popped up.
 */
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/measurement_views/measurement_entries_bar.h"
#include "app/screens/assessments/widgets/measurement_views/measurement_entry_menu.h"
#include "app/screens/assessments/widgets/measurement_views/measurement_rename_dialog.h"
#include "app/services/measurement/measurement_entry.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// The index and type are the same for each entry, even one labelled "Rectangle 1"; the checks rest
// on the label, the custom name and the summary.
MeasurementEntry entry(std::string label, std::optional<std::string> customName = std::nullopt,
                       std::string summary = "") {
  return MeasurementEntry{.drawableIndex = 0,
                          .type = "line",
                          .label = std::move(label),
                          .customName = std::move(customName),
                          .summary = std::move(summary)};
}

// Nests a column in an overlay in a window. The overlay and column are managed by GTK and die with
// the window, so only window_ is owned here.
class MeasurementEntryWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    overlay_->add(*column_);
    window_->add(*overlay_);
    window_->set_default_size(760, 400);
    window_->show_all();
    test::pumpEvents();
  }
  void TearDown() override { window_.reset(); }

  // Searches the whole window and not just the column, so it also finds the rename dialog. The
  // result is null when no widget has the name.
  template <class T = Gtk::Widget>
  T* find(const std::string& name) {
    return test::findWidgetAs<T>(*window_, name);
  }

  // Opens the dialog and lets the loop run once, so that its widgets can be looked up. The
  // returned future is still pending: it completes when the test saves or cancels.
  platform::Future<std::optional<std::string>> rename(const MeasurementEntry& shown) {
    platform::Future<std::optional<std::string>> result = showMeasurementRenameDialog(*column_, shown);
    test::pumpEvents();
    return result;
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  Gtk::Box* column_ = nullptr;
};

TEST_F(MeasurementEntryWidgetsTest, TheMenuOffersRenameWithTheShownNameAndDeleteInItemsOf48Pixels) {
  std::vector<std::string> chosen;
  std::unique_ptr<Gtk::Menu> menu =
      buildMeasurementEntryMenu(entry("Line 2", "Ridge"), [&chosen](const std::string& key) { chosen.push_back(key); });
  auto* renameText = test::findWidgetAs<Gtk::Label>(*menu, "measurement_entry_menu_rename_label");
  auto* deleteText = test::findWidgetAs<Gtk::Label>(*menu, "measurement_entry_menu_delete_label");
  ASSERT_NE(renameText, nullptr);
  ASSERT_NE(deleteText, nullptr);
  EXPECT_EQ(renameText->get_text(), "Rename \"Ridge\"");
  EXPECT_EQ(deleteText->get_text(), "Delete");
  EXPECT_EQ(renameText->get_ellipsize(), Pango::ELLIPSIZE_END) << "a long name is cut";
  for (const char* item : {"measurement_entry_menu_rename", "measurement_entry_menu_delete"}) {
    int width = 0;
    int height = 0;
    // Reads the requested size, not the allocated one, because a menu that was never shown has no
    // allocation.
    test::findWidgetByName(*menu, item)->get_size_request(width, height);
    EXPECT_EQ(height, 48) << item;
  }
  // Delete is activated first although rename is listed first, so the recorded order shows that
  // each item sends its own key.
  test::findWidgetAs<Gtk::MenuItem>(*menu, "measurement_entry_menu_delete")->activate();
  test::findWidgetAs<Gtk::MenuItem>(*menu, "measurement_entry_menu_rename")->activate();
  EXPECT_EQ(chosen, (std::vector<std::string>{kMeasurementEntryDelete, kMeasurementEntryRename}));
}

TEST_F(MeasurementEntryWidgetsTest, TheRenameDialogIsFilledWithTheShownNameHintedWithTheLabelAndSavesTrimmed) {
  platform::Future<std::optional<std::string>> shown = rename(entry("Rectangle 1", "Garage"));
  ASSERT_NE(find("measurement_rename_dialog"), nullptr);
  EXPECT_EQ(find<Gtk::Label>("measurement_rename_dialog_title")->get_text(), "Rename Measurement");
  EXPECT_EQ(find<Gtk::Label>("measurement_rename_dialog_field_label")->get_text(), "Name");
  auto* field = find<Gtk::Entry>("measurement_rename_dialog_field");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->get_text(), "Garage");
  // The label remains as the hint, so clearing the field still shows what the measurement is
  // called without a custom name.
  EXPECT_EQ(field->get_placeholder_text(), "Rectangle 1");
  EXPECT_EQ(window_->get_focus(), field);
  EXPECT_EQ(find<Gtk::Button>("measurement_rename_dialog_cancel")->get_label(), "Cancel");
  EXPECT_EQ(find<Gtk::Button>("measurement_rename_dialog_save")->get_label(), "Save");
  EXPECT_TRUE(test::saveScreenshot(*window_, "measurement_rename_dialog"));
  // Spaces and the tab at both ends are trimmed, while the space inside the name is kept.
  field->set_text("  Garage roof \t");
  find<Gtk::Button>("measurement_rename_dialog_save")->clicked();
  EXPECT_EQ(test::runUntilComplete(shown), std::optional<std::string>("Garage roof"));
  test::pumpEvents();
  EXPECT_EQ(find("measurement_rename_dialog"), nullptr);
}

TEST_F(MeasurementEntryWidgetsTest, EnterSavesWhileCancelAndABlankNameGiveNothing) {
  {
    platform::Future<std::optional<std::string>> shown = rename(entry("Line 1"));
    auto* field = find<Gtk::Entry>("measurement_rename_dialog_field");
    // Without a custom name the field is filled with the label.
    EXPECT_EQ(field->get_text(), "Line 1");
    field->set_text("Eaves");
    // Activating an entry is what pressing Enter in it does.
    field->activate();
    EXPECT_EQ(test::runUntilComplete(shown), std::optional<std::string>("Eaves"));
  }
  // An empty name and one of three spaces both come to nothing after trimming, even when saved.
  // Cancel discards a name that would have been valid.
  const struct {
    const char* typed;
    const char* button;
  } nothing[] = {{"", "measurement_rename_dialog_save"},
                 {"   ", "measurement_rename_dialog_save"},
                 {"Kept?", "measurement_rename_dialog_cancel"}};
  for (const auto& c : nothing) {
    SCOPED_TRACE(std::string(c.typed) + " / " + c.button);
    // Lets the previous dialog disappear before the next one opens; otherwise the lookups by name
    // could find the old widgets.
    test::pumpEvents();
    platform::Future<std::optional<std::string>> shown = rename(entry("Line 1"));
    find<Gtk::Entry>("measurement_rename_dialog_field")->set_text(c.typed);
    find<Gtk::Button>(c.button)->clicked();
    // The future does complete, but with an empty optional, so a caller is not left waiting after
    // a cancel.
    EXPECT_EQ(test::runUntilComplete(shown), std::nullopt);
  }
}

TEST_F(MeasurementEntryWidgetsTest, TheMobileStripIs44PixelsWithAChipPerEntryTheSelectedOneInThePrimaryColours) {
  std::vector<std::string> calls;
  // The test owns the bar, so it must be removed from the column before the test ends. Index 1 is
  // the selected chip, and only the first entry has a summary.
  auto bar = std::make_unique<MeasurementEntriesBar>(MeasurementEntriesBarOptions{
      .entries = {entry("Line 1", std::nullopt, "3.20 m"), entry("Rectangle 1", "Shed"), entry("Polygon 1")},
      .selectedIndex = 1,
      .onSelect = [&calls](std::size_t index) { calls.push_back("select " + std::to_string(index)); },
      .onRename = [&calls](std::size_t index) { calls.push_back("rename " + std::to_string(index)); }});
  column_->pack_end(*bar, Gtk::PACK_SHRINK);
  window_->show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(*bar));
  EXPECT_EQ(bar->get_allocated_height(), MeasurementEntriesBar::kHeight);
  for (int index = 0; index < 3; ++index) EXPECT_NE(find("measurement_entry_chip_" + std::to_string(index)), nullptr);
  EXPECT_EQ(find("measurement_entry_chip_3"), nullptr);
  auto* second = find("measurement_entry_chip_1");
  auto* name = test::findWidgetAs<Gtk::Label>(*second, "measurement_entry_chip_name");
  EXPECT_EQ(name->get_text(), "Shed");
  EXPECT_EQ(test::findWidgetByName(*second, "measurement_entry_chip_summary"), nullptr) << "no summary, name alone";
  auto* first = find("measurement_entry_chip_0");
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*first, "measurement_entry_chip_summary")->get_text(), "3.20 m");
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  // get_label() returns the text with its markup, where the colour is written, whereas get_text()
  // strips it.
  EXPECT_NE(name->get_label().find(scheme.onPrimary.css()), std::string::npos) << name->get_label();
  EXPECT_TRUE(test::saveScreenshot(*window_, "measurement_entries_bar"));

  // Emits the gesture's signal directly with a press count of 1 and a position of (4, 4). The long
  // press signal below takes only the position.
  const auto tap = [&bar](std::size_t index, const char* phase) {
    g_signal_emit_by_name(bar->tapGesture(index)->gobj(), phase, 1, 4.0, 4.0);
  };
  tap(2, "pressed");
  tap(2, "released");
  // The long press fires between press and release, as it does with a finger held down. It
  // renames, and the release that follows must not select as well; chip 2 gets a plain tap and
  // does select.
  tap(0, "pressed");
  g_signal_emit_by_name(bar->longPressGesture(0)->gobj(), "pressed", 4.0, 4.0);
  tap(0, "released");
  EXPECT_EQ(calls, (std::vector<std::string>{"select 2", "rename 0"})) << "the long press's release selects nothing";
  column_->remove(*bar);
}

}  // namespace
}  // namespace tessarel
