#include "app/screens/assessments/widgets/run_menu/dialog_card.h"

#include <gtkmm/box.h>

#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

BoxDecoration dialogCardDecoration(const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  return BoxDecoration{
      .color = scheme.surface,
      .radius = AppShape::xlBorder,
      .shadows = {BoxShadow{.color = scheme.shadow.withOpacity(0.24), .offsetY = 3, .blurRadius = 10}}};
}

Gtk::Box* addDialogCardBody(DecoratedBox& card) {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  body->set_margin_start(24);
  body->set_margin_end(24);
  body->set_margin_top(20);
  body->set_margin_bottom(20);
  card.pack_start(*body, true, true);
  return body;
}

DialogCard makeDialogCard(const std::string& name) {
  auto card = std::make_unique<DecoratedBox>(dialogCardDecoration(ThemeStyleProvider::currentTheme()));
  card->set_name(name);
  // A theme change while the dialog shows repaints its face.
  followScreenTheme(
      *card, [shown = card.get()](const ThemeData& theme) { shown->setDecoration(dialogCardDecoration(theme)); });
  Gtk::Box* body = addDialogCardBody(*card);
  return {std::move(card), body};
}

}  // namespace tessarel
