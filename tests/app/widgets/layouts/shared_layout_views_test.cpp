/*
 * Tests the small shared layout parts: where a popover opens, how a divider looks, the send-from
 * error with its dialog, the content spacing and the owner badge. The placement, the error check
 * and the divider's targets are read directly, without a window. The others are put in a window
 * held by the fixture, and the main loop has to run before their labels and sizes can be read.
 */
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>

#include "app/widgets/layouts/owner_scope_badge.h"
#include "app/widgets/layouts/resizable_divider.h"
#include "app/widgets/layouts/send_from_setup.h"
#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/theme/color_scheme.h"
#include "shared/src/widgets/anchored_popover.h"
#include "shared/src/widgets/content_layout.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

TEST(AnchoredPopoverTest, ThePopoverOpensTowardsTheLargerSpaceAndAlignsWithTheAnchorsSide) {
  struct Case {
    PopoverRect anchor;
    bool below;
    bool leftAligned;
  };
  // In an overlay of 1000 by 800.
  const std::vector<Case> cases = {
      {{10, 10, 40, 40}, true, true},      // top left
      {{900, 700, 40, 40}, false, false},  // bottom right: upwards, right edges together
      {{480, 380, 40, 40}, true, true},    // exactly centred: ties open below and left-aligned
      {{480, 381, 40, 40}, false, true},   // one pixel lower: more space above
  };
  for (const Case& c : cases) {
    const PopoverPlacement placed = placeAnchoredPopover(c.anchor, 1000, 800);
    EXPECT_EQ(placed.below, c.below) << c.anchor.x << "," << c.anchor.y;
    EXPECT_EQ(placed.leftAligned, c.leftAligned) << c.anchor.x << "," << c.anchor.y;
  }
  const PopoverPlacement upRight = placeAnchoredPopover({900, 700, 40, 40}, 1000, 800);
  // The offsets are measured from the overlay's far edges: 800 - 700 = 100 puts the popover's
  // bottom on the anchor's top, and 1000 - (900 + 40) = 60 lines up the right edges.
  EXPECT_EQ(upRight.bottom, 100);
  EXPECT_EQ(upRight.right, 60);
}

TEST(ResizableDividerTest, TheBarIsThickWhileDraggedOrHoveredAndTakesThePrimaryColourWhileDragged) {
  TESSAREL_REQUIRE_DISPLAY();
  const ColorScheme scheme = ColorScheme::tonalSpot(Color{0xFF39BF97}, Brightness::light);
  const Color halfPrimary =
      Color::fromArgb(scheme.primary.alpha() / 2, scheme.primary.red(), scheme.primary.green(), scheme.primary.blue());
  struct Case {
    bool dragged;
    bool highlighted;
    double thickness;
    Color color;
  };
  // Dragging wins over highlighting: with both set the colour is the full primary, not the
  // half-transparent one.
  const std::vector<Case> cases = {{true, true, 4, scheme.primary},
                                   {true, false, 4, scheme.primary},
                                   {false, true, 4, halfPrimary},
                                   {false, false, 1, scheme.outlineVariant}};
  for (const Case& c : cases) {
    ResizableDivider divider(Gtk::ORIENTATION_VERTICAL, scheme, c.dragged, c.highlighted);
    EXPECT_EQ(divider.targetThickness(), c.thickness) << c.dragged << c.highlighted;
    EXPECT_EQ(divider.targetColor(), c.color) << c.dragged << c.highlighted;
  }
}

// For an ApiError the code decides and its message is ignored; another exception type does not
// count even with the same text. A plain string has to match exactly, so a trailing space is
// enough to fail.
TEST(SendFromSetupTest, OnlyTheNoSendFromAddressCodeOrTextIsTheSendFromError) {
  EXPECT_TRUE(isNoSendFromAddressError(std::make_exception_ptr(ApiError("x", "no_send_from_address"))));
  EXPECT_TRUE(isNoSendFromAddressError(std::string("no_send_from_address")));
  EXPECT_FALSE(isNoSendFromAddressError(std::make_exception_ptr(ApiError("no_send_from_address", "other"))));
  EXPECT_FALSE(isNoSendFromAddressError(std::make_exception_ptr(std::runtime_error("no_send_from_address"))));
  EXPECT_FALSE(isNoSendFromAddressError(std::string("no_send_from_address ")));
}

class SharedLayoutViewsTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // Assigning window_ destroys the window of an earlier call with its managed children, a dialog
  // left open among them. The returned button therefore lives only until the next show() or until
  // it is removed.
  Gtk::Button& show(int width = 800) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 600);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    auto* caller = Gtk::make_managed<Gtk::Button>("send");
    overlay->add(*caller);
    window_->add(*overlay);
    window_->show_all();
    test::pumpEvents();
    return *caller;
  }
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    // The marker keeps a missing label apart from one that is there but empty.
    return label ? std::string(label->get_text()) : "<none>";
  }

  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(SharedLayoutViewsTest, TheSendFromDialogShowsTheErrorsMessageOrTheDefaultTextForNoneOrBlanks) {
  struct Case {
    std::exception_ptr error;
    std::optional<std::string> message;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {std::make_exception_ptr(ApiError("Add a mailbox first", "no_send_from_address")), std::nullopt,
       "Add a mailbox first"},
      {std::make_exception_ptr(ApiError("ignored", "no_send_from_address")), std::string("  Given  "), "Given"},
      {std::make_exception_ptr(ApiError("ignored", "no_send_from_address")), std::string("   "),
       kSendFromSetupDefaultText},
  };
  for (const Case& c : cases) {
    Gtk::Button& caller = show();
    // The future stays open while the dialog does, so the button has to be pressed before the
    // wait. Its true says that the error was this one and was dealt with, not that the user agreed
    // to anything.
    platform::Future<bool> handled = handleSendFromSetupError(caller, c.error, c.message);
    test::pumpEvents();
    EXPECT_EQ(text("send_from_setup_title"), "No mailbox to send from");
    EXPECT_EQ(text("send_from_setup_text"), c.shown);
    dynamic_cast<Gtk::Button*>(test::findWidgetByName(*window_, "send_from_setup_not_now"))->clicked();
    ASSERT_TRUE(test::runLoopUntil([&] { return handled.isReady(); }));
    EXPECT_TRUE(handled.get());
  }
  Gtk::Button& caller = show();
  platform::Future<bool> plain = handleSendFromSetupError(caller, std::string("no_send_from_address"));
  test::pumpEvents();
  EXPECT_EQ(text("send_from_setup_text"), kSendFromSetupDefaultText);

  platform::Future<bool> other =
      handleSendFromSetupError(caller, std::make_exception_ptr(ApiError("x", "rate_limited")));
  // Another error's code gives an answer of false at once, without waiting for a press.
  ASSERT_TRUE(other.isReady());
  EXPECT_FALSE(other.get());
}

TEST_F(SharedLayoutViewsTest, EmailSettingsPressedAfterTheCallerWentClosesTheDialogAndGoesNowhere) {
  Gtk::Button& caller = show();
  platform::Future<void> dialog = showSendFromSetupDialog(caller);
  test::pumpEvents();
  auto* settings = dynamic_cast<Gtk::Button*>(test::findWidgetByName(*window_, "send_from_setup_email_settings"));
  ASSERT_NE(settings, nullptr);
  // The settings button was looked up before this, and the dialog stays up without its caller.
  // Removing the managed caller may end it, so `caller` must not be used from here on.
  static_cast<Gtk::Container*>(caller.get_parent())->remove(caller);
  settings->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return dialog.isReady(); }));
  EXPECT_FALSE(dialog.hasError());
  EXPECT_EQ(test::findWidgetByName(*window_, "send_from_setup_dialog"), nullptr);
}

TEST_F(SharedLayoutViewsTest, ContentLayoutUsesTheResponsiveSpacingWithoutInsetsAndTheGivenInsetsOtherwise) {
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(800, 600);
  auto* child = Gtk::make_managed<Gtk::Label>("page");
  auto* layout = Gtk::make_managed<ContentLayout>(*child);
  window_->add(*layout);
  window_->show_all();
  // The responsive spacing depends on the width the layout is given, which it gets only once the
  // main loop has run.
  test::runLoopUntil([&] { return layout->insets().left == 20 && !g_main_context_pending(nullptr); });
  EXPECT_EQ(layout->insets().left, 20);
  EXPECT_EQ(layout->insets().bottom, 20);

  auto* other = Gtk::make_managed<Gtk::Label>("page");
  // The first of the four insets is the left one and the last the bottom one. This layout is never
  // put in a window, so the given values hold without any allocation.
  ContentLayout given(*other, ContentInsets{1, 2, 3, 4});
  EXPECT_EQ(given.insets().left, 1);
  EXPECT_EQ(given.insets().bottom, 4);
}

TEST_F(SharedLayoutViewsTest, TheOwnerBadgeIsPersonalWithoutACompany) {
  platform::ProviderContainer container;
  window_ = std::make_unique<Gtk::Window>();
  auto* badge = Gtk::make_managed<OwnerScopeBadge>(container);
  window_->add(*badge);
  window_->show_all();
  // The label is waited for, as its text need not be there when the window is first shown.
  ASSERT_TRUE(test::runLoopUntil([&] { return text("owner_scope_badge_label") == "Personal"; }));
  EXPECT_EQ(badge->get_tooltip_text(), "Only visible to you");
  EXPECT_TRUE(badge->get_style_context()->has_class("personal"));
}

}  // namespace
}  // namespace tessarel
