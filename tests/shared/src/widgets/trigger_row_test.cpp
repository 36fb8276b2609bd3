/*
 * Drives the trigger row and its edit dialog as a user would, finding the parts by widget name in
 * a real window. open() builds a window with an overlay and a page; rows are packed into the page,
 * and showTriggerEditDialog takes the page and returns a future. A test then fills in fields,
 * clicks save or cancel, and runs the loop until the future completes. A refused save leaves the
 * future pending, so one dialog can take several attempts.
 */
#include "shared/src/widgets/trigger_row.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/segmented_choice.h"
#include "shared/src/widgets/styled_markup.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel::trigger_row_test {
namespace {

using EditFuture = platform::Future<std::optional<TriggerEditResult>>;

// Each test calls open() itself, since the width of the window decides how the dialog is laid out.
// find, findAs and the helpers built on them need that window.
class TriggerRowTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // A window `width` wide with an overlay for the dialogs.
  void open(int width = 560) {
    // A second call destroys the earlier window together with its managed children, so overlay_
    // and page_ have to be set anew right after.
    window_ = std::make_unique<Gtk::Window>();
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    page_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    overlay_->add(*page_);
    window_->add(*overlay_);
    window_->set_default_size(width, 640);
    window_->show_all();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(test::waitForPaintedFrame(*overlay_));
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  template <class T>
  T* findAs(const std::string& name) {
    return test::findWidgetAs<T>(*window_, name);
  }
  void save() { findAs<Gtk::Button>("trigger_edit_save")->clicked(); }
  // A missing label and a hidden one both give an empty string, so a test sees only an error the
  // user could read.
  std::string errorShown() {
    auto* error = findAs<Gtk::Label>("trigger_edit_error");
    return error && error->get_visible() ? std::string(error->get_text()) : "";
  }
  void typeDelay(const std::string& text) { findAs<Gtk::Entry>("trigger_edit_delay_value")->set_text(text); }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  Gtk::Box* page_ = nullptr;
};

// Direct children only, in the order the container lists them.
std::vector<std::string> childNames(Gtk::Container& box) {
  std::vector<std::string> names;
  for (Gtk::Widget* child : box.get_children()) names.push_back(child->get_name());
  return names;
}

TEST_F(TriggerRowTest, TheMenuListsTheGivenActionsInOrderABareRowIsDisabledAndABusyRowSpins) {
  open();
  std::vector<std::string> ran;
  // No pause action is given, and the menu below lists just edit, resume and delete. The last
  // argument becomes the widget's name; the other two rows leave it out and are called
  // "trigger_row".
  auto* row = Gtk::make_managed<TriggerRow>("Remind me to check the quote", "Daily · Paused",
                                            TriggerRowActions{.onEdit = [&ran] { ran.push_back("edit"); },
                                                              .onResume = [&ran] { ran.push_back("resume"); },
                                                              .onDelete = [&ran] { ran.push_back("delete"); },
                                                              .resumeLabel = "Turn on"},
                                            kTriggerTimerGlyph, false, Gtk::make_managed<Gtk::Label>("Managed"), "t1");
  auto* busy =
      Gtk::make_managed<TriggerRow>("Busy", "", TriggerRowActions{.onDelete = [] {}}, kTriggerTimerGlyph, true);
  auto* bare = Gtk::make_managed<TriggerRow>("Firing", "Running", TriggerRowActions{}, kTriggerEventGlyph, false);
  for (TriggerRow* each : {row, busy, bare}) page_->pack_start(*each, false, false);
  page_->show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(*bare));

