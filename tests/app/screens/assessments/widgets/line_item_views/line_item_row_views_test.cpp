// The card and the group header in a real window: layouts by width, keys, menus, actions, selection, citations and
// the id label, as the list binds them.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_card.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_chip.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_group_header.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_controls.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_tree_parts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_uid_label.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_width_switch.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/widgets/currency_scope.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/markdown_view.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "tests/app/screens/assessments/widgets/line_item_views/line_item_views_test_support.h"

namespace tessarel::line_item_row_views_test {
namespace {

using test::itemFrom;

// The ids run from c1 to c followed by the count, and the pages count from 1, so citations(5) ends
// with id "c5" on page 5. The file is the same in all of them, which leaves the id as what a test
// tells them apart by: the chips are looked up as "line_item_citation_" plus the id.
std::vector<LineItemCitation> citations(int count) {
  std::vector<LineItemCitation> list;
  for (int i = 0; i < count; ++i) {
    LineItemCitation citation;
    citation.id = "c" + std::to_string(i + 1);
    citation.fileId = "f-1";
    citation.fileName = "Plans.pdf";
    citation.pageNumber = i + 1;
    list.push_back(citation);
  }
  return list;
}

// The entries of the menu the button opened, in order.
std::vector<std::string> menuEntries(LineItemRowMenuButton& button) {
  std::vector<std::string> entries;
  // A button whose menu was not made yields an empty list, so the comparison in the test fails
  // with a readable difference instead of a crash.
  if (!button.menu()) return entries;
  for (Gtk::Widget* child : button.menu()->get_children()) {
    // Widget names are collected rather than captions, so the expectations hold the entries' keys,
    // such as "line_item_row_menu_edit", and stay valid when a caption is reworded.
    entries.push_back(child->get_name());
  }
  return entries;
}

// Opened by a real click, as GTK wants a triggering event for a menu.
void open(LineItemRowMenuButton& button) { test::clickAt(button, 4, 4); }

// Opens the menu, activates the entry whose name ends in the value, and closes the menu again. The
// menu pointer is used unchecked, so the click has to have opened one. A value that matches no
// entry activates nothing and reports nothing here; the caller notices because the expected call
// or clipboard text is absent.
void activate(LineItemRowMenuButton& button, const std::string& value) {
  open(button);
  for (Gtk::Widget* child : button.menu()->get_children()) {
    if (child->get_name() == "line_item_row_menu_" + value) static_cast<Gtk::MenuItem*>(child)->activate();
  }
  // Activating an item directly emits its signal without going through the menu's own click
  // handling, so the menu is closed by hand. Pumping the events afterwards lets the closing finish
  // before a caller opens the menu for its next entry.
  button.menu()->popdown();
  test::pumpEvents();
}

using LineItemChipTest = test::LineItemViewWindowTest;

// The icon and the text two labels in a decorated box would show, laid out as the chip lays them out.
class LabelledChip : public DecoratedBox {
 public:
  // Builds the reference picture from plain labels. The horizontal padding is split over the
  // labels' outer margins and the gap comes from the box spacing, so with both parts the width is
  // paddingX, icon, gap, text, paddingX. The vertical padding goes on both labels alike.
  explicit LabelledChip(const LineItemChipLook& look) : DecoratedBox(look.decoration) {
    set_orientation(Gtk::ORIENTATION_HORIZONTAL);
    set_halign(Gtk::ALIGN_START);
    set_valign(Gtk::ALIGN_CENTER);
    set_spacing(look.gap);
    const bool hasIcon = !look.icon.empty();
    const bool hasText = !look.markup.empty();
    icon_.get_style_context()->add_class("material-icon");
    icon_.set_markup(materialIconMarkup(look.icon, look.iconSize, look.iconColor));
    icon_.set_margin_start(look.paddingX);
    // With a text after it the icon gives up its end margin, as the box spacing already separates
    // the two. Alone, it has to carry the padding on both sides.
    icon_.set_margin_end(hasText ? 0 : look.paddingX);
    text_.set_single_line_mode(true);
    text_.set_xalign(0);
    text_.set_markup(look.markup);
    text_.set_margin_start(hasIcon ? 0 : look.paddingX);
    text_.set_margin_end(look.paddingX);
    for (Gtk::Label* label : {&icon_, &text_}) {
      label->set_margin_top(look.paddingY);
      label->set_margin_bottom(look.paddingY);
    }
    // An empty label is left out rather than packed, because a visible child without text would
    // still add its margins and the box spacing to the width.
    if (hasIcon) pack_start(icon_, Gtk::PACK_SHRINK);
    if (hasText) pack_start(text_, Gtk::PACK_SHRINK);
    show_all();
  }

