/*
 * Installs style sheets for the whole screen, remembering each text it has added.
 */
#include "shared/src/widgets/screen_style.h"

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <unordered_set>

namespace tessarel {

void addScreenStyleOnce(const std::string& css) {
  static std::unordered_set<std::string> added;
  if (added.contains(css)) return;
  const Glib::RefPtr<Gdk::Screen> screen = Gdk::Screen::get_default();
  if (!screen) return;
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(css);
  Gtk::StyleContext::add_provider_for_screen(screen, provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  // Recorded last, so a call that found no screen or failed to load leaves the text free for
  // another try.
  added.insert(css);
}

}  // namespace tessarel
