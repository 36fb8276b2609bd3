/*
 * Applies a theme-dependent function once directly and then from the screen's theme signal, with
 * the connection tied to a widget's life. The label maker builds on this, so its markup is already
 * set when it returns.
 */
#include "shared/src/widgets/theme_follower.h"

#include <gtkmm/label.h>
#include <gtkmm/widget.h>
#include <sigc++/adaptors/track_obj.h>

#include <utility>

#include "shared/src/theme/theme_style_provider.h"

namespace tessarel {

void followScreenTheme(Gtk::Widget& widget, std::function<void(const ThemeData&)> apply) {
  // Has to come before the connection, which moves apply away.
  apply(ThemeStyleProvider::currentTheme());
  // Tracked by the widget: the connection goes with it.
  ThemeStyleProvider::signalScreenThemeChanged().connect(
      sigc::track_obj([apply = std::move(apply)](const ThemeData& theme) { apply(theme); }, widget));
}

Gtk::Label* makeThemedMarkupLabel(const std::string& name, std::function<std::string(const ThemeData&)> markup) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_xalign(0);
  followScreenTheme(*label,
                    [label, markup = std::move(markup)](const ThemeData& theme) { label->set_markup(markup(theme)); });
  return label;
}

}  // namespace tessarel