 private:
  Gtk::Label icon_;
  Gtk::Label text_;
};

// A chip paints itself: its pixels are those of the same icon and text in labels of their own, whatever it shows and
// however it was bound before.
TEST_F(LineItemChipTest, AChipPaintsWhatLabelsOfItsIconAndTextWould) {
  const ThemeData theme = AppTheme::build(std::nullopt, Brightness::light, AppStyle::cupertino, 1.0);
  // The fill is translucent, so the comparison also covers how the text and the icon blend with
  // what is painted beneath them.
  const BoxDecoration pill{.color = theme.colorScheme.primary.withOpacity(0.12), .radius = BorderRadius::circular(6)};
  // The looks cover an icon with text, text alone with its own font and colour, an icon alone, and
  // text with markup inside it. Fields left out keep the defaults of LineItemChipLook, so the
  // paddings and gaps differ from one look to the next.
  const LineItemChipLook looks[] = {
      {.markup = "Labour", .icon = "engineering", .iconColor = theme.colorScheme.primary, .decoration = pill},
      {.markup = styledText("Margin 20.0%", TextStyle{.fontSize = 10, .fontWeight = 600}, theme.colorScheme.error),
       .decoration = pill,
       .paddingX = 8,
       .paddingY = 3},
      {.icon = "sell", .iconSize = 14, .decoration = pill, .paddingX = 5, .paddingY = 1, .gap = 6},
      {.markup = "Warnings <b>2</b>", .icon = "warning_amber", .iconSize = 16, .decoration = pill, .gap = 2},
  };
  // The chip starts with the last look, so that even the first bind in the loop has to replace
  // something different. Going through the looks in order then takes it from icon and text to text
  // alone, to icon alone and back to both, which would reveal a part left over from the previous
  // look.
  LineItemChip recycled(looks[3]);
  Gtk::Box row(Gtk::ORIENTATION_VERTICAL);
  row.pack_start(recycled, Gtk::PACK_SHRINK);
  show(row, 300);
  for (const LineItemChipLook& look : looks) {
    SCOPED_TRACE(look.markup + "|" + look.icon);
    recycled.bind(look);
    // The reference is built anew for each look while the chip under test is kept, so a difference
    // can come from what the chip remembers but not from what the reference does.
    LabelledChip reference(look);
    row.pack_start(reference, Gtk::PACK_SHRINK);
    settle();
    const auto painted = test::renderWidget(recycled);
    const auto expected = test::renderWidget(reference);
    ASSERT_TRUE(painted && expected);
    // The sizes are asserted before the pixels are read, because the loop below uses the
    // coordinates of one image to read from the other. Images of different sizes would be read out
    // of range.
    ASSERT_EQ(painted->get_width(), expected->get_width());
    ASSERT_EQ(painted->get_height(), expected->get_height());
    // Differences are counted and checked once after the loop, so a mismatch gives one failure
    // with its extent instead of one for every pixel.
    int differing = 0;
    for (int y = 0; y < painted->get_height(); ++y) {
      for (int x = 0; x < painted->get_width(); ++x) {
        if (test::pixelAt(painted, x, y) != test::pixelAt(expected, x, y)) ++differing;
      }
    }
    EXPECT_EQ(differing, 0);
    // Taking the reference out leaves the row with the chip alone, ready for the next look's
    // reference.
    row.remove(reference);
  }
  // The last look bound is the one with the bold figure; text() gives what is read on screen, so
  // the markup "Warnings <b>2</b>" comes back as "Warnings 2".
  EXPECT_EQ(recycled.text(), "Warnings 2");
}

// A chip measures its text again when its font changes, and again when the font comes back.
TEST_F(LineItemChipTest, AChipFollowsItsFont) {
  LineItemChip chip(LineItemChipLook{.markup = "Labour"});
  show(chip, 300);
  const int before = chip.get_allocated_width();
  auto larger = Gtk::CssProvider::create();
  larger->load_from_data("* { font-size: 24px; }");
  // The user priority ranks above the theme and application styles, so the larger font wins
  // whatever those set.
  chip.get_style_context()->add_provider(larger, GTK_STYLE_PROVIDER_PRIORITY_USER);
  settle();
  EXPECT_GT(chip.get_allocated_width(), before);
  chip.get_style_context()->remove_provider(larger);
  settle();
  // Equality with the first width, rather than merely a smaller one, shows that no measurement
  // taken with the large font is still in use.
  EXPECT_EQ(chip.get_allocated_width(), before);
}

// A chip with a width limit ellipsises its text to the room its padding and icon leave.
TEST_F(LineItemChipTest, ALimitedChipEllipsisesItsTextWithinItsWidth) {
  LineItemChip chip(LineItemChipLook{.markup = "A long tag name that does not fit", .icon = "sell", .maxWidth = 90});
  show(chip, 300);
  // The window is 300 wide and the text would need more than the limit, so the width is exactly
  // the 90 of maxWidth.
  EXPECT_EQ(chip.get_allocated_width(), 90);
  // Shortening affects the painting alone: text() still returns the full text, without an
  // ellipsis.
  EXPECT_EQ(chip.text(), "A long tag name that does not fit");
  const auto painted = test::renderWidget(chip);
  ASSERT_TRUE(painted);
  // Nothing is painted in the right padding: the text stops where its room does.
  for (int y = 0; y < painted->get_height(); ++y) {
    // The columns run from 84 to 89, the six pixels of right padding. The look has no decoration,
    // so these pixels should be fully transparent; shifting by 24 leaves the top byte of the
    // pixel, which is then zero.
    for (int x = 90 - 6; x < 90; ++x) EXPECT_EQ(test::pixelAt(painted, x, y) >> 24, 0u) << x << "," << y;
  }
}

using LineItemIconButtonTest = test::LineItemViewWindowTest;

// An icon button shows another icon in the same glyph label, which drops a colour the last icon was given.
TEST_F(LineItemIconButtonTest, AnIconButtonChangesItsGlyphInPlaceAndFromTheThemesColour) {
  LineItemIconButton button("chevron_right", 16, 24);
  show(button, 300);
  // The search runs again at every call, so a second label added by a later bind would show up in
  // the count.
  auto glyphs = [&] { return test::shownOfType<Gtk::Label>(button); };
  ASSERT_EQ(glyphs().size(), 1U);
  Gtk::Label* glyph = glyphs().front();
  // The colour is read before any bind, while the glyph still has what the theme gives it. It is
  // the value the last check compares with.
  const Gdk::RGBA themed = glyph->get_style_context()->get_color(glyph->get_state_flags());
  button.bind("chevron_right", Color{0xFFFF0000}, 1, "Expand line item");
  settle();
  EXPECT_EQ(glyph->get_style_context()->get_color(glyph->get_state_flags()).to_string(), "rgb(255,0,0)");
  // The transparent colour stands for having no colour of its own: the glyph has to return to the
  // theme's colour, not vanish and not stay red from the bind before.
  button.bind("expand_more", kTransparent, 1, "Collapse line item");
  settle();
  ASSERT_EQ(glyphs().size(), 1U);
  // Comparing the pointers shows that the label was reused; an equal count alone would also hold
  // if it had been replaced by a new one.
  EXPECT_EQ(glyphs().front(), glyph);
  EXPECT_EQ(glyph->get_text(), "expand_more");
  EXPECT_EQ(glyph->get_style_context()->get_color(glyph->get_state_flags()).to_string(), themed.to_string());
}

// A chip is its padding around the icon and the text it shows, the gap between them, and the padding alone when it
// shows neither.
TEST_F(LineItemChipTest, AChipIsItsPaddingAroundWhatItShows) {
  struct Case {
    const char* name;
    LineItemChipLook look;
  };
  // The cases with one part still carry a gap, 4 for the text and 6 for the icon, to show that a
  // gap counts for nothing without two parts to separate.
  const Case cases[] = {
      {"icon and text", {.markup = "Labour", .icon = "engineering", .paddingX = 6, .paddingY = 2, .gap = 4}},
      {"text alone", {.markup = "Margin 20.0%", .paddingX = 8, .paddingY = 3, .gap = 4}},
      {"icon alone", {.icon = "sell", .paddingX = 5, .paddingY = 1, .gap = 6}},
      {"nothing", {.paddingX = 6, .paddingY = 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineItemChip chip(c.look);
    // The same texts in labels of their own, unpadded, beside it in the window.
    Gtk::Label icon;
    icon.get_style_context()->add_class("material-icon");
    if (!c.look.icon.empty()) icon.set_markup(materialIconMarkup(c.look.icon, c.look.iconSize, c.look.iconColor));
    Gtk::Label text;
    text.set_markup(c.look.markup);
    Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL);
    row.pack_start(chip, Gtk::PACK_SHRINK);
    row.pack_start(icon, Gtk::PACK_SHRINK);
    row.pack_start(text, Gtk::PACK_SHRINK);
    show(row, 300);
    int iconWidth = 0, iconHeight = 0, textWidth = 0, textHeight = 0, ignored = 0;
    const bool hasIcon = !c.look.icon.empty();
    const bool hasText = !c.look.markup.empty();
    if (hasIcon) {
      // Of the two results the natural width is kept and the minimum is dropped, since the chip is
      // expected to take the full size of its content when nothing limits it.
      icon.get_preferred_width(ignored, iconWidth);
      icon.get_preferred_height(ignored, iconHeight);
    }
    if (hasText) {
      text.get_preferred_width(ignored, textWidth);
      text.get_preferred_height(ignored, textHeight);
    }
    // The same rule as in the chip: the gap exists between two parts, so it is zero when either is
    // absent.
    const int gap = hasIcon && hasText ? c.look.gap : 0;
    // With the first case this is 12 for the padding, plus the icon, plus 4, plus the text. With
    // nothing to show it comes down to the padding, 12 wide and 4 high.
    EXPECT_EQ(chip.get_allocated_width(), 2 * c.look.paddingX + iconWidth + gap + textWidth);
    // The parts stand side by side, so the taller of them sets the height; an absent part counts
    // as zero.
    EXPECT_EQ(chip.get_allocated_height(), 2 * c.look.paddingY + std::max(iconHeight, textHeight));
    for (Gtk::Label* label : test::shownOfType<Gtk::Label>(chip)) {
      const bool isIcon = label->get_style_context()->has_class("material-icon");
      int x = 0, y = 0;
      ASSERT_TRUE(label->translate_coordinates(chip, 0, 0, x, y));
      EXPECT_EQ(x, isIcon ? c.look.paddingX : c.look.paddingX + iconWidth + gap) << label->get_text();
      EXPECT_EQ(label->get_allocated_height(), std::max(iconHeight, textHeight)) << label->get_text();
    }
  }
}

class LineItemWidthSwitchTest : public test::LineItemViewWindowTest {};

// A width asked while measuring makes its layout; only an allocation of that width shows it.
TEST_F(LineItemWidthSwitchTest, ALayoutMadeWhileMeasuringIsMappedOnlyOnceAnAllocationShowsIt) {
  // The labels are declared before the switch that receives references to them, so they are
  // destroyed after it and its references stay valid as long as it lives.
  Gtk::Label narrow("narrow");
  Gtk::Label wide("wide");
  // Both labels are made visible at the start. Whether they are mapped then depends on the switch
  // alone, not on a missing show().
  narrow.show();
  wide.show();
  int wideMaps = 0;
  wide.signal_map().connect([&] { ++wideMaps; });
  // The callback is where the switch gets a layout from, asked with true for the wide one. The
  // labels exist beforehand, so being parented to the switch is the sign that a layout was
  // requested.
  LineItemWidthSwitch widthSwitch([&](bool isWide) -> Gtk::Widget& { return isWide ? wide : narrow; }, {}, {});
  show(widthSwitch, 400);
  ASSERT_TRUE(narrow.get_mapped());
  int minimum = 0;
  int natural = 0;
  // Asking for the height at 1000 while the allocation is still 400 makes the switch fetch the
  // wide layout to measure it. It becomes a child, but the narrow one has to stay on screen, so
  // the map count is still 0.
  widthSwitch.get_preferred_height_for_width(1000, minimum, natural);
  EXPECT_EQ(wide.get_parent(), &widthSwitch);
  EXPECT_EQ(wideMaps, 0);
  show(widthSwitch, 1000);
  EXPECT_TRUE(wide.get_mapped());
  // Exactly one map shows that the layout was not flashed on screen during the measuring or mapped
  // a second time by the allocation.
  EXPECT_EQ(wideMaps, 1);
  EXPECT_FALSE(narrow.get_mapped());
}

// Holds one card and a log of what its callbacks raised. The tests bind the card, show it at a
// width, operate it, and compare the log, whose order matters as much as its content.
class LineItemCardTest : public test::LineItemViewWindowTest {
 protected:
  // Sets the callbacks for the actions and the tap, so that a card bound with these inputs offers
  // its full set of actions; a test removes an action by clearing its callback. Callbacks that
  // receive the item log its id and dereference it, so an item whose action is raised needs an id.
  // Details and tap receive no item and log a bare word.
  LineItemCardInputs inputs() {
    LineItemCardInputs in;
    in.onDetails = [this] { calls_.push_back("details"); };
    in.onEdit = [this](const std::shared_ptr<LineItem>& item) { calls_.push_back("edit " + *item->id); };
    in.onCreateChild = [this](const std::shared_ptr<LineItem>& item) { calls_.push_back("child " + *item->id); };
    in.onDelete = [this](const std::shared_ptr<LineItem>& item) { calls_.push_back("delete " + *item->id); };
    in.onTap = [this] { calls_.push_back("tap"); };
    return in;
  }

  // Gives the first menu button on show, or null when the current layout has none, which the
  // caller asserts on before using it.
  LineItemRowMenuButton* menuButton() {
    const std::vector<LineItemRowMenuButton*> found = test::shownOfType<LineItemRowMenuButton>(card_);
    return found.empty() ? nullptr : found.front();
  }

  // The log is declared before the card and so outlives it, as the card's callbacks write to it
  // through the captured fixture.
  std::vector<std::string> calls_;
  platform::CancellationScope scope_;
  LineItemCard card_;
};

// The card chooses inside its 12 px padding: a card of 824 offers its layout 800.
TEST_F(LineItemCardTest, ALayoutWidthOf800GivesTheNarrowLayoutAnd801TheWide) {
  card_.bind(itemFrom(R"({"id":"li-1","name":"Studs","quantity":3,"unitPrice":12,"confidenceScore":0.9})"), inputs());
  show(card_, 824);
  EXPECT_EQ(card_.get_allocated_width(), 824);
  EXPECT_EQ(card_.layout(), LineItemCard::Layout::narrow);
  show(card_, 825);
  EXPECT_EQ(card_.layout(), LineItemCard::Layout::wide);
  // Going back to 824 shows that the choice depends on the current width alone and that a card
  // which was once wide does not stay so.
  show(card_, 824);
  EXPECT_EQ(card_.layout(), LineItemCard::Layout::narrow);
  EXPECT_TRUE(LineItemWidthSwitch::wideFor(801));
  EXPECT_FALSE(LineItemWidthSwitch::wideFor(800));
}

TEST_F(LineItemCardTest, TheNarrowLayoutShowsPricingChipsThePreMarginTextAndTheGroundingBadgeByItsKey) {
  LineItemCardInputs in = inputs();
  in.showCostBeforeMargin = true;
  card_.bind(itemFrom(R"({"id":"li-1","name":"Studs","quantity":3,"unitPrice":12,"margin":0.2,
      "costBeforeMargin":80,"costExplanation":"**Grounding:** qty GROUNDED"})"),
             in);
  // A card of 700 offers its layout 676, well within the narrow range.
  show(card_, 700);
  const std::vector<std::string> texts = textsIn(card_);
  for (const char* expected : {"Studs", "3 ea", "$12.00/ea", "Margin 20.0%", "Before margin: $80.00", "Grounded"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  }
  EXPECT_TRUE(shown("line_item_card_li-1_grounding"));
  // The same pricing is now told as a markup on the cost instead of a margin on the price. A
  // margin of 0.2 on a cost of 80 means a price of 80 / 0.8 = 100, so the 20 on top is 25% of the
  // cost.
  in.showMarkup = true;
  // Binding the card's own item again with changed inputs is how these tests imitate a list
  // refreshing a row it already shows.
  card_.bind(card_.item(), in);
  settle();
  const std::vector<std::string> markup = textsIn(card_);
  EXPECT_NE(std::find(markup.begin(), markup.end(), "Before markup: $80.00"), markup.end());
  EXPECT_NE(std::find(markup.begin(), markup.end(), "Markup 25.0%"), markup.end());
}

TEST_F(LineItemCardTest, AnItemWithoutCostButWithAWarningStillShowsTheDetailLineFromZero) {
  LineItemCardInputs in = inputs();
  in.config.showMargin = false;
  card_.bind(itemFrom(R"({"id":"li-1","name":"Studs","warningMessage":"Check"})"), in);
  show(card_, 700);
  const std::vector<std::string> texts = textsIn(card_);
  const auto name = std::find(texts.begin(), texts.end(), "Studs");
  ASSERT_NE(name, texts.end());
  // The text directly after the name is the price on the detail line: an item without a cost shows
  // a zero amount there rather than leaving the line out, because the warning needs the line.
  EXPECT_EQ(*(name + 1), "$0.00");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Warning"), texts.end());
}

TEST_F(LineItemCardTest, TheToggleIsKeyedByIdAndTellsWhatItWillDo) {
  LineItemCardInputs in = inputs();
  in.onToggleExpand = [this] { calls_.push_back("toggle"); };
  // Expanded is set first, so the tooltip has to name the coming action, collapsing, and not the
  // present state.
  in.isExpanded = true;
  card_.bind(itemFrom(R"({"id":"li-1","name":"Studs"})"), in);
  show(card_, 700);
  auto* toggle = findAs<Gtk::Button>("line_item_expand_li-1");
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->get_tooltip_text(), "Collapse line item");
  toggle->clicked();
  EXPECT_EQ(calls_, std::vector<std::string>{"toggle"});
  in.isExpanded = false;
  card_.bind(card_.item(), in);
  // The lookup follows the bind without settling in between, so the tooltip has to change within
  // the bind itself.
  EXPECT_EQ(findAs<Gtk::Button>("line_item_expand_li-1")->get_tooltip_text(), "Expand line item");
  // Without a callback there is nothing to toggle, and the button has to leave the card even
  // though isExpanded still has a value.
  in.onToggleExpand = nullptr;
  card_.bind(card_.item(), in);
  settle();
  EXPECT_FALSE(shown("line_item_expand_li-1"));
}

TEST_F(LineItemCardTest, TheNarrowMenuOffersTheIdFirstAndRaisesEachAction) {
  card_.bind(itemFrom(R"({"id":"li-1","name":"Studs"})"), inputs());
  show(card_, 700);
  LineItemRowMenuButton* button = menuButton();
  ASSERT_NE(button, nullptr);
  open(*button);
  EXPECT_EQ(menuEntries(*button),
            (std::vector<std::string>{"line_item_row_menu_copy_uid", "line_item_row_menu_edit",
                                      "line_item_row_menu_create_child", "line_item_row_menu_details",
                                      "line_item_row_menu_delete"}));
  // The menu is closed before the loop, because activate() opens it anew with a click of its own
  // for every entry.
  button->menu()->popdown();
  for (const char* value : {"edit", "create_child", "details", "delete"}) activate(*button, value);
  EXPECT_EQ(calls_, (std::vector<std::string>{"edit li-1", "child li-1", "details", "delete li-1"}));
  activate(*button, "copy_uid");
  EXPECT_EQ(clipboardText(), "li-1");
  // Copying from the menu is silent, unlike a click on the id label, which also raises a toast.
  EXPECT_EQ(toastText(), "");

  // Three ways of losing an entry are combined: an empty id drops the copying, a cleared callback
  // drops edit and create child, and the config flag drops delete although its callback is still
  // set. Details is what remains.
  LineItemCardInputs without = inputs();
  without.onEdit = nullptr;
  without.onCreateChild = nullptr;
  without.config.showDeleteAction = false;
  card_.bind(itemFrom(R"({"id":"","name":"Studs"})"), without);
  // The button found before the bind is used again, so the card has to keep that widget and
  // rebuild the entries it offers.
  open(*button);
  EXPECT_EQ(menuEntries(*button), std::vector<std::string>{"line_item_row_menu_details"});
  button->menu()->popdown();
}

TEST_F(LineItemCardTest, TheWideLayoutOffersCompactActionsAndThePriceBlockOnlyWithARate) {
  LineItemCardInputs in = inputs();
  card_.bind(itemFrom(R"({"id":"li-1","name":"Studs","cost":1000,"margin":0.2,"quantity":2})"), in);
  show(card_, 1000);
  std::vector<std::string> tooltips;
  for (const char* value : {"edit", "create_child", "details", "delete"}) {
    auto* action = findAs<Gtk::Button>(std::string("line_item_card_action_") + value);
    ASSERT_NE(action, nullptr) << value;
    tooltips.push_back(action->get_tooltip_text());
    action->clicked();
  }
  EXPECT_EQ(tooltips, (std::vector<std::string>{"Edit", "Add child lineitem", "Details", "Delete"}));
  EXPECT_EQ(calls_, (std::vector<std::string>{"edit li-1", "child li-1", "details", "delete li-1"}));
  std::vector<std::string> texts = textsIn(card_);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "$1,000.00"), texts.end());
  // No tax rate is set yet, so the amount stands by itself, without the heading and the price
  // including tax.
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Total (ex GST)"), texts.end());

