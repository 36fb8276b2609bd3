// A theme given to one part of a window in a real window: its widgets, nested and internal ones included, take the
// part's sheet, the widgets beside it keep theirs, and a new theme reaches the same widgets.

#include "shared/src/widgets/subtree_theme.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <optional>

#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::subtree_theme_test {
namespace {

ThemeData themeWithInk(Color ink) {
  ThemeData theme = AppTheme::build(std::nullopt, Brightness::light, kDefaultAppStyle, 1.0);
  theme.colorScheme.onSurface = ink;
  return theme;
}

// Disabled text is drawn in the ink at 38 %, a rule that every widget matches itself.
Gdk::RGBA disabledInk(Gtk::Widget& widget) {
  return widget.get_style_context()->get_color(Gtk::STATE_FLAG_INSENSITIVE);
}

TEST(SubtreeThemeTest, TheSubtreesWidgetsTakeItsThemeAndTheirNeighboursKeepTheirs) {
  TESSAREL_REQUIRE_DISPLAY();
  Gtk::Window window;
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
  Gtk::Box part(Gtk::ORIENTATION_VERTICAL);
  Gtk::Box nested(Gtk::ORIENTATION_HORIZONTAL);
  Gtk::Label inside("inside");
  Gtk::Button button("Action");
  Gtk::Label beside("beside");
  nested.pack_start(inside);
  part.pack_start(nested);
  part.pack_start(button);
  column.pack_start(part);
  column.pack_start(beside);
  window.add(column);
  window.show_all();

  SubtreeTheme subtree;
  subtree.apply(part, themeWithInk(Color{0xFFFF0000}));
  EXPECT_NEAR(disabledInk(inside).get_red(), 1.0, 0.01);
  EXPECT_NEAR(disabledInk(inside).get_alpha(), 0.38, 0.01);
  auto* buttonLabel = dynamic_cast<Gtk::Label*>(button.get_child());
  ASSERT_NE(buttonLabel, nullptr);
  EXPECT_NEAR(disabledInk(*buttonLabel).get_red(), 1.0, 0.01) << "an internal child too";
  EXPECT_NE(disabledInk(beside).to_string(), disabledInk(inside).to_string()) << "the neighbour keeps its own";

  subtree.apply(part, themeWithInk(Color{0xFF0000FF}));
  EXPECT_NEAR(disabledInk(inside).get_blue(), 1.0, 0.01);
  EXPECT_NEAR(disabledInk(inside).get_red(), 0.0, 0.01);
}

}  // namespace
}  // namespace tessarel::subtree_theme_test
