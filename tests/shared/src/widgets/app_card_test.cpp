/*
 * Checks how AppCard and ContentCard choose their decoration, place padding and margin, react to a
 * click and treat the child they wrap. Where whole decorations are compared, the expected ones
 * come from the same light theme as the card, so those checks follow the theme's values. A child
 * is passed by reference, and whether it is managed decides if it dies with its card.
 */
#include "shared/src/widgets/app_card.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <functional>
#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::app_card_test {
namespace {

class AppCardTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
};

TEST_F(AppCardTest, SelectedWinsOverElevatedAndAGivenColourReplacesOnlyTheFill) {
  const AppDecorations decorations = dec(test::lightTheme());
  // Declared before the card, so the card is destroyed first and its child is still alive then.
  Gtk::Label child("content");
  AppCard both(child, test::lightTheme(), {.isSelected = true, .isElevated = true});
  EXPECT_EQ(both.decoration(), decorations.cardSelected());
  both.remove();

  Gtk::Label other("content");
  AppCard tinted(other, test::lightTheme(), {.isElevated = true, .color = Color{0xFF112233}});
  // Starts from the elevated decoration and changes the fill alone, so a shadow or radius lost
  // through the colour option would show in the comparison.
  BoxDecoration expected = decorations.cardElevated();
  expected.color = Color{0xFF112233};
  EXPECT_EQ(tinted.decoration(), expected);
  EXPECT_EQ(tinted.inkRadius(), expected.radius);
}

TEST_F(AppCardTest, ATappableCardRunsItsActionOnAClickAndThePaddingSitsInside) {
  int taps = 0;
  Gtk::Label child("content");
  AppCard card(child, test::lightTheme(),
               {.padding = EdgeInsets::all(24), .margin = EdgeInsets::all(8), .onTap = [&taps] { ++taps; }});
  Gtk::Window window;
  window.add(card);
  window.show_all();
  test::pumpEvents();
  test::clickAt(card, 30, 30);
  EXPECT_EQ(taps, 1);
  // The margin is GTK's own and lies outside the card, while the padding moves the child inwards
  // within it.
  EXPECT_EQ(card.get_margin_start(), 8);
  Gtk::Allocation inner = child.get_allocation();
  Gtk::Allocation outer = card.get_allocation();
  // A lower bound, because the label may sit further in than the 24 pixels of padding.
  EXPECT_GE(inner.get_x() - outer.get_x(), 24);
  static_cast<void>(test::saveScreenshot(card, "app_card_tappable"));
}

TEST_F(AppCardTest, TheSharedContentCardHasSmallCornersAndAFaintShadow) {
  Gtk::Label child("content");
  ContentCard card(child, test::lightTheme(), {.padding = EdgeInsets::all(12)});
  EXPECT_EQ(card.decoration().radius, AppShape::smBorder);
  ASSERT_EQ(card.decoration().shadows.size(), 1U);
  // 5 % of 255 is 12.75, which rounds to 13.
  EXPECT_EQ(card.decoration().shadows[0].color.alpha(), 13);  // 5 %
  EXPECT_EQ(card.decoration().shadows[0].offsetY, 1);
  EXPECT_EQ(card.decoration().shadows[0].blurRadius, 3);
}

// A managed child goes with its card and all it holds; a child its maker owns is handed back whole.
TEST_F(AppCardTest, ACardTakesItsManagedChildAlongAndHandsItsMakersChildBack) {
  // These are functions and not finished cards, because a card takes its child when it is built
  // and each kind is built twice, once for either sort of child.
  const std::vector<std::function<Gtk::Widget*(Gtk::Widget&)>> cards = {
      [](Gtk::Widget& child) { return Gtk::make_managed<AppCard>(child, test::lightTheme()); },
      [](Gtk::Widget& child) { return Gtk::make_managed<ContentCard>(child, test::lightTheme()); }};
  for (std::size_t index = 0; index < cards.size(); ++index) {
    // Declared outside the scope of the box, so it has to survive the cards; the managed label
    // beside it must not.
    Gtk::Label kept("kept");
    auto* managed = Gtk::make_managed<Gtk::Label>("managed");
    test::GoneWatch managedGone(*managed);
    {
      // The end of this scope destroys the box and with it both managed cards.
      Gtk::Box holder;
      holder.pack_start(*cards[index](kept));
      holder.pack_start(*cards[index](*managed));
    }
    test::pumpEvents();
    EXPECT_TRUE(managedGone.gone()) << index;
    // No parent and a readable text show that the card released the label and did not destroy it
    // along with itself.
    EXPECT_EQ(kept.get_parent(), nullptr) << index;
    EXPECT_EQ(kept.get_text(), "kept") << index;
  }
}

}  // namespace
}  // namespace tessarel::app_card_test