  // A rate of 0.1 on the cost of 1000 gives 1100 including tax, and its presence brings up the
  // whole price block.
  in.taxRate = 0.1;
  card_.bind(card_.item(), in);
  settle();
  texts = textsIn(card_);
  for (const char* expected : {"Total (ex GST)", "$1,000.00", "inc GST $1,100.00", "Margin 20.0%"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  }
  // The flag hides the margin chip in the wide layout. At 700 the narrow layout shows the chip
  // again with the same inputs, so the flag has no effect there.
  in.config.showPricingChips = false;
  card_.bind(card_.item(), in);
  settle();
  texts = textsIn(card_);
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Margin 20.0%"), texts.end());
  show(card_, 700);
  texts = textsIn(card_);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Margin 20.0%"), texts.end());
}

TEST_F(LineItemCardTest, AProgressIndicatorShowsOnlyForWorkingStatusesAndTheOverrideWins) {
  LineItemCardInputs in = inputs();
  card_.bind(itemFrom(R"({"id":"li-1","name":"Studs","status":"ERRORED"})"), in);
  show(card_, 700);
  // Returns the tooltip of the first spinner on show, or an empty text when there is none, so one
  // comparison checks both that a spinner is present and which status it names.
  const auto spinnerShown = [this] {
    const std::vector<Gtk::Spinner*> spinners = test::shownOfType<Gtk::Spinner>(card_);
    return spinners.empty() ? std::string() : std::string(spinners.front()->get_tooltip_text());
  };
  EXPECT_EQ(spinnerShown(), "");
  // The item itself still says ERRORED, a status without a spinner, so the spinner can come from
  // the override alone.
  in.statusOverride = ProcessingStatus::queued;
  card_.bind(card_.item(), in);
  EXPECT_EQ(spinnerShown(), "Queued");
  // Fresh inputs carry no override, so the status is taken from the item again and the earlier
  // "Queued" must not linger.
  card_.bind(itemFrom(R"({"id":"li-1","name":"Studs","status":"SUMMARIZING"})"), inputs());
  EXPECT_EQ(spinnerShown(), "Summarizing");
}

TEST_F(LineItemCardTest, APartlyTickedThreeStateBoxRaisesTrueAndATickedOneFalse) {
  std::vector<bool> raised;
  LineItemCardInputs in = inputs();
  in.onSelectionChanged = [&](bool value) { raised.push_back(value); };
  in.isTristate = true;
  // No value stands for a partly ticked box, which GTK shows as inconsistent.
  in.selectionState = std::nullopt;
  card_.bind(itemFrom(R"({"id":"li-1","name":"Studs","childLineItems":[{"id":"c"}]})"), in);
  show(card_, 700);
  std::vector<LineItemSelectionBox*> boxes = test::shownOfType<LineItemSelectionBox>(card_);
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_TRUE(boxes.front()->get_inconsistent());
  boxes.front()->clicked();
  // The list would answer the first click by binding the new state; the test does it by hand. The
  // box found earlier is clicked again, so the bind has to keep the same widget.
  in.selectionState = true;
  card_.bind(card_.item(), in);
  boxes.front()->clicked();
  // A click on the partly ticked box asks for everything to be selected, and a click on the ticked
  // box asks for it to be cleared.
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
  // The box shows what it is given until the list binds the new state.
  EXPECT_TRUE(boxes.front()->get_active());
}

TEST_F(LineItemCardTest, FiveCitationsShowThreeChipsAndALinkToTheRest) {
  std::vector<std::string> taps;
  LineItemCardInputs in = inputs();
  // Three of the five get a chip, c1 to c3, which leaves 5 - 3 = 2 for the link to count.
  in.citations = citations(5);
  in.onCitationTap = [&](const LineItemCitation& citation) { taps.push_back(citation.id); };
  in.onShowAllCitations = [&] { taps.push_back("all"); };
  card_.bind(itemFrom(R"({"id":"li-1","name":"Studs"})"), in);
  show(card_, 700);
  EXPECT_TRUE(shown("line_item_citation_c1"));
  EXPECT_TRUE(shown("line_item_citation_c3"));
  EXPECT_FALSE(shown("line_item_citation_c4"));
  auto* more = find("line_item_citations_more");
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(textsIn(*more), std::vector<std::string>{"+2 more"});
  EXPECT_EQ(more->get_tooltip_text(), "Show all source citations");
  test::clickAt(*find("line_item_citation_c2"));
  test::clickAt(*more);
  EXPECT_EQ(taps, (std::vector<std::string>{"c2", "all"}));
  // A citation without a target takes no press, even with a tap callback.
  LineItemCitation note;
  // Unlike those from citations(), this one has no file or page to open, just a label and an
  // excerpt, and that makes its chip untappable.
  note.id = "c9";
  note.label = "Note";
  note.excerpt = "From the call";
  in.citations = {note};
  card_.bind(card_.item(), in);
  settle();
  auto* plain = findAs<LineItemSourceChip>("line_item_citation_c9");
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->tappable());
  test::clickAt(*plain);
  // The log is unchanged from before, so the press on the note reached neither the citation
  // callback nor the one for showing all.
  EXPECT_EQ(taps, (std::vector<std::string>{"c2", "all"}));
  // One citation fits among the chips, so the link is hidden. It is still found by name, which
  // means it is kept for later binds and not removed.
  EXPECT_EQ(find("line_item_citations_more")->get_visible(), false);
  in.citations.clear();
  card_.bind(card_.item(), in);
  settle();
  EXPECT_FALSE(shown("line_item_citation_c9"));
}

