#include "app/widgets/navigation/help_wiki.h"

#include <gtk/gtk.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include "shared/src/config/config.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

std::string helpWikiUrl() { return Config::webAppUrl() + "/wiki"; }

void openHelpWiki(Gtk::Widget& context) {
  const std::string url = helpWikiUrl();
  if (!url.starts_with("https://") && !url.starts_with("http://")) return;
  auto* window = dynamic_cast<Gtk::Window*>(context.get_toplevel());
  GError* error = nullptr;
  if (!gtk_show_uri_on_window(window ? window->gobj() : nullptr, url.c_str(), GDK_CURRENT_TIME, &error)) {
    logInfo("[Wiki] the desktop could not open the help wiki");
    g_clear_error(&error);
  }
}

}  // namespace tessarel
