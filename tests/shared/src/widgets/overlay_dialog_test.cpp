/*
 * Drives the overlay dialogs through a real window: a dialog is opened for a label on a page
 * inside a Gtk::Overlay, acted on by click, key or focus change, and its future is then run to
 * completion. showOverlayDialog answers with an optional value, where nullopt means closed without
 * one, and confirm answers with a bool. The dialog's widgets are looked up by name in the window,
 * so a null lookup also serves as proof that a dialog is gone. Since the names repeat from dialog
 * to dialog, a test finishes one before it opens the next under the same names.
 */
#include "shared/src/widgets/overlay_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel::overlay_dialog_test {
namespace {

// The widgets are plain members, destroyed in reverse order, so the label, button, page and
// overlay go before the window that holds them.
class OverlayDialogTest : public testing::Test, protected test::GtkFirst {
 protected:
  // The overlay has to sit between the window and caller_, because a dialog is placed in an
  // overlay found above its caller. The events are pumped so that the page is laid out before a
  // test opens anything.
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    page_.pack_start(pageButton_, Gtk::PACK_SHRINK);
    page_.pack_start(caller_, Gtk::PACK_SHRINK);
    overlay_.add(page_);
    window_.add(overlay_);
    window_.set_default_size(500, 400);
    window_.show_all();
    test::pumpEvents();
  }

  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(window_, name); }
  // The click is emitted on the button itself, so it needs no pointer position and does not pass
  // through whatever lies on top. A failed ASSERT here returns from this helper alone, and the
  // calling test runs on.
  void clickButton(const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    test::pumpEvents();
  }

  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Button pageButton_{"On the page"};
  Gtk::Label caller_{"caller"};
};

// Content with two buttons: "first" completes with its value, "again" completes a second time.
OverlayDialogBuilder<std::string> twoButtons(std::shared_ptr<OverlayDialogComplete<std::string>> kept = nullptr) {
  // The builder holds its own copy of the shared pointer, so the callback stored through it can
  // still be called by the test after the content has been destroyed.
  return [kept](OverlayDialogComplete<std::string> complete) {
    if (kept) *kept = complete;
    auto box = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    auto* first = Gtk::make_managed<Gtk::Button>("first");
    first->set_name("content_first");
    // The callback is captured by copy, since the parameter it comes from is gone once the builder
    // returns, long before a click.
    first->signal_clicked().connect([complete] { complete(std::string("first")); });
    auto* none = Gtk::make_managed<Gtk::Button>("none");
    none->set_name("content_none");
    none->signal_clicked().connect([complete] { complete(std::nullopt); });
    box->pack_start(*first);
    box->pack_start(*none);
    return box;
  };
}

TEST_F(OverlayDialogTest, TheFirstCompleteDecidesTheResultAndRemovesTheEntryOnce) {
  auto kept = std::make_shared<OverlayDialogComplete<std::string>>();
  platform::Future<std::optional<std::string>> shown = showOverlayDialog<std::string>(caller_, twoButtons(kept));
  test::pumpEvents();
  ASSERT_NE(find("overlay_dialog_barrier"), nullptr);
  clickButton("content_first");
  EXPECT_EQ(test::runUntilComplete(shown), std::optional<std::string>("first"));
  (*kept)(std::string("later"));  // the content closing itself once more changes nothing
  test::pumpEvents();
  // The value is read a second time because the late call came after the first read; a result that
  // could be overwritten would show "later" here.
  EXPECT_EQ(shown.get(), std::optional<std::string>("first"));
  EXPECT_EQ(find("overlay_dialog_barrier"), nullptr);
  EXPECT_EQ(find("content_first"), nullptr);
}

TEST_F(OverlayDialogTest, ADialogCompletedWithoutAValueFinishesWithNone) {
  platform::Future<std::optional<std::string>> shown = showOverlayDialog<std::string>(caller_, twoButtons());
  test::pumpEvents();
  clickButton("content_none");
  EXPECT_EQ(test::runUntilComplete(shown), std::nullopt);
}