TEST_F(LineItemCardTest, ATapOnTheCardRaisesOnTapAndTheAccentFollowsThePreferences) {
  card_.bind(itemFrom(R"({"id":"li-1","name":"Studs"})"), inputs());
  show(card_, 700);
  test::clickAt(card_, 300, 10);
  EXPECT_EQ(calls_, std::vector<std::string>{"tap"});
  // A card constructed without a container has no preferences to follow and takes the theme's
  // primary colour as its accent.
  EXPECT_EQ(card_.accentColor(), ThemeStyleProvider::currentTheme().colorScheme.primary);

  // The container is declared before the card that holds a pointer to it, so it is destroyed after
  // the card.
  platform::ProviderContainer container;
  LineItemCard following(&container);
  LineItemCardInputs highlighted = inputs();
  highlighted.isHighlighted = true;
  following.bind(itemFrom(R"({"id":"li-2","name":"Nails"})"), highlighted);
  // The preferences reach the card through the event loop, so the test runs the loop until the
  // accent arrives instead of checking right after the bind.
  ASSERT_TRUE(test::runLoopUntil([&] { return following.accentColor() == AppUIPreferences::kDefaultAccent; }));
  const Color chosen{0xFFC2185B};
  // Setting the accent is asynchronous work. It is started in the fixture's scope, and the loop
  // below runs until the card has picked up the change without another bind.
  platform::spawn(scope_, container.notifier(uIPreferencesControllerProvider).setAccentColor(chosen));
  ASSERT_TRUE(test::runLoopUntil([&] { return following.accentColor() == chosen; }));
  // The border is optional, so its presence is asserted before the colour and width are read from
  // it.
  ASSERT_TRUE(following.surface().border.has_value());
  EXPECT_EQ(following.surface().border->color, chosen);
  EXPECT_EQ(following.surface().border->width, 2);
}

