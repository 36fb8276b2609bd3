#pragma once

#include <string>

namespace Gtk {
class Widget;
}

namespace tessarel {

// The product's help wiki, on the environment's web site.
[[nodiscard]] std::string helpWikiUrl();

// Opens the help wiki in the user's browser when the address is http or https and the desktop can open it;
// otherwise nothing happens and nothing is shown.
void openHelpWiki(Gtk::Widget& context);

}  // namespace tessarel
