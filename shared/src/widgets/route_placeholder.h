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

// What a stand-in says for the view of that code name ("DashboardScreen", "MemoryTab") until the view is built: a
// heading and a sentence on what will be there, in words a user reads.
struct PlaceholderWords {
  std::string heading;
  std::string sentence;
};
[[nodiscard]] PlaceholderWords placeholderWords(const std::string& view);

// The view of a screen the route table names before its subsystem has built it: the screen's placeholderWords and
// what the route gives it (path and query parameters, then `given`), one per line. Its widget name is the screen's
// name.
[[nodiscard]] Gtk::Widget* makeRoutePlaceholder(const std::string& screen, const platform::RouteState& state,
                                                std::vector<std::pair<std::string, std::string>> given = {});

// A page with one centred line ("Assessment not found", "File preview not available").
[[nodiscard]] Gtk::Widget* makeCentredMessagePage(const std::string& text);

}  // namespace tessarel
