/*
 * Builds simple label pages from managed widgets, so a page is destroyed along with the container
 * it is put in.
 */
#include "app/widgets/route_placeholder.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "platform/router/route.h"

namespace tessarel {
namespace {

Gtk::Label* line(Gtk::Box& box, const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  // Selectable text lets a user copy a name or value off the page.
  label->set_selectable(true);
  box.pack_start(*label, false, false);
  return label;
}

}  // namespace

Gtk::Widget* makeRoutePlaceholder(const std::string& screen, const platform::RouteState& state,
                                  std::vector<std::pair<std::string, std::string>> given) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  box->set_name(screen);
  box->set_valign(Gtk::ALIGN_CENTER);
  line(*box, screen)->set_name("route_placeholder_title");
  // A path parameter reads "id: 7" and a query parameter "tab=notes", which tells the two apart;
  // `given` values are written like path parameters.
  for (const auto& [name, value] : state.pathParameters) line(*box, name + ": " + value);
  for (const auto& [name, value] : state.queryParameters) line(*box, name + "=" + value);
  for (const auto& [name, value] : given) line(*box, name + ": " + value);
  // Labels start out hidden, so they are shown here together with the box.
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
