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
  // GTK 3's GtkBox takes its border width off its allocation itself, and DecoratedBox insets its face by that border
  // once more, so the face stands a border's width inside the body's edge: the margins add it back (pinned by
  // run_detection_prompt_dialog_test's padding test).
  const int room = static_cast<int>(card.get_border_width());
  body->set_margin_start(24 + room);
  body->set_margin_end(24 + room);
  body->set_margin_top(20 + room);
  body->set_margin_bottom(20 + room);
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
