/*
 * Looks up the colour pair of a quote status in the theme and shows the status's JSON text as a
 * small padded label on a rounded fill.
 */
#include "app/screens/assessments/quotes/customer_quote_chip.h"

#include <gtkmm/label.h>

#include "app/screens/assessments/quotes/customer_quote_formats.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

Gtk::Widget* makeCustomerQuoteStatusChip(CustomerQuoteStatus status, const ThemeData& theme, const std::string& name) {
  const CustomerQuoteStatusColors colors = customerQuoteStatusColors(status, theme.colorScheme);
  auto* chip = Gtk::make_managed<DecoratedBox>(dec(theme).solidSurface(colors.background, BorderRadius::circular(6)));
  chip->set_name(name);
  // Centring keeps the fill at the label's height plus padding when the row beside it is taller.
  chip->set_valign(Gtk::ALIGN_CENTER);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name + "_text");
  label->set_margin_start(8);
  label->set_margin_end(8);
  label->set_margin_top(2);
  label->set_margin_bottom(2);
  // A copy of the theme's style, so the bold weight stays local to this chip.
  TextStyle style = theme.textTheme.labelSmall;
  style.fontWeight = 700;
  label->set_markup(styledText(std::string(status.toJson()), style, colors.text));
  chip->pack_start(*label, Gtk::PACK_SHRINK);
  return chip;
}

}  // namespace tessarel
