/*
 * Hands an address to the desktop through the window around a widget, once externalUrlToOpen has
 * let it pass.
 */
#include "shared/src/widgets/external_url.h"

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <stdexcept>

#include "shared/src/utils/external_url_rule.h"

namespace tessarel {

bool openExternalUrl(Gtk::Widget& context, const std::string& url) {
  auto* window = dynamic_cast<Gtk::Window*>(context.get_toplevel());
  const std::optional<std::string> opened = externalUrlToOpen(url);
  if (!window || !opened) return false;
  try {
    // The string opened is the one the rule returned, not the caller's.
    window->show_uri(*opened, GDK_CURRENT_TIME);
    return true;
  } catch (const Glib::Error&) {
    return false;
  }
}

platform::Future<void> launchExternalUrl(Gtk::Widget& context, std::string url) {
  if (openExternalUrl(context, url)) return platform::Future<void>::ready();
  // The failure travels inside the returned future, so a caller's try block around this call does
  // not see it.
  return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("Could not open " + url)));
}

}  // namespace tessarel
