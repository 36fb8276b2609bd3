#pragma once

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>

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
