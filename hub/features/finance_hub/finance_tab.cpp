/*
 * Turns the section id of the current scope into one mounted view. Mapping the tab or calling
 * reread() reads the scope from the route and hands it to show(), which replaces the single child
 * when the id differs from the last one shown. Ids that have a view name but no branch of their
 * own get a plain frame with a pending card.
 */
#include "hub/features/finance_hub/finance_tab.h"

#include <utility>

#include "hub/features/finance_hub/backcost/backcost_view.h"
#include "hub/features/finance_hub/finance_overview_view.h"
#include "hub/features/finance_hub/intake/quote_intake_view.h"
#include "hub/features/finance_hub/intercept/finance_intercept_view.h"
#include "hub/features/finance_hub/invoices_in/invoices_in_view.h"
#include "hub/features/finance_hub/order_pool/order_pool_view.h"
#include "hub/features/finance_hub/projects/finance_projects_view.h"
#include "hub/features/finance_hub/receivables/receivables_view.h"
#include "hub/features/finance_hub/reports/reports_view.h"
#include "hub/models/cadix_scope.h"
#include "hub/models/cadix_section.h"
#include "hub/shared/cadix/cadix_navigation.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "platform/async/soft_assert.h"
#include "shared/src/widgets/box_children.h"

namespace cadix {
namespace {

// The frame of a section whose view is still to come.
Gtk::Widget* pendingSection(const CadixSection& section, std::string_view view) {
  auto* frame = Gtk::make_managed<CadixViewFrame>(
      CadixViewFrameOptions{.eyebrow = cadixSectionEyebrow(section),
                            .title = std::string(section.label),
                            .child = Gtk::make_managed<CadixViewPending>(std::string(section.label))});
  frame->set_name(std::string(view));
  return frame;
}

}  // namespace

FinanceTab::FinanceTab(tessarel::platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  // No child is built here; the tab stays empty until it is mapped or show() is called.
  set_name("FinanceTab");
}

void FinanceTab::on_map() {
  Gtk::Box::on_map();
  reread();
}

void FinanceTab::reread() { show(cadixScopeFromRoute(*this)); }

void FinanceTab::show(const CadixScope& scope) {
  // Taken by value because the fallback below may replace it while the caller's scope stays const.
  CadixSection section = scope.section;
  std::optional<std::string_view> view = financeSectionViewName(section.id);
  if (!tessarel::platform::softAssert(view.has_value(), "Unknown finance section id: " + std::string(section.id))) {
    // Both variables are replaced together, so the view name dereferenced below belongs to the
    // section that is built.
    section = overviewSection(CadixModule::finance);
    view = financeSectionViewName(section.id);
  }
  // Compared after the fallback, so an unknown id arriving while the overview is up resolves to
  // "overview" and returns here without a rebuild. Being mapped again on the same section likewise
  // keeps the view and its state.
  if (std::string(section.id) == shownSection_) return;
  shownSection_ = std::string(section.id);
  shownView_ = std::string(*view);
  // The old view is destroyed, not hidden, so whatever it held is lost and coming back to its
  // section builds a new one.
  tessarel::discardChildren(*this);
  Gtk::Widget* shown = nullptr;
  if (section.id == "overview") {
    shown = Gtk::make_managed<FinanceOverviewView>(container_);
  } else if (section.id == "invoices") {
    shown = Gtk::make_managed<InvoicesInView>(container_);
  } else if (section.id == "pool") {
    shown = Gtk::make_managed<OrderPoolView>(container_);
  } else if (section.id == "reports") {
    shown = Gtk::make_managed<ReportsView>(container_);
  } else if (section.id == "backcost") {
    shown = Gtk::make_managed<BackcostView>(container_);
  } else if (section.id == "projects") {
    shown = Gtk::make_managed<FinanceProjectsView>(container_);
  } else if (section.id == "intake") {
    shown = Gtk::make_managed<QuoteIntakeView>(container_);
  } else if (section.id == "cash") {
    shown = Gtk::make_managed<ReceivablesView>(container_);
  } else if (section.id == "intercept") {
    shown = Gtk::make_managed<FinanceInterceptView>(container_);
  } else {
    shown = pendingSection(section, *view);
  }
  pack_start(*shown, true, true);
  shown->show_all();
}

}  // namespace cadix
