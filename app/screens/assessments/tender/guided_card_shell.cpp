/*
 * Builds the frame shared by the guided cards and the width-dependent body that goes inside it.
 * The frame is assembled once, in the constructor, while the body keeps its two makers and calls
 * them when a form is needed. A card therefore makes its body first and hands it to the frame as
 * `content`.
 */
#include "app/screens/assessments/tender/guided_card_shell.h"

#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include <utility>

#include "app/screens/assessments/tender/guided_card_rules.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_width_switch.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

GuidedCardShell::GuidedCardShell(const std::string& eyebrow, const std::string& title, const std::string& description,
                                 Gtk::Widget* trailing, Gtk::Widget& content)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("guided_card");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* card = Gtk::make_managed<DecoratedBox>(dec(theme).card());
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  auto* bar = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.primary});
  bar->set_name("guided_card_bar");
  // Only the width is fixed; the height is left to the row, which stretches the bar along the
  // whole card.
  bar->set_size_request(4, -1);
  row->pack_start(*bar, false, false);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->property_margin() = 24;
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  auto* words = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  TextStyle eyebrowStyle = theme.textTheme.labelSmall;
  eyebrowStyle.fontWeight = 600;
  eyebrowStyle.letterSpacing = 1.2;
  words->pack_start(*makeStyledLabel(eyebrow, eyebrowStyle, theme.colorScheme.onSurfaceVariant, "guided_card_eyebrow"),
                    false, false);
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.fontWeight = 600;
  words->pack_start(*makeStyledLabel(title, titleStyle, theme.colorScheme.onSurface, "guided_card_title"), false,
                    false);
  Gtk::Label* about = makeStyledLabel(description, theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant,
                                      "guided_card_description");
  about->set_line_wrap(true);
  // With wrapping on, a natural width of one character keeps a long description from asking for
  // its full line; the label fills the width the header gives it instead.
  about->set_max_width_chars(1);
  words->pack_start(*about, false, false);
  for (Gtk::Widget* child : words->get_children()) {
    if (auto* label = dynamic_cast<Gtk::Label*>(child)) label->set_xalign(0);
  }
  header->pack_start(*words, true, true);
  if (trailing) {
    trailing->set_valign(Gtk::ALIGN_START);
    header->pack_end(*trailing, false, false);
  }
  column->pack_start(*header, false, false);
  column->pack_start(content, false, false);
  row->pack_start(*column, true, true);
  card->add(*row);
  pack_start(*card, false, false);
}

Gtk::Widget* makeGuidedCardBody(std::function<Gtk::Widget*()> first, std::function<Gtk::Widget*()> second) {
  auto make = [first = std::move(first), second = std::move(second)](bool wide) -> Gtk::Widget& {
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_name(wide ? "guided_card_body_row" : "guided_card_body_column");
    // Called anew for each form, since a widget can have only one parent; neither result may be
    // null.
    Gtk::Widget* a = first();
    Gtk::Widget* b = second();
    a->set_hexpand(true);
    b->set_hexpand(true);
    if (wide) {
      // Three equal columns, of which `first` spans two and the gap between them: at 900 px a
      // column is (900 - 48) / 3 = 284, so `first` gets 592 and `second` 284.
      grid->set_column_homogeneous(true);
      grid->set_column_spacing(24);
      grid->attach(*a, 0, 0, 2, 1);
      grid->attach(*b, 2, 0, 1, 1);
    } else {
      grid->set_row_spacing(16);
      grid->attach(*a, 0, 0, 1, 1);
      grid->attach(*b, 0, 1, 1, 1);
    }
    // A form made after the card was shown is not covered by the card's own show_all.
    grid->show_all();
    return *grid;
  };
  // The row starts at 880 px, so the limit handed over is 879, the last width that still gets the
  // column.
  auto* body = Gtk::make_managed<LineItemWidthSwitch>(std::move(make), nullptr, nullptr, kGuidedCardRowWidth - 1);
  body->set_name("guided_card_body");
  return body;
}

}  // namespace tessarel
