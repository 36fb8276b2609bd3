#pragma once

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <sigc++/signal.h>

#include <memory>

#include "shared/src/theme/theme_sheet_cache.h"

namespace tessarel {

// Installs the generated sheet for a whole screen, above the GTK theme, and reloads it only when
// the sheet changes. Main loop only; uninstalls itself when destroyed.
class ThemeStyleProvider {
 public:
  explicit ThemeStyleProvider(const Glib::RefPtr<Gdk::Screen>& screen);
  ~ThemeStyleProvider();
  ThemeStyleProvider(const ThemeStyleProvider&) = delete;
  ThemeStyleProvider& operator=(const ThemeStyleProvider&) = delete;

  // The theme now applied; the caller hands the same record to its Cairo painters.
  const ThemeSheet& apply(const ThemeInputs& inputs);

  [[nodiscard]] const std::shared_ptr<const ThemeSheet>& current() const { return current_; }

  // The one sheet of the whole default screen, made on the first call and kept for the process: the root view swaps
  // it on every change of the theme or the appearance preferences, and the widget tests install it the same way.
  static const ThemeSheet& applyToScreen(const ThemeInputs& inputs);
  // The sheet applyToScreen installed last; null before the first.
  [[nodiscard]] static const ThemeSheet* screenSheet();
  // Emitted with the new theme whenever applyToScreen installs another sheet: widgets that paint theme colours
  // outside the sheet connect here (through followScreenTheme) to repaint in the current theme.
  [[nodiscard]] static sigc::signal<void(const ThemeData&)>& signalScreenThemeChanged();

  // The desktop's own choice of light or dark, for the system theme mode: GTK's dark preference or a "-dark" theme.
  [[nodiscard]] static Brightness systemBrightness();

  // The theme of the sheet applied last by any provider still installed; the default light theme before the first.
  // What widgets painted outside the sheet (dialog cards) read, so that they look like the rest of the screen.
  [[nodiscard]] static const ThemeData& currentTheme();

 private:
  Glib::RefPtr<Gdk::Screen> screen_;
  Glib::RefPtr<Gtk::CssProvider> provider_;
  ThemeSheetCache cache_;
  std::shared_ptr<const ThemeSheet> current_;
};

}  // namespace tessarel