  EXPECT_EQ(row->get_name(), "t1") << "keyed by the trigger";
  EXPECT_EQ(busy->get_name(), "trigger_row");
  EXPECT_TRUE(row->hasMenu());
  auto* spinner = test::findWidgetByName(*busy, "trigger_row_busy");
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->get_allocated_width(), 24);
  EXPECT_EQ(spinner->get_allocated_height(), 24);
  EXPECT_EQ(test::findWidgetByName(*busy, "trigger_row_menu"), nullptr) << "no menu while busy";
  auto* bareMenu = test::findWidgetAs<Gtk::MenuButton>(*bare, "trigger_row_menu");
  ASSERT_NE(bareMenu, nullptr);
  EXPECT_FALSE(bareMenu->get_sensitive()) << "no actions: the button is there but disabled";
  EXPECT_EQ(bareMenu->get_tooltip_text(), "Manage trigger");

  auto* menu = test::findWidgetAs<Gtk::MenuButton>(*row, "trigger_row_menu");
  ASSERT_NE(menu, nullptr);
  // The popover is asked of its button and its entries are read without opening it.
  Gtk::Popover* popover = menu->get_popover();
  auto* entries = static_cast<Gtk::Box*>(popover->get_child());
  EXPECT_EQ(childNames(*entries),
            (std::vector<std::string>{"trigger_row_edit", "trigger_row_resume", "trigger_row_delete"}));
  const Color error = ThemeStyleProvider::currentTheme().colorScheme.error;
  auto* deleteEntry = test::findWidgetAs<Gtk::Button>(*popover, "trigger_row_delete");
  std::vector<std::string> markups;
  // The entry is a box of two labels, the glyph and then the word. Comparing their markup checks
  // the colour of both without rendering.
  for (Gtk::Widget* part : static_cast<Gtk::Box*>(deleteEntry->get_child())->get_children()) {
    markups.emplace_back(static_cast<Gtk::Label*>(part)->get_label());
  }
  EXPECT_EQ(markups, (std::vector<std::string>{lineIconMarkup(kTriggerDeleteGlyph, 18, error),
                                               styledText("Delete", TextStyle{}, error)}))
      << "the delete entry in the error colour";
  test::findWidgetAs<Gtk::Button>(*popover, "trigger_row_resume")->clicked();
  test::findWidgetAs<Gtk::Button>(*popover, "trigger_row_delete")->clicked();
  // Edit was never clicked, so its absence shows that each entry runs its own action alone.
  EXPECT_EQ(ran, (std::vector<std::string>{"resume", "delete"}));
}

TEST_F(TriggerRowTest, TheDialogIsFourHundredSixtyWideOrEightyTwoPercentOfANarrowWindow) {
  // 82 % of 500 is 410. For 360 it is 295.2, given as 295. For 600 it would be 492, which the
  // limit of 460 cuts.
  EXPECT_EQ(triggerEditDialogWidth(500), 410);
  EXPECT_EQ(triggerEditDialogWidth(800), 460);
  EXPECT_EQ(triggerEditDialogWidth(360), 295);
  EXPECT_EQ(triggerEditDialogWidth(600), 460);
  // One width on each side of the limit, to see that the painted dialog has the size the function
  // promises.
  for (const int width : {500, 800}) {
    open(width);
    EditFuture edit = showTriggerEditDialog(*page_, "", TriggerTimingMode::cadence);
    ASSERT_TRUE(test::waitForPaintedFrame(*find("trigger_edit_dialog")));
    EXPECT_EQ(find("trigger_edit_dialog")->get_allocated_width(), triggerEditDialogWidth(width)) << width;
    findAs<Gtk::Button>("trigger_edit_cancel")->clicked();
    // The future does complete on Cancel, but with an empty optional; runUntilComplete returns
    // that value.
    EXPECT_FALSE(test::runUntilComplete(edit)) << "Cancel gives nothing";
  }
}

TEST_F(TriggerRowTest, RepeatsOffersTheSixCadencesAndACustomOneStaysCustomUnlessPicked) {
  open();
  EditFuture custom = showTriggerEditDialog(*page_, "  Check the tiles ", TriggerTimingMode::cadence,
                                            {.initialCadence = TriggerCadence::custom, .promptLabel = "Prompt"});
  test::pumpEvents();
  auto* repeats = findAs<Gtk::ComboBoxText>("trigger_cadence");
  ASSERT_NE(repeats, nullptr);
  std::vector<std::string> offered;
  auto model = repeats->get_model();
  // Column 0 of a ComboBoxText's model holds the text of the entries.
  for (const auto& entry : model->children()) {
    Glib::ustring text;
    entry.get_value(0, text);
    offered.emplace_back(text);
  }
  // Custom is not among the entries, so a custom trigger has to be shown as one of the others,
  // here Daily.
  EXPECT_EQ(offered, (std::vector<std::string>{"Once", "Hourly", "Every 4 hours", "Daily", "Weekdays", "Weekly"}));
  EXPECT_EQ(repeats->get_active_text(), "Daily");
  EXPECT_EQ(find("trigger_edit_delay_value"), nullptr);
  save();
  std::optional<TriggerEditResult> result = test::runUntilComplete(custom);
  ASSERT_TRUE(result);
  // The spaces around the prompt are trimmed on saving.
  EXPECT_EQ(result->prompt, "Check the tiles");
  EXPECT_EQ(result->cadence, TriggerCadence::custom) << "shown as Daily, kept as it was";
  // The result carries only the part its mode edits: the cadence here, the delay in the other
  // mode.
  EXPECT_FALSE(result->delay);

  EditFuture picked = showTriggerEditDialog(*page_, "", TriggerTimingMode::cadence, {.title = "New trigger"});
  test::pumpEvents();
  EXPECT_EQ(findAs<Gtk::Label>("trigger_edit_title")->get_text(), "New trigger");
  // Setting the text counts as a pick. Only such a pick replaces the initial cadence; the case
  // above saved without one.
  findAs<Gtk::ComboBoxText>("trigger_cadence")->set_active_text("Weekdays");
  save();
  result = test::runUntilComplete(picked);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->cadence, TriggerCadence::weekday);
  EXPECT_EQ(result->prompt, "") << "an empty prompt is saved as it is";
}