TEST_F(OverlayDialogTest, ATapOnADismissibleBarrierAnswersNoneAndOnAFixedOneDoesNothing) {
  platform::Future<std::optional<std::string>> fixed =
      showOverlayDialog<std::string>(caller_, twoButtons(), {.barrierDismissible = false});
  test::pumpEvents();
  // The tap is followed by a check that the future is still open, then the dialog is finished
  // through its content. That shows it was still working, and it clears the names for the second
  // dialog.
  test::clickAt(*find("overlay_dialog_barrier"));
  EXPECT_FALSE(fixed.isReady());
  clickButton("content_first");
  EXPECT_EQ(test::runUntilComplete(fixed), std::optional<std::string>("first"));

  platform::Future<std::optional<std::string>> open = showOverlayDialog<std::string>(caller_, twoButtons());
  test::pumpEvents();
  test::clickAt(*find("overlay_dialog_barrier"));
  EXPECT_EQ(test::runUntilComplete(open), std::nullopt);
}

TEST_F(OverlayDialogTest, ATapOnTheConfirmationsBarrierAnswersFalseAndTheConfirmingButtonTrue) {
  // The same options serve three confirmations in turn, each finished before the next opens:
  // barrier gives false, confirm gives true, cancel gives false.
  ConfirmOptions options{.title = "Clear history?", .message = "This cannot be undone.", .confirmLabel = "Clear"};
  platform::Future<bool> dismissed = confirm(caller_, options);
  test::pumpEvents();
  auto* title = dynamic_cast<Gtk::Label*>(find("overlay_confirmation_title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_text(), "Clear history?");
  auto* card = find("overlay_confirmation_card");
  ASSERT_NE(card, nullptr);
  // GTK reports a width of 1 for a widget it has not laid out yet, so the size checks wait until
  // the card has a real allocation.
  ASSERT_TRUE(test::runLoopUntil([card] { return card->get_allocated_width() > 1; }));
  test::pumpEvents();
  EXPECT_GE(card->get_allocated_width(), 280);
  // The upper bound works out at 440, which is narrower than the 500 wide window, so a card that
  // simply filled the window would fail.
  EXPECT_LE(card->get_allocated_width(), 400 + 2 * 20);
  // The result is dropped on purpose: a screenshot that could not be saved does not fail the test.
  static_cast<void>(test::saveScreenshot(window_, "overlay_confirmation"));
  test::clickAt(*find("overlay_dialog_barrier"));
  EXPECT_FALSE(test::runUntilComplete(dismissed));

  platform::Future<bool> confirmed = confirm(caller_, options);
  test::pumpEvents();
  clickButton("overlay_confirmation_confirm");
  EXPECT_TRUE(test::runUntilComplete(confirmed));

  platform::Future<bool> cancelled = confirm(caller_, options);
  test::pumpEvents();
  clickButton("overlay_confirmation_cancel");
  EXPECT_FALSE(test::runUntilComplete(cancelled));
}

TEST_F(OverlayDialogTest, AConfirmationReadsTheCurrentThemeAndNamesItsPartsAfterItsName) {
  ThemeStyleProvider styles(Gdk::Screen::get_default());
  const ThemeData& dark = styles.apply({.brightness = Brightness::dark}).theme;
  platform::Future<bool> asked =
      confirm(caller_, {.title = "Delete?", .message = "Gone for good.", .name = "logo_delete"});
  test::pumpEvents();
  auto* title = dynamic_cast<Gtk::Label*>(find("logo_delete_title"));
  ASSERT_NE(title, nullptr);
  // get_label returns the markup with its colour attributes, which get_text would strip, so the
  // dark theme's colour can be searched for in it.
  EXPECT_NE(title->get_label().find(dark.colorScheme.onSurface.css()), std::string::npos) << title->get_label();
  // Addresses are compared, not values: the current theme must be the very object the provider
  // holds, not an equal copy.
  EXPECT_EQ(&ThemeStyleProvider::currentTheme(), &styles.current()->theme);
  clickButton("logo_delete_confirm");
  EXPECT_TRUE(test::runUntilComplete(asked));
}

TEST_F(OverlayDialogTest, OnlyADestructiveConfirmationColoursItsButtonAndAPlainOneIsFilled) {
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  const std::string error = theme.colorScheme.error.css();
  // The two cases are opposites. A destructive confirmation has no fill and carries the error
  // colour, while a plain one is filled and does not carry it.
  struct Case {
    bool destructive;
    bool filled;
    bool errorColoured;
  };
  for (const Case& c : {Case{true, false, true}, Case{false, true, false}}) {
    SCOPED_TRACE(c.destructive);
    platform::Future<bool> asked = confirm(
        caller_, {.title = "Archive Report", .confirmLabel = "Archive", .destructive = c.destructive, .theme = theme});
    test::pumpEvents();
    auto* button = dynamic_cast<Gtk::Button*>(find("overlay_confirmation_confirm"));
    ASSERT_NE(button, nullptr);
    auto* label = dynamic_cast<Gtk::Label*>(button->get_child());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::string(label->get_text()), "Archive");
    EXPECT_EQ(button->get_style_context()->has_class("suggested-action"), c.filled);
    // An unfilled button is expected to be drawn without relief, so the style class and the relief
    // must agree in both cases.
    EXPECT_EQ(button->get_relief() == Gtk::RELIEF_NONE, !c.filled);
    // The colour is searched for in the markup, while the wording above is compared through
    // get_text, which leaves the markup out.
    EXPECT_EQ(std::string(label->get_label()).find(error) != std::string::npos, c.errorColoured) << label->get_label();
    if (c.filled) static_cast<void>(test::saveScreenshot(window_, "overlay_confirmation_plain"));
    clickButton("overlay_confirmation_confirm");
    EXPECT_TRUE(test::runUntilComplete(asked));
  }
}

TEST_F(OverlayDialogTest, KeyboardFocusStaysInsideTheDialogWhileItIsShown) {
  platform::Future<std::optional<std::string>> shown = showOverlayDialog<std::string>(caller_, twoButtons());
  test::pumpEvents();
  Gtk::Widget* first = find("content_first");
  Gtk::Widget* none = find("content_none");
  ASSERT_NE(first, nullptr);
  // The focus is read from the window at each call, so the same check serves after every step.
  const auto focusInside = [&] {
    Gtk::Widget* focus = window_.get_focus();
    return focus == first || focus == none;
  };
  EXPECT_TRUE(focusInside());
  // Five steps over two buttons wrap around more than once, so leaving the dialog at either end
  // would be noticed.
  for (int i = 0; i < 5; ++i) {
    window_.child_focus(Gtk::DIR_TAB_FORWARD);
    test::pumpEvents();
    EXPECT_TRUE(focusInside()) << "after tab " << i;
  }
  // Grabbing the focus from code does not go through Tab traversal, so it needs its own check.
  pageButton_.grab_focus();
  test::pumpEvents();
  EXPECT_TRUE(focusInside()) << "focus moved to the page from code";
  clickButton("content_first");
  static_cast<void>(test::runUntilComplete(shown));
  pageButton_.grab_focus();
  EXPECT_EQ(window_.get_focus(), &pageButton_) << "the page is reachable again once the dialog went";
}

// A view that rebuilds inside the dialog takes out the focused child: the window must not keep focus on the child it
// no longer holds, or the focus points at a freed widget once the child is destroyed.
TEST_F(OverlayDialogTest, TakingOutTheFocusedChildLeavesTheFocusOnAWidgetTheWindowStillHolds) {
  platform::Future<std::optional<std::string>> shown = showOverlayDialog<std::string>(caller_, twoButtons());
  test::pumpEvents();
  auto* first = find("content_first");
  ASSERT_NE(first, nullptr);
  first->grab_focus();
  ASSERT_EQ(window_.get_focus(), first);
  auto* box = dynamic_cast<Gtk::Container*>(first->get_parent());
  ASSERT_NE(box, nullptr);
  // Taking a managed child out through gtkmm does not destroy it. The test owns it from here and
  // deletes it below, once the focus has been compared with it for the last time.
  box->remove(*first);
  // This is checked before events are pumped, so the focus must have left the child during the
  // removal itself; its return into the dialog may wait for the loop.
  EXPECT_NE(window_.get_focus(), first) << "the window kept the focus on a child taken out of it";
  test::pumpEvents();
  EXPECT_NE(window_.get_focus(), first);
  EXPECT_EQ(window_.get_focus(), find("content_none")) << "the focus comes back inside the dialog";
  delete first;
  clickButton("content_none");
  static_cast<void>(test::runUntilComplete(shown));
}

// Each case gets Escape twice, first while busy and then while free. The dismissible dialog closes
// at the first and the fixed one at neither, while the one asking barrierMayDismiss is refused the
// first time because the lambda reads busy when it is called.
TEST_F(OverlayDialogTest, EscapeClosesADialogAsATapOnItsBarrierWouldAndOnlyTheTopmostOne) {
  bool busy = true;
  struct Case {
    const char* what;
    OverlayDialogOptions options;
    bool closesWhileBusy;
  };
  const Case cases[] = {
      {"dismissible", {}, true},
      {"fixed", {.barrierDismissible = false}, false},
      {"busy, then free", {.barrierMayDismiss = [&busy] { return !busy; }}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    busy = true;
    platform::Future<std::optional<std::string>> shown =
        showOverlayDialog<std::string>(caller_, twoButtons(), c.options);
    test::pumpEvents();
    test::pressKeyInWindow(window_, GDK_KEY_Escape);
    EXPECT_EQ(shown.isReady(), c.closesWhileBusy);
    busy = false;
    test::pressKeyInWindow(window_, GDK_KEY_Escape);
    // A dialog that is still open after both keys is finished by its own button, which also
    // answers nullopt, so one expectation fits all the cases.
    if (!shown.isReady()) clickButton("content_none");
    EXPECT_EQ(test::runUntilComplete(shown), std::nullopt);
    EXPECT_EQ(find("overlay_dialog_barrier"), nullptr);
  }

  platform::Future<bool> asked = confirm(caller_, {.title = "Delete?"});
  test::pumpEvents();
  test::pressKeyInWindow(window_, GDK_KEY_Escape);
  EXPECT_FALSE(test::runUntilComplete(asked)) << "as its Cancel";

  // A question over a dialog: Escape answers the question, a second one closes the dialog beneath.
  platform::Future<std::optional<std::string>> below = showOverlayDialog<std::string>(caller_, twoButtons());
  test::pumpEvents();
  // The caller is a button inside the lower dialog, so the question is opened from there and lies
  // above it.
  platform::Future<bool> above = confirm(*find("content_first"), {.title = "Discard?"});
  test::pumpEvents();
  test::pressKeyInWindow(window_, GDK_KEY_Escape);
  EXPECT_FALSE(test::runUntilComplete(above));
  // The lower dialog must still be open here, or the first Escape would have closed both.
  EXPECT_FALSE(below.isReady());
  test::pressKeyInWindow(window_, GDK_KEY_Escape);
  EXPECT_EQ(test::runUntilComplete(below), std::nullopt);
}

TEST_F(OverlayDialogTest, WithoutAnOverlayAboveTheCallerTheDialogFails) {
  Gtk::Label alone("alone");
  // The call stands outside EXPECT_THROW: the missing overlay is reported through the future and
  // thrown when the result is read, not by the call itself.
  platform::Future<std::optional<std::string>> shown = showOverlayDialog<std::string>(alone, twoButtons());
  EXPECT_THROW(static_cast<void>(test::runUntilComplete(shown)), std::logic_error);
}

}  // namespace
}  // namespace tessarel::overlay_dialog_test
