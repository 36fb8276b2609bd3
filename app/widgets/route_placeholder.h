#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Gtk {
class Widget;
}

namespace tessarel::platform {
struct RouteState;
}

namespace tessarel {

// The view of a screen the route table names before its subsystem has built it: the screen's name and what the
// route gives it (path and query parameters, then `given`), one per line. Its widget name is the screen's name.
[[nodiscard]] Gtk::Widget* makeRoutePlaceholder(const std::string& screen, const platform::RouteState& state,
                                                std::vector<std::pair<std::string, std::string>> given = {});

// A page with one centred line ("Assessment not found", "File preview not available").
[[nodiscard]] Gtk::Widget* makeCentredMessagePage(const std::string& text);

}  // namespace tessarel