TEST_F(LineItemCardTest, TheClassicLayoutNamesUnnamedItemsAndOffersItsActionButtons) {
  LineItemCardInputs in = inputs();
  // Switching off both the type badge and the tax pricing is what selects the classic layout here,
  // whatever the width would otherwise choose; the other tests of this layout do the same.
  in.config.showTypeBadge = false;
  in.config.showTaxPricing = false;
  in.config.showQuantity = true;
  card_.bind(itemFrom(R"({"id":"li-1","quantity":3,"unit":"m","costExplanation":"Rate book"})"), in);
  show(card_, 700);
  EXPECT_EQ(card_.layout(), LineItemCard::Layout::classic);
  EXPECT_EQ(card_.title(), "Unnamed");
  // The button for the cost explanation is there because the item has one, and it raises the
  // details callback, which is why "details" is logged between edit and delete.
  for (const char* value : {"edit", "cost_explanation", "delete"}) {
    auto* button = findAs<Gtk::Button>(std::string("line_item_card_classic_") + value);
    ASSERT_NE(button, nullptr) << value;
    button->clicked();
  }
  EXPECT_EQ(calls_, (std::vector<std::string>{"edit li-1", "details", "delete li-1"}));
  // A missing name and an empty one differ: the first is replaced by "Unnamed", the second is
  // shown as it is.
  card_.bind(itemFrom(R"({"id":"li-1","name":""})"), in);
  EXPECT_EQ(card_.title(), "");
}

