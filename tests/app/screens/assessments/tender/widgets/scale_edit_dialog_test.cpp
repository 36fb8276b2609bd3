/*
 * Checks how a drawing's scale and paper format are edited, in two layers. The first tests call
 * the plain rule functions that read, round and show a scale, with no window. The fixture then
 * opens the real dialog above a caller inside a Gtk::Overlay, finds its widgets by name and drives
 * them by signals, keys or clicks. The answer comes through a future: a ScaleEditResult after a
 * valid apply, nullopt after cancel or a closed window. The main loop has to run between an action
 * and its check.
 */
#include "app/screens/assessments/tender/widgets/scale_edit_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/compiled_locale.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_loop.h"
#include "tests/support/window_clicks.h"

namespace tessarel::scale_edit_dialog_test {
namespace {

TEST(ScaleEditDialogRulesTest, TheFieldStartsWithNoDecimalsAndAChipShowsOnlyForItsExactNumber) {
  EXPECT_EQ(scaleDenominatorText(50.4), "50");
  // 50.5 has an exact binary value, so printf-style rounding to the even digit would give "50".
  EXPECT_EQ(scaleDenominatorText(50.5), "51") << "ties away from zero";
  EXPECT_EQ(scaleDenominatorText(100.0), "100");
  EXPECT_EQ(scaleDenominatorText(std::nullopt), "");
  // Chips compare text, not value: "100.0" and " 100" equal 100 as numbers but select nothing, and
  // "20" does not match the start of 200.
  const struct {
    const char* text;
    int choice;
    bool selected;
  } chips[] = {{"100", 100, true}, {"100.0", 100, false}, {" 100", 100, false},
               {"20", 200, false}, {"500", 500, true},    {"", 20, false}};
  for (const auto& c : chips) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(isScaleChoiceSelected(c.text, c.choice), c.selected);
  }
  EXPECT_EQ(paperFormatItemLabel("A0"), "A0  (1189 x 841 mm)");
  EXPECT_EQ(paperFormatItemLabel("A1"), "A1  (841 x 594 mm)");
  EXPECT_EQ(paperFormatItemLabel("A4"), "A4  (297 x 210 mm)");
}

TEST(ScaleEditDialogRulesTest, ApplyTakesOnlyANumberAboveZeroWithAChosenFormat) {
  // Blanks around the number and an exponent are allowed, so " 75 " gives 75 and "2e2" gives 200.
  // The upper limit of 1,000,000 is itself accepted.
  const struct {
    const char* text;
    const char* format;
    double denominator;
  } accepted[] = {{"200", "A2", 200},   {"1.5", "A4", 1.5}, {" 75 ", "A0", 75},
                  {"100.0", "A1", 100}, {"2e2", "A3", 200}, {"1000000", "A1", 1000000}};
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(readScaleEdit(c.text, c.format), (ScaleEditResult{c.denominator, c.format}));
  }
  // strtod would accept "inf", "nan" and "0x10", so these rows need a rule of their own. 1000001
  // is the first whole number past the limit, and a good number is still refused when no format is
  // chosen.
  const struct {
    const char* text;
    std::optional<std::string> format;
  } refused[] = {{"0", "A1"},
                 {"-5", "A1"},
                 {"abc", "A1"},
                 {"", "A1"},
                 {"1,5", "A1"},
                 {"inf", "A1"},
                 {"nan", "A1"},
                 {"0x10", "A1"},
                 {"100", std::nullopt},
                 {"1000001", "A1"},
                 {"12345678901234567890", "A1"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(readScaleEdit(c.text, c.format));
  }
}

// GTK sets the process locale from the desktop: a German one must not make "1,5" a number.
TEST(ScaleEditDialogRulesTest, TheDenominatorIsReadWithoutTheProcessLocale) {
  test::CompiledLocale german("de_DE", "UTF-8");
  if (german.skipReason()) GTEST_SKIP() << *german.skipReason();
  EXPECT_EQ(readScaleEdit("1.5", "A1"), (ScaleEditResult{1.5, "A1"}));
  EXPECT_FALSE(readScaleEdit("1,5", "A1"));
}

// Base classes are built before members and destroyed after them, so whatever GtkFirst sets up is
// there before window_ and outlasts it. The dialog needs the overlay above the caller; the last
// test shows the failure without one.
class ScaleEditDialogTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    test::LogCapture::install();
    window_ = std::make_unique<Gtk::Window>();
    // Managed widgets belong to their container, so overlay_ and caller_ must not be used once
    // window_ is gone.
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    caller_ = Gtk::make_managed<Gtk::Label>("The drawing");
    overlay_->add(*caller_);
    window_->add(*overlay_);
    window_->set_default_size(1280, 800);
    window_->show_all();
    test::pumpEvents();
    // GTK's CSS transitions run on the frame clock: a screenshot taken right after a theme change would catch the
    // entries and buttons halfway between the two themes.
    animations_ = Gtk::Settings::get_default()->property_gtk_enable_animations();
    // The settings object is shared by the whole process, so the old value is saved first and
    // TearDown puts it back.
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped early for want of a display, and then there may be no
    // settings object. The light theme is put back because a theme applies to the whole screen and
    // one test switches it to dark.
    if (Gtk::Settings::get_default()) Gtk::Settings::get_default()->property_gtk_enable_animations() = animations_;
    (void)ThemeStyleProvider::applyToScreen(appThemeInputs(nullptr, Brightness::light));
  }

  // The future stays pending while the dialog is open. Pumping events lets the dialog settle
  // before the test looks at its widgets.
  platform::Future<std::optional<ScaleEditResult>> open(std::optional<double> denominator,
                                                        std::optional<std::string> format) {
    platform::Future<std::optional<ScaleEditResult>> shown =
        showScaleEditDialog(*caller_, denominator, std::move(format));
    test::pumpEvents();
    return shown;
  }

  template <class T = Gtk::Widget>
  T* find(const std::string& name) {
    return window_ ? test::findWidgetAs<T>(*window_, name) : nullptr;
  }
  // field() and formats() do not check for null, so call them while the dialog is open.
  Gtk::Entry& field() { return *find<Gtk::Entry>("scale_edit_dialog_denominator"); }
  Gtk::ComboBoxText& formats() { return *find<Gtk::ComboBoxText>("scale_edit_dialog_paper_format"); }
  // clicked() emits the button's signal directly, with no pointer event. The ASSERT leaves just
  // this helper, so the calling test goes on after a missing button.
  void click(const std::string& name) {
    auto* button = find<Gtk::Button>(name);
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    test::pumpEvents();
  }
  // The numbers of the chips shown as chosen.
  std::vector<int> chosenChips() {
    // The order follows kScaleChoices. A missing chip looks the same as one not chosen, which is
    // why the opening test checks that the chips exist.
    std::vector<int> chosen;
    for (const int choice : kScaleChoices) {
      auto* chip = find<Gtk::ToggleButton>("scale_edit_dialog_chip_" + std::to_string(choice));
      if (chip && chip->get_active()) chosen.push_back(choice);
    }
    return chosen;
  }
  std::string labelText(const std::string& name) {
    auto* label = find<Gtk::Label>(name);
    return label ? std::string(label->get_text()) : "(missing)";
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  Gtk::Label* caller_ = nullptr;
  bool animations_ = true;
};

