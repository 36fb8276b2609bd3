#include "shared/src/widgets/theme_follower.h"

#include <gtkmm/widget.h>
#include <sigc++/adaptors/track_obj.h>

#include <utility>

#include "shared/src/theme/theme_style_provider.h"

namespace tessarel {

void followScreenTheme(Gtk::Widget& widget, std::function<void(const ThemeData&)> apply) {
  apply(ThemeStyleProvider::currentTheme());
  // Tracked by the widget: the connection goes with it.
  ThemeStyleProvider::signalScreenThemeChanged().connect(
      sigc::track_obj([apply = std::move(apply)](const ThemeData& theme) { apply(theme); }, widget));
}

}  // namespace tessarel
