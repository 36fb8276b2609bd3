/*
 * Fills a tab's page with a frame for the section that the route names. Mapping the widget and
 * every later move of the shell lead to `reread`, which takes the scope from the route and hands
 * it to `show`. That replaces the content only when the section or its view has changed.
 */
#include "hub/app/cadix_section_stand_in.h"

#include <gtkmm/label.h>

#include <utility>

#include "hub/app/cadix_routes.h"
#include "hub/app/cadix_shell.h"
#include "hub/shared/cadix/cadix_navigation.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "shared/src/widgets/box_children.h"

namespace cadix {

CadixSectionStandIn::CadixSectionStandIn(std::string tabName) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name(tabName);
}

void CadixSectionStandIn::on_map() {
  Gtk::Box::on_map();
  reread();
  // The content is reread on each map, but the signal is connected once; without a shell, the next
  // map tries again.
  if (listening_) return;
  if (CadixShell* shell = CadixShell::of(*this)) {
    listening_ = true;
    // A slot of this trackable widget: it goes with the page.
    shell->signalLocationChanged().connect(sigc::mem_fun(*this, &CadixSectionStandIn::reread));
  }
}

void CadixSectionStandIn::reread() { show(cadixScopeFromRoute(*this)); }

void CadixSectionStandIn::show(const CadixScope& scope) {
  const std::string view = cadixSectionViewName(scope);
  // Sections without a view all have an empty view name, so the id keeps them apart. The "|" also
  // makes every key differ from the initial empty `shownKey_`, so the first call builds.
  const std::string key = view + "|" + std::string(scope.section.id);
  if (key == shownKey_) return;
  shownKey_ = key;
  shownView_ = view.empty() ? "CadixViewPending" : view;
  tessarel::discardChildren(*this);
  CadixViewFrameOptions options{.eyebrow = cadixSectionEyebrow(scope.section),
                                .title = std::string(scope.section.label)};
  if (view.empty()) {
    options.lede = "Open a project to work in this section, or use All projects scopes where supported.";
    options.child = Gtk::make_managed<CadixViewPending>(std::string(scope.section.label));
  } else {
    auto* name = Gtk::make_managed<Gtk::Label>(view);
    name->set_name("cadix_section_view_name");
    name->set_xalign(0);
    options.child = name;
  }
  auto* frame = Gtk::make_managed<CadixViewFrame>(std::move(options));
  pack_start(*frame, true, true);
  // GTK widgets start hidden, and this box may already be on screen.
  frame->show();
}

}  // namespace cadix