// The scale 50.4 shows as "50", and that text selects the chip 50. "a3 landscape" has to be
// reduced to the format id A3.
TEST_F(ScaleEditDialogTest, ItOpensOnTheCurrentScaleWithTheFieldFocused) {
  platform::Future<std::optional<ScaleEditResult>> shown = open(50.4, "a3 landscape");
  ASSERT_NE(find("scale_edit_dialog"), nullptr);
  EXPECT_EQ(labelText("scale_edit_dialog_title"), "Set Drawing Scale");
  EXPECT_EQ(labelText("scale_edit_dialog_help"), "1mm on paper = scale value in real world.");
  EXPECT_EQ(labelText("scale_edit_dialog_denominator_label"), "Scale denominator");
  EXPECT_EQ(labelText("scale_edit_dialog_prefix"), "1:");
  EXPECT_EQ(labelText("scale_edit_dialog_paper_format_label"), "Paper format");
  EXPECT_EQ(field().get_text(), "50");
  EXPECT_EQ(field().get_placeholder_text(), "100");
  EXPECT_EQ(field().get_input_purpose(), Gtk::INPUT_PURPOSE_NUMBER);
  EXPECT_EQ(window_->get_focus(), &field());
  EXPECT_EQ(chosenChips(), std::vector<int>{50});
  for (const int choice : kScaleChoices) {
    auto* chip = find<Gtk::ToggleButton>("scale_edit_dialog_chip_" + std::to_string(choice));
    ASSERT_NE(chip, nullptr) << choice;
    EXPECT_EQ(chip->get_label(), "1:" + std::to_string(choice));
  }
  EXPECT_EQ(formats().get_active_id(), "A3");
  EXPECT_EQ(formats().get_active_text(), "A3  (420 x 297 mm)");
  formats().set_active(1);
  EXPECT_EQ(formats().get_active_text(), "A1  (841 x 594 mm)");
  formats().set_active_id("A3");
  EXPECT_TRUE(test::saveScreenshot(*window_, "scale_edit_dialog_1280"));
  click("scale_edit_dialog_cancel");
  EXPECT_EQ(test::runUntilComplete(shown), std::nullopt);
  EXPECT_EQ(find("scale_edit_dialog"), nullptr);
}