TEST_F(TriggerRowTest, TheDelayModeRefusesAnythingButAPositiveWholeNumber) {
  open();
  EditFuture edit = showTriggerEditDialog(*page_, "Check", TriggerTimingMode::delay);
  ASSERT_TRUE(test::waitForPaintedFrame(*find("trigger_edit_dialog")));
  EXPECT_EQ(findAs<Gtk::Entry>("trigger_edit_delay_value")->get_text(), "1");
  EXPECT_EQ(findAs<Gtk::Entry>("trigger_edit_delay_value")->get_allocated_width(), 96);
  auto* units = findAs<SegmentedChoice>("trigger_edit_delay_unit");
  ASSERT_NE(units, nullptr);
  // The units are indexed as seconds, minutes, hours, so 1 is minutes, the default together with
  // the value "1".
  EXPECT_EQ(units->selected(), 1) << "Minutes";
  EXPECT_EQ(findAs<Gtk::Button>("trigger_edit_delay_seconds")->get_label(), "Seconds");
  EXPECT_EQ(findAs<Gtk::Button>("trigger_edit_delay_hours")->get_label(), "Hours");
  EXPECT_NE(find("trigger_edit_delay_row"), nullptr) << "a wide dialog keeps field and units in one row";
  // Ten digits of minutes is longer than a century: refused before any run time is reckoned.
  for (const std::string refused : {"", "0", "9999999999"}) {
    // The same dialog takes each attempt in turn. The last one would be about 19,000 years of
    // minutes.
    typeDelay(refused);
    save();
    EXPECT_EQ(errorShown(), "Enter a positive delay.") << '"' << refused << '"';
    EXPECT_FALSE(edit.isReady()) << "the dialog stays open";
  }
  // A minus typed before the digits stays in the field, and the delay is refused rather than taken as 5.
  auto* delay = findAs<Gtk::Entry>("trigger_edit_delay_value");
  typeDelay("");
  // Typed keys go to the window and from there to the widget with the focus, so the field must
  // have it first. set_text, as used by typeDelay, would not go through key handling.
  delay->grab_focus();
  test::typeText(*window_, "-5");
  EXPECT_EQ(delay->get_text(), "-5");
  save();
  EXPECT_EQ(errorShown(), "Enter a positive delay.");
  EXPECT_FALSE(edit.isReady()) << "\"-5\" is no delay of 5";
  // Leading zeros are accepted and read as decimal, giving 7. The unit is changed after the
  // refusals, and the click must not disturb the typed value.
  typeDelay("007");
  findAs<Gtk::Button>("trigger_edit_delay_hours")->clicked();
  test::pumpEvents();
  (void)test::saveScreenshot(*window_, "trigger_edit_dialog_delay");
  save();
  const std::optional<TriggerEditResult> result = test::runUntilComplete(edit);
  // Both optionals are checked before result->delay is dereferenced below.
  ASSERT_TRUE(result && result->delay);
  EXPECT_EQ(result->delay->value, 7);
  EXPECT_EQ(result->delay->unit, AgentTriggerDelayUnit::hours);
  EXPECT_FALSE(result->cadence);
}

TEST_F(TriggerRowTest, OnANarrowWindowTheUnitsStandUnderTheDelay) {
  // 82 % of 360 gives a dialog 295 wide, where the units stand in a column under the field instead
  // of the row seen at 560.
  open(360);
  EditFuture edit =
      showTriggerEditDialog(*page_, "Check", TriggerTimingMode::delay,
                            {.initialDelay = AgentTriggerDelay{.value = 2, .unit = AgentTriggerDelayUnit::seconds}});
  ASSERT_TRUE(test::waitForPaintedFrame(*find("trigger_edit_dialog")));
  EXPECT_EQ(find("trigger_edit_dialog")->get_allocated_width(), 295);
  EXPECT_NE(find("trigger_edit_delay_column"), nullptr);
  EXPECT_EQ(findAs<Gtk::Entry>("trigger_edit_delay_value")->get_text(), "2");
  // Index 0 is seconds, the unit passed in, so the initial delay overrides the default of one
  // minute.
  EXPECT_EQ(findAs<SegmentedChoice>("trigger_edit_delay_unit")->selected(), 0);
  (void)test::saveScreenshot(*window_, "trigger_edit_dialog_narrow");
  findAs<Gtk::Button>("trigger_edit_cancel")->clicked();
  EXPECT_FALSE(test::runUntilComplete(edit));
}

}  // namespace
}  // namespace tessarel::trigger_row_test