// In either layout a description shows below the item's name, and goes when the card takes an item without one.
TEST_F(LineItemCardTest, ADescriptionShowsBelowTheNameAndGoesWithAnItemWithoutOne) {
  LineItemCardInputs classic = inputs();
  classic.config.showTypeBadge = false;
  classic.config.showTaxPricing = false;
  classic.config.showDescription = true;
  // The pairs run the same steps through the wide layout at 1000 and the classic one at 700; the
  // width also serves to tell the two apart in failure messages.
  for (const auto& [in, width] : {std::pair{inputs(), 1000}, std::pair{classic, 700}}) {
    card_.bind(itemFrom(R"({"id":"li-1","name":"Studs","description":"Treated pine"})"), in);
    show(card_, width);
    const std::vector<MarkdownView*> shown = test::shownOfType<MarkdownView>(card_);
    ASSERT_EQ(shown.size(), 1u) << width;
    EXPECT_EQ(shown.front()->get_buffer()->get_text(), "Treated pine");
    std::vector<Gtk::Label*> labels = test::shownOfType<Gtk::Label>(card_);
    const auto name =
        std::find_if(labels.begin(), labels.end(), [](Gtk::Label* l) { return l->get_text() == "Studs"; });
    ASSERT_NE(name, labels.end());
    int x = 0;
    int y = 0;
    // The origin of the description is translated into the coordinates of the name label. A y of
    // at least the label's height means the description begins at or under the label's lower edge.
    ASSERT_TRUE(shown.front()->translate_coordinates(**name, 0, 0, x, y));
    EXPECT_GE(y, (*name)->get_allocated_height()) << width;

    card_.bind(itemFrom(R"({"id":"li-2","name":"Nails"})"), in);
    settle();
    // The second item has no description, so a view recycled from the first must be gone from the
    // screen, not merely emptied.
    EXPECT_TRUE(test::shownOfType<MarkdownView>(card_).empty()) << width;
  }
}

TEST_F(LineItemCardTest, MoneyFollowsTheCurrencyScopeItSitsIn) {
  CurrencyScope scope(CurrencyFormat{"EUR", "€"});
  scope.pack_start(card_, Gtk::PACK_SHRINK);
  card_.bind(itemFrom(R"({"id":"li-1","name":"Studs","cost":5})"), inputs());
  show(scope, 700);
  std::vector<std::string> texts = textsIn(card_);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "€5.00"), texts.end());
  // The card is not bound again and nothing is settled, so the scope's update has to reach the
  // card and rewrite its amounts before it returns.
  scope.update(CurrencyFormat{"GBP", "£"});
  texts = textsIn(card_);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "£5.00"), texts.end());
  // The card belongs to the fixture and outlives the local scope, so it is taken out before the
  // scope is destroyed as its parent.
  scope.remove(card_);
}