TEST_F(ScaleEditDialogTest, ANarrowWindowShowsTheWholeCardAndTheCardFollowsTheTheme) {
  window_->resize(800, 600);
  test::pumpEvents();
  platform::Future<std::optional<ScaleEditResult>> shown = open(std::nullopt, std::nullopt);
  Gtk::Widget* card = find("scale_edit_dialog");
  ASSERT_NE(card, nullptr);
  // GTK reports a width of 1 for a widget that has had no layout yet, and the width check below
  // would pass on that by mistake.
  ASSERT_TRUE(test::runLoopUntil([card] { return card->get_allocated_width() > 1; }));
  EXPECT_LE(card->get_allocated_width(), 800);
  EXPECT_EQ(field().get_text(), "");
  EXPECT_TRUE(chosenChips().empty());
  EXPECT_EQ(formats().get_active_row_number(), -1) << "no format chosen";
  EXPECT_TRUE(test::saveScreenshot(*window_, "scale_edit_dialog_800"));

  const ThemeData& dark = ThemeStyleProvider::applyToScreen(appThemeInputs(nullptr, Brightness::dark)).theme;
  test::pumpEvents();
  auto* help = find<Gtk::Label>("scale_edit_dialog_help");
  ASSERT_NE(help, nullptr);
  // get_label keeps the markup that get_text strips. The colour is written into that markup, so a
  // style sheet change alone would not update it: the text has to be rebuilt when the theme
  // changes.
  const std::string markup = help->get_label();
  EXPECT_NE(markup.find(dark.colorScheme.onSurfaceVariant.css()), std::string::npos) << markup;
  EXPECT_TRUE(test::saveScreenshot(*window_, "scale_edit_dialog_800_dark"));
  test::clickAt(*find("overlay_dialog_barrier"));
  EXPECT_EQ(test::runUntilComplete(shown), std::nullopt) << "a tap outside gives no result";
}

TEST_F(ScaleEditDialogTest, WithoutCancelOnlyApplyClosesIt) {
  // The last argument takes away the cancel button, and with it the tap outside as a way to close.
  platform::Future<std::optional<ScaleEditResult>> shown =
      showScaleEditDialog(*caller_, std::nullopt, std::nullopt, false);
  test::pumpEvents();
  EXPECT_EQ(find("scale_edit_dialog_cancel"), nullptr);
  test::clickAt(*find("overlay_dialog_barrier"));
  test::pumpEvents();
  EXPECT_FALSE(shown.isReady()) << "a tap outside leaves it open";
  ASSERT_NE(find("scale_edit_dialog"), nullptr);
  click("scale_edit_dialog_apply");
  EXPECT_FALSE(shown.isReady()) << "nothing to apply yet";
  field().set_text("200");
  formats().set_active_id("A1");
  click("scale_edit_dialog_apply");
  EXPECT_EQ(test::runUntilComplete(shown), (ScaleEditResult{200, "A1"}));
}

TEST_F(ScaleEditDialogTest, ChipsFollowTheFieldAndATapPutsTheirNumberIntoIt) {
  platform::Future<std::optional<ScaleEditResult>> shown = open(100.0, "A1");
  EXPECT_EQ(chosenChips(), std::vector<int>{100});
  field().set_text("100.0");
  EXPECT_TRUE(chosenChips().empty()) << "100.0 is not the chip's text";
  click("scale_edit_dialog_chip_200");
  EXPECT_EQ(field().get_text(), "200");
  EXPECT_EQ(chosenChips(), std::vector<int>{200});
  // A GTK toggle button flips itself off when clicked again, so the dialog has to switch the
  // chosen chip back on.
  click("scale_edit_dialog_chip_200");
  EXPECT_EQ(field().get_text(), "200");
  EXPECT_EQ(chosenChips(), std::vector<int>{200}) << "tapping the chosen chip keeps it chosen";
  field().set_text("20");
  EXPECT_EQ(chosenChips(), std::vector<int>{20});
  click("scale_edit_dialog_cancel");
  EXPECT_EQ(test::runUntilComplete(shown), std::nullopt);
}

