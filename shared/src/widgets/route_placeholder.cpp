#include "shared/src/widgets/route_placeholder.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <map>

#include "platform/router/route.h"

namespace tessarel {
namespace {

// Selectable, so that a parameter shown on the page can be copied. The box owns the label; the
// pointer returned is for naming and styling it.
Gtk::Label* line(Gtk::Box& box, const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_selectable(true);
  box.pack_start(*label, false, false);
  return label;
}

// "AssessmentTeamTab" gives "Assessment team": the words of the name without its kind, the first one capitalised.
std::string wordsOfCodeName(const std::string& view) {
  std::string name = view;
  for (const char* kind : {"Screen", "Tab", "Content", "Dialog", "View", "Page"}) {
    // The name must be longer than the ending, so a view called just "Tab" keeps its name instead
    // of ending up with an empty heading. One ending at most is cut: "ViewTab" gives "View".
    if (name.size() > std::string(kind).size() && name.ends_with(kind)) {
      name.resize(name.size() - std::string(kind).size());
      break;
    }
  }
  std::string words;
  for (std::size_t at = 0; at < name.size(); ++at) {
    const char c = name[at];
    const bool upper = c >= 'A' && c <= 'Z';
    // A capital after the first character starts a new word and is lowered, so a run of capitals
    // is split letter by letter: "MCPTab" gives "M c p".
    if (upper && at > 0) words.push_back(' ');
    words.push_back(upper && at > 0 ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return words;
}

}  // namespace

PlaceholderWords placeholderWords(const std::string& view) {
  static const std::map<std::string, PlaceholderWords> known = {
      {"DashboardScreen", {"Dashboard", "Your recent assessments and what needs doing next will be shown here."}},
      {"AssessmentTeamTab", {"Team", "The people working on this assessment will be listed here."}},
      {"MemoryTab", {"Memory", "What the assistant remembers about this assessment will be kept here."}},
      {"AssessmentFilesContent", {"Files", "The files of this assessment will be listed here."}},
      {"AssessmentTodosTab", {"To-dos", "The tasks of this assessment will be listed here."}},
  };
  // The match is on the whole code name, including its ending.
  if (const auto found = known.find(view); found != known.end()) return found->second;
  return {wordsOfCodeName(view), "This part of the application is still being built; it will be shown here."};
}

Gtk::Widget* makeRoutePlaceholder(const std::string& screen, const platform::RouteState& state,
                                  std::vector<std::pair<std::string, std::string>> given) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  box->set_name(screen);
  box->set_valign(Gtk::ALIGN_CENTER);
  const PlaceholderWords words = placeholderWords(screen);
  line(*box, words.heading)->set_name("route_placeholder_title");
  Gtk::Label* sentence = line(*box, words.sentence);
  sentence->set_name("route_placeholder_sentence");
  // Wrapped, so that the sentence never holds a narrow window wider than its layout.
  sentence->set_line_wrap(true);
  sentence->set_max_width_chars(48);
  sentence->set_justify(Gtk::JUSTIFY_CENTER);
  // Path parameters and `given` read "name: value", query parameters "name=value", which tells
  // them apart on the page.
  for (const auto& [name, value] : state.pathParameters) line(*box, name + ": " + value);
  for (const auto& [name, value] : state.queryParameters) line(*box, name + "=" + value);
  for (const auto& [name, value] : given) line(*box, name + ": " + value);
  box->show_all();
  return box;
}

Gtk::Widget* makeCentredMessagePage(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_name("centred_message");
  label->set_halign(Gtk::ALIGN_CENTER);
  label->set_valign(Gtk::ALIGN_CENTER);
  label->show();
  return label;
}

}  // namespace tessarel