TEST_F(LineItemCardTest, EachDepthIndents16PxAndTheClassicHeaderDrawsTheConnectorBelowTheRoot) {
  LineItemCardInputs in = inputs();
  in.config =
      LineItemCardConfig{.depth = 2, .showTreeConnector = true, .showTypeBadge = false, .showTaxPricing = false};
  card_.bind(itemFrom(R"({"id":"li-1","name":"Studs"})"), in);
  show(card_, 700);
  Gtk::Widget* surface = card_.get_child();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(card_.layout(), LineItemCard::Layout::classic);
  // The indent is the distance between the card's left edge and that of its surface: a depth of 2
  // at 16 px a level gives 32.
  EXPECT_EQ(surface->get_allocation().get_x() - card_.get_allocation().get_x(), 32);
  std::vector<LineItemTreeConnector*> connectors = test::shownOfType<LineItemTreeConnector>(card_);
  ASSERT_EQ(connectors.size(), 1U);
  EXPECT_EQ(connectors.front()->get_allocated_width(), 24);
  // A recycled row at the root loses both.
  in.config.depth = 0;
  card_.bind(card_.item(), in);
  settle();
  // With a depth of 0 the surface starts at the card's own edge. The pointer taken earlier is
  // still used, so the surface has to survive the bind.
  EXPECT_EQ(surface->get_allocation().get_x(), card_.get_allocation().get_x());
  EXPECT_TRUE(test::shownOfType<LineItemTreeConnector>(card_).empty());
}

TEST_F(LineItemCardTest, TheIdLabelCopiesAndToastsOnlyWithAnId) {
  LineItemUidLabel label;
  label.bind("li-9", ThemeStyleProvider::currentTheme());
  show(label, 400);
  EXPECT_EQ(label.text(), "UID: li-9");
  test::clickAt(label);
  EXPECT_EQ(clipboardText(), "li-9");
  EXPECT_EQ(toastText(), "UID copied: li-9");
  // A known text is put on the clipboard first. Otherwise it would still hold "li-9", and a click
  // that copied nothing would be harder to tell from one that copied the old id again.
  Gtk::Clipboard::get()->set_text("before");
  label.bind("", ThemeStyleProvider::currentTheme());
  // An empty id shows as a dash, and clicking the label then leaves the clipboard as it was.
  EXPECT_EQ(label.text(), "UID: -");
  test::clickAt(label);
  EXPECT_EQ(clipboardText(), "before");
}

// The counterpart of the card's fixture for the group header, with the same kind of log filled by
// the callbacks.
class LineItemGroupHeaderTest : public test::LineItemViewWindowTest {
 protected:
  // Sets the toggle and the four actions but no onTap, because a header without one treats a tap
  // as a toggle; the test of taps relies on starting this way.
  LineItemGroupHeaderInputs inputs() {
    LineItemGroupHeaderInputs in;
    in.onToggleExpand = [this] { calls_.push_back("toggle"); };
    in.onDetails = [this] { calls_.push_back("details"); };
    in.onEdit = [this](const std::shared_ptr<LineItem>& item) { calls_.push_back("edit " + *item->id); };
    in.onCreateChild = [this](const std::shared_ptr<LineItem>& item) { calls_.push_back("child " + *item->id); };
    in.onDelete = [this](const std::shared_ptr<LineItem>& item) { calls_.push_back("delete " + *item->id); };
    return in;
  }

  std::vector<std::string> calls_;
  LineItemGroupHeader header_;
};

// The amounts are chosen so that the sources can be told apart. Quantity times unit price is 2 x
// 500 = 1000, while the children add up to 1050, so a total of 1000 shows that the group's own
// rate was used. One of the two materials has no cost and adds nothing to the 600 of the other.
const char* kLeafGroup = R"({"id":"g-1","name":"Framing","lineItemType":"GROUP","quantity":2,"unitPrice":500,
    "margin":0.2,"confidenceScore":0.9,"childLineItems":[
    {"id":"a","lineItemType":"MATERIAL","cost":600},{"id":"b","lineItemType":"MATERIAL"},
    {"id":"c","lineItemType":"LABOUR","cost":400},{"id":"p","lineItemType":"PRODUCT","cost":50}]})";

// The location is the item's image's; the record reads no key of its own for it.
std::shared_ptr<LineItem> leafGroup() {
  auto group = itemFrom(kLeafGroup);
  group->location = "Level 1";
  return group;
}

TEST_F(LineItemGroupHeaderTest, TheNarrowLineShowsTaxChipsAndTheBreakdownOfLeafChildren) {
  LineItemGroupHeaderInputs in = inputs();
  in.taxRate = 0.15;
  header_.bind(leafGroup(), in);
  // At 800 the header is still narrow, and at 801 in the next test it is wide: it applies the
  // limit to its full width, where the card first takes off its padding.
  show(header_, 800);
  EXPECT_FALSE(header_.wide());
  // The whole list is compared, so the order counts too: totals, quantity and rate, margin,
  // location, confidence, then the breakdown by type. The tax is 1000 x 1.15 = 1150.
  EXPECT_EQ(header_.detailTexts(),
            (std::vector<std::string>{"$1,000.00", "inc GST $1,150.00", "2 ea", "$500.00/ea", "Margin 20.0%", "Level 1",
                                      "90% High", "Material $600.00", "Labour $400.00", "Product $50.00"}));
  // A rate of zero is still a rate: the amount including tax stays on the line, now equal to the
  // total.
  in.taxRate = 0;
  header_.bind(header_.item(), in);
  EXPECT_EQ(header_.detailTexts()[1], "inc GST $1,000.00");
}

TEST_F(LineItemGroupHeaderTest, TheWideLayoutHasNoMenuLocationOrConfidenceAndItsOwnActions) {
  LineItemGroupHeaderInputs in = inputs();
  in.taxRate = 0.15;
  header_.bind(leafGroup(), in);
  show(header_, 801);
  EXPECT_TRUE(header_.wide());
  std::vector<LineItemRowMenuButton*> menus = test::shownOfType<LineItemRowMenuButton>(header_);
  // The wide layout offers its actions as buttons of their own, so there is no menu to hold them.
  EXPECT_TRUE(menus.empty());
  const std::vector<std::string> texts = header_.detailTexts();
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Level 1"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "90% High"), texts.end());
  for (const char* expected : {"2 ea", "$500.00/ea", "Material $600.00", "$1,000.00", "inc GST $1,150.00"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  }
  std::vector<std::string> tooltips;
  for (const char* value : {"edit", "create_child", "details", "delete"}) {
    auto* action = findAs<Gtk::Button>(std::string("line_item_group_action_") + value);
    ASSERT_NE(action, nullptr) << value;
    tooltips.push_back(action->get_tooltip_text());
    action->clicked();
  }
  EXPECT_EQ(tooltips, (std::vector<std::string>{"Edit", "Add subline", "Details", "Delete"}));
  EXPECT_EQ(calls_, (std::vector<std::string>{"edit g-1", "child g-1", "details", "delete g-1"}));
}

// A child that is itself a group makes the group's own quantity and rate disappear from the line.
// The total is then the sum of the children, 10 + 5 = 15, and not 2 x 500. The missing name is
// replaced by "Group".
TEST_F(LineItemGroupHeaderTest, AGroupOfGroupsShowsNoQuantityRateOrBreakdown) {
  header_.bind(itemFrom(R"({"id":"g-1","lineItemType":"GROUP","quantity":2,"unitPrice":500,"childLineItems":[
      {"id":"s","lineItemType":"GROUP","cost":10},{"id":"a","cost":5}]})"),
               inputs());
  show(header_, 700);
  EXPECT_EQ(header_.title(), "Group");
  EXPECT_EQ(header_.detailTexts(), std::vector<std::string>{"$15.00"});
}