TEST_F(ScaleEditDialogTest, ApplyStaysOpenAndSaysWhyUntilTheFieldReadsAndAFormatIsChosen) {
  // "Letter" matches no offered format, so no row is chosen and the format message is expected in
  // each round, even next to the valid 200.
  platform::Future<std::optional<ScaleEditResult>> shown = open(std::nullopt, "Letter");
  const std::size_t logged = test::LogCapture::lines().size();
  // A label that exists but is not mapped counts as hidden, so text left in an unseen label does
  // not read as a message.
  const auto visibleText = [this](const std::string& name) {
    auto* label = find<Gtk::Label>(name);
    return label && label->get_mapped() ? std::string(label->get_text()) : std::string("(hidden)");
  };
  const struct {
    const char* typed;
    const char* fieldMessage;
  } cases[] = {{"abc", "Enter a number above 0"},
               {"0", "Enter a number above 0"},
               {"-5", "Enter a number above 0"},
               {"", "Enter a number above 0"},
               {"12345678901234567890", "Enter a number up to 1,000,000"},
               {"200", "(hidden)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    field().grab_focus();
    // Selecting to -1 takes the whole text, so Backspace clears what the round before typed. The
    // new text then arrives as typed keys, not through set_text.
    field().select_region(0, -1);
    test::pressKeyInWindow(*window_, GDK_KEY_BackSpace);
    test::typeText(*window_, c.typed);
    EXPECT_EQ(field().get_text(), c.typed);
    // A press that comes before the dialog's first painted frame can be lost.
    ASSERT_TRUE(test::waitForPaintedFrame(*find("scale_edit_dialog_apply")));
    ASSERT_TRUE(test::clickInWindow(*find("scale_edit_dialog_apply")));
    // The click reaches the dialog through the loop; a loaded machine may take a while.
    test::runLoopUntil([&] {
      // The result of the wait is not used: after a timeout the checks below fail and show the
      // actual texts.
      return visibleText("scale_edit_dialog_denominator_error") == c.fieldMessage &&
             visibleText("scale_edit_dialog_paper_format_error") == "Choose a paper format";
    });
    EXPECT_FALSE(shown.isReady());
    ASSERT_NE(find("scale_edit_dialog"), nullptr);
    EXPECT_EQ(visibleText("scale_edit_dialog_denominator_error"), c.fieldMessage);
    EXPECT_EQ(visibleText("scale_edit_dialog_paper_format_error"), "Choose a paper format");
  }
  EXPECT_EQ(test::LogCapture::lines().size(), logged);
  EXPECT_TRUE(test::saveScreenshot(*window_, "scale_edit_dialog_refused"));
  // Now the errors are split the other way: the format is good and the number bad, so the format
  // message must go while the dialog stays open.
  formats().set_active_id("A2");
  field().set_text("-5");
  click("scale_edit_dialog_apply");
  EXPECT_FALSE(shown.isReady());
  EXPECT_EQ(visibleText("scale_edit_dialog_paper_format_error"), "(hidden)");
  field().set_text("200");
  click("scale_edit_dialog_apply");
  EXPECT_EQ(test::runUntilComplete(shown), (ScaleEditResult{200.0, "A2"}));
  EXPECT_EQ(find("scale_edit_dialog"), nullptr);
}

TEST_F(ScaleEditDialogTest, AWindowClosedUnderTheDialogEndsItWithoutAResultOrALogLine) {
  platform::Future<std::optional<ScaleEditResult>> shown = open(100.0, "A1");
  ASSERT_NE(find("scale_edit_dialog"), nullptr);
  const std::size_t logged = test::LogCapture::lines().size();
  // The window goes while the future is still pending. The future must complete with nullopt, or a
  // caller would wait for ever. Events are pumped once more afterwards so that late callbacks can
  // still show up in the log count.
  window_.reset();
  EXPECT_EQ(test::runUntilComplete(shown), std::nullopt);
  test::pumpEvents();
  EXPECT_EQ(test::LogCapture::lines().size(), logged);
}

TEST_F(ScaleEditDialogTest, WithoutAnOverlayAboveTheCallerTheDialogFails) {
  Gtk::Label alone("alone");
  // The label has no parent, so there is no overlay to find. The check holds whether the call
  // itself throws or the future carries the error.
  EXPECT_THROW((void)test::runUntilComplete(showScaleEditDialog(alone, 100.0, "A1")), std::logic_error);
}

}  // namespace
}  // namespace tessarel::scale_edit_dialog_test
