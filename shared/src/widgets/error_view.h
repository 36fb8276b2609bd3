#pragma once

#include <functional>
#include <string>

#include <gtkmm/widget.h>

#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

// What is shown in place of a view whose build failed: an error icon of 48 px over the failure's text, centred, in
// the theme's error colour on its error-container colour, 16 px in from every side.
class ErrorView : public DecoratedBox {
 public:
  ErrorView(const ThemeData& theme, const std::string& text);

  // From now on buildOrErrorView replaces a failing build by an ErrorView drawn with `theme()`, which is asked only
  // when a build fails.
  static void install(std::function<ThemeData()> theme);
  [[nodiscard]] static bool isInstalled();

  // The managed widget `build` makes. When it throws: once installed, a managed ErrorView with the exception's
  // text; before, the exception propagates.
  [[nodiscard]] static Gtk::Widget* buildOrErrorView(const std::function<Gtk::Widget*()>& build);
};

}  // namespace tessarel