TEST_F(LineItemGroupHeaderTest, TheToggleTurnsAQuarterOver200MsAndTellsWhatItWillDo) {
  LineItemGroupHeaderInputs in = inputs();
  header_.bind(itemFrom(kLeafGroup), in);
  show(header_, 700);
  std::vector<LineItemGroupToggle*> toggles = test::shownOfType<LineItemGroupToggle>(header_);
  ASSERT_EQ(toggles.size(), 1U);
  // The reference is kept through all the binds below, so they have to act on this toggle and not
  // replace it; a new one would have no turn to continue from.
  LineItemGroupToggle& toggle = *toggles.front();
  EXPECT_EQ(toggle.get_tooltip_text(), "Expand group");
  EXPECT_DOUBLE_EQ(toggle.turns(), 0);
  // The click just raises the callback. The toggle starts turning when the bind below reports the
  // group as expanded.
  toggle.clicked();
  EXPECT_EQ(calls_, std::vector<std::string>{"toggle"});
  in.isExpanded = true;
  header_.bind(header_.item(), in);
  EXPECT_EQ(toggle.get_tooltip_text(), "Collapse group");
  EXPECT_DOUBLE_EQ(toggle.targetTurns(), 0.25);
  clock_.advance(std::chrono::milliseconds(100));
  // Half of the 200 ms has passed, so the toggle is halfway to its quarter turn: 0.125.
  EXPECT_NEAR(toggle.turns(), 0.125, 1e-9);
  advance(std::chrono::milliseconds(100));
  EXPECT_DOUBLE_EQ(toggle.turns(), 0.25);
  // Another group shows its own state at once.
  header_.bind(itemFrom(R"({"id":"g-2","lineItemType":"GROUP"})"), inputs());
  // The new item has a different id, so the toggle jumps to the collapsed position. Animating back
  // would show the movement of a group that is no longer in this row.
  EXPECT_DOUBLE_EQ(toggle.turns(), 0);
}

TEST_F(LineItemGroupHeaderTest, ATapWithoutOnTapTogglesAndWithItTaps) {
  LineItemGroupHeaderInputs in = inputs();
  header_.bind(itemFrom(R"({"id":"g-1","name":"Framing","lineItemType":"GROUP"})"), in);
  show(header_, 700);
  test::clickAt(header_, 400, 10);
  // Once onTap is set it takes the place of the toggle: the second click logs "tap" and no further
  // "toggle".
  in.onTap = [this] { calls_.push_back("tap"); };
  header_.bind(header_.item(), in);
  test::clickAt(header_, 400, 10);
  EXPECT_EQ(calls_, (std::vector<std::string>{"toggle", "tap"}));
}

TEST_F(LineItemGroupHeaderTest, EveryWarningBelowAndTheWeakestEvidenceShowOnTheHeader) {
  header_.bind(itemFrom(R"({"id":"g-1","name":"Framing","lineItemType":"GROUP","childLineItems":[
      {"id":"a","name":"Studs","warningMessage":"Check count","costExplanation":"**Grounding:** qty ASSUMED"},
      {"id":"b","name":"Nails","warningMessage":" Too many ","costExplanation":"**Grounding:** qty ALLOWED"}]})"),
               inputs());
  show(header_, 700);
  auto* badge = findAs<LineItemChip>("line_item_group_g-1_grounding");
  ASSERT_NE(badge, nullptr);
  // Of the two children, the one marked ALLOWED counts as weaker than the one marked ASSUMED, so
  // the badge takes its word from Nails and the tooltip names that item.
  EXPECT_EQ(badge->text(), "Allowed");
  EXPECT_NE(badge->look().tooltip.find("Weakest item: Nails"), std::string::npos);
  const std::vector<std::string> texts = header_.detailTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Warnings 2"), texts.end());
  std::vector<LineItemChip*> chips;
  // The header shows several chips, so the one for the warnings is picked out by its text, and
  // exactly one is expected.
  for (LineItemChip* chip : test::shownOfType<LineItemChip>(header_)) {
    if (chip->text() == "Warnings 2") chips.push_back(chip);
  }
  ASSERT_EQ(chips.size(), 1U);
  // Each warning is led by the name of its item, and a blank line separates the two. The spaces
  // around " Too many " are trimmed.
  EXPECT_EQ(chips.front()->look().tooltip, "Studs: Check count\n\nNails: Too many");
}

TEST_F(LineItemGroupHeaderTest, TheNarrowMenuOmitsTheIdWithoutOneAndAlwaysOffersDetails) {
  LineItemGroupHeaderInputs in = inputs();
  in.onEdit = nullptr;
  // The empty id takes away the copy entry and the cleared callback takes away edit; the other
  // three entries keep their order.
  header_.bind(itemFrom(R"({"id":"","lineItemType":"GROUP"})"), in);
  show(header_, 700);
  std::vector<LineItemRowMenuButton*> menus = test::shownOfType<LineItemRowMenuButton>(header_);
  ASSERT_EQ(menus.size(), 1U);
  open(*menus.front());
  EXPECT_EQ(menuEntries(*menus.front()),
            (std::vector<std::string>{"line_item_row_menu_create_child", "line_item_row_menu_details",
                                      "line_item_row_menu_delete"}));
  menus.front()->menu()->popdown();
}

}  // namespace
}  // namespace tessarel::line_item_row_views_test
