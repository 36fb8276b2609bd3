/*
 * Builds one style sheet from the colour scheme and installs it for the whole screen. The provider
 * and the text last applied live in function statics, so repeated calls share them: an unchanged
 * sheet costs only a comparison, and a changed one takes the place of the old.
 */
#include "app/widgets/navigation/chrome_style.h"

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include "shared/src/theme/color_scheme.h"

namespace tessarel {
namespace {

std::string withOpacity(Color color, double opacity) {
  // Adding 0.5 before the cast rounds to the nearest step: 0.32 gives 81.6 + 0.5, so 82.
  return Color::fromArgb(static_cast<int>(opacity * 255 + 0.5), color.red(), color.green(), color.blue()).css();
}

}  // namespace

void applyChromeStyle(const ColorScheme& scheme) {
  static Glib::RefPtr<Gtk::CssProvider> provider;
  static std::string applied;
  const Color fg = scheme.onPrimary;
  const std::string css =
      ".chrome-foreground, .chrome-foreground label { color: " + fg.css() +
      "; }\n"
      ".nav-item, .chrome-button { background: none; border: none; box-shadow: none; border-radius: 8px;"
      " padding: 0; min-height: 0; min-width: 0; transition: background-color 200ms ease-in-out; }\n"
      ".nav-item:hover, .chrome-button:hover { background-color: " +
      withOpacity(fg, 0.1) +
      "; }\n"
      ".nav-item.active { background-color: " +
      withOpacity(fg, 0.2) +
      "; }\n"
      ".chrome-divider { background-color: " +
      withOpacity(fg, 0.2) +
      "; min-height: 1px; }\n"
      ".chrome-muted { color: " +
      withOpacity(fg, 0.7) +
      "; }\n"
      ".chrome-avatar { background-color: " +
      withOpacity(fg, 0.2) + "; border: 1px solid " + withOpacity(fg, 0.3) +
      "; border-radius: 16px; color: " + fg.css() +
      "; }\n"
      ".chrome-danger, .chrome-danger label, .danger-entry, .danger-entry label { color: " +
      scheme.error.css() +
      "; }\n"
      ".drawer-scrim { background-color: " +
      withOpacity(scheme.scrim, 0.32) +
      "; }\n"
      ".owner-scope-badge { border-radius: 8px; padding: 4px 10px; }\n"
      ".owner-scope-badge.company { color: " +
      scheme.primary.css() + "; background-color: " + withOpacity(scheme.primary, 0.08) + "; border: 1px solid " +
      withOpacity(scheme.primary, 0.3) +
      "; }\n"
      ".owner-scope-badge.personal { color: " +
      scheme.secondary.css() + "; background-color: " + withOpacity(scheme.secondary, 0.08) + "; border: 1px solid " +
      withOpacity(scheme.secondary, 0.3) +
      "; }\n"
      ".calibration-dot { background-color: " +
      scheme.error.css() + "; border: 1.5px solid " + scheme.surface.css() +
      "; border-radius: 5px; min-width: 7px; min-height: 7px; }\n";
  // Reloading a sheet makes the screen's widgets restyle, so equal text ends the call here.
  if (css == applied) return;
  auto screen = Gdk::Screen::get_default();
  // Without a screen nothing is recorded as applied, so a later call with the same scheme tries
  // again.
  if (!screen) return;
  // The old provider has to go first, or its rules would stay on the screen beside the new ones.
  if (provider) Gtk::StyleContext::remove_provider_for_screen(screen, provider);
  provider = Gtk::CssProvider::create();
  provider->load_from_data(css);
  // One above the application priority, so these rules win over sheets added at that level.
  Gtk::StyleContext::add_provider_for_screen(screen, provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  applied = css;
}

}  // namespace tessarel
