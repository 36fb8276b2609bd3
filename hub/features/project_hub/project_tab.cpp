/*
 * Shows the section the router's location names and keeps the one chat panel in step with it.
 * Mapping, unmapping, a return to the widget tree, a change between narrow and wide and the
 * shell's own calls lead to the same deferred build(), which reads the location afresh, so none of
 * them needs to say what changed. A build swaps the section's view only when project or section
 * differ, and leaves the chat sync to a callback after the frame, carrying the adapter, the width
 * class and the generation it saw.
 */
#include "hub/features/project_hub/project_tab.h"

#include <memory>
#include <utility>

#include "hub/features/project_hub/flow/flow_view.h"
#include "hub/features/project_hub/intercept/project_intercept_settings_view.h"
#include "hub/features/project_hub/invoices/project_invoices_view.h"
#include "hub/features/project_hub/log/daily_log_view.h"
#include "hub/features/project_hub/materials/materials_view.h"
#include "hub/features/project_hub/overview/portfolio_overview_view.h"
#include "hub/features/project_hub/overview/project_overview_view.h"
#include "hub/features/project_hub/schedule/schedule_view.h"
#include "hub/features/project_hub/variations/variations_view.h"
#include "hub/models/cadix_scope.h"
#include "hub/shared/cadix/cadix_navigation.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "hub/shared/cadix/project_chat_adapter.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"

namespace cadix {
namespace {

constexpr const char* kPortfolioLede =
    "Open a project to work in this section, or use All projects scopes where supported.";
constexpr const char* kUnbuiltLede = "This section is being wired in the current build phase.";

// The frame of a section whose view is not there: the section's label as title and as the pending card.
Gtk::Widget* placeholderFrame(const CadixSection& section, const char* lede) {
  return Gtk::make_managed<CadixViewFrame>(
      CadixViewFrameOptions{.eyebrow = cadixSectionEyebrow(section),
                            .title = std::string(section.label),
                            .lede = lede,
                            .child = Gtk::make_managed<CadixViewPending>(std::string(section.label)),
                            .fill = false,
                            .contentReserve = 96});
}

}  // namespace

// The first build runs before the tab has a window, so narrow_ starts out false; the map and the
// first size allocation put it right.
ProjectTab::ProjectTab(tessarel::platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), chat_(container) {
  set_name("ProjectTab");
  build();
}

// The location is read when the build runs, not here, so the latest one counts.
void ProjectTab::locationChanged() { buildLater_.request(); }

void ProjectTab::on_map() {
  Gtk::Box::on_map();
  buildLater_.request();
}

void ProjectTab::on_unmap() {
  // Covered by another page, or its branch is not the one on show: the sync after this build gives the panel back.
  buildLater_.request();
  Gtk::Box::on_unmap();
}

// Only a return counts as an activation: left_ is still false when the tab gets its first parent,
// so that passes without one. Leaving deactivates the host, which makes a sync still waiting from
// an earlier build void; the return therefore asks for a new build, which reads the new
// generation.
void ProjectTab::on_parent_changed(Gtk::Widget* previousParent) {
  Gtk::Box::on_parent_changed(previousParent);
  if (previousParent && !get_parent()) {
    left_ = true;
    chat_.host().deactivate();
  } else if (left_ && get_parent()) {
    left_ = false;
    chat_.host().activate();
    buildLater_.request();
  }
}

// narrow_ holds what the last build saw, so resizing within the same width class requests nothing.
// The build is deferred because swapping children in the middle of an allocation would disturb the
// layout under way.
void ProjectTab::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  if (narrowWindow() != narrow_) buildLater_.request();
}

bool ProjectTab::narrowWindow() const {
  // Outside a window there is no width to be narrow at.
  const double width = tessarel::screenWidth(*this);
  return width > 0 && tessarel::isMobileWidth(width);
}

void ProjectTab::build() {
  const CadixScope scope = cadixScopeFromRoute(*this);
  narrow_ = narrowWindow();
  std::shared_ptr<const tessarel::ProjectChatAdapter> adapter = chat_.adapterFor(scope.projectId);
  // Read now and not in the callback: if the tab leaves or returns before the frame ends, the
  // numbers differ and the sync does nothing.
  const std::int64_t generation = chat_.host().generation();
  // Whether the tab is mapped is asked only after the frame, when a map or unmap that led to this
  // build has completed. Visibility is set before the sync, since the sync decides by it whether
  // the panel is shown or given back.
  tessarel::platform::runAfterFrame(scope_, [this, adapter = std::move(adapter), narrow = narrow_, generation] {
    // A page under another one (a section's page over its project's) or in a branch not on show is not mapped.
    chat_.host().setRouteVisible(get_mapped());
    chat_.sync(adapter, narrow, generation);
  });
  showSection(scope);
}

// The key joins project and section, as in "p1/flow", or "-/overview" without a project. With the
// same key the view stays with all its state, and just the two overviews are handed the day rail
// scope, which is not part of the key.
void ProjectTab::showSection(const CadixScope& scope) {
  const std::string key = scope.projectId.value_or("-") + "/" + std::string(scope.section.id);
  if (key == shownKey_) {
    if (portfolio_) portfolio_->setScope(scope.dayRailScope);
    if (overview_) overview_->setScope(scope.dayRailScope);
    return;
  }
  shownKey_ = key;
  // Cleared before the old view is discarded below, so that a later setScope() cannot reach a
  // destroyed widget.
  portfolio_ = nullptr;
  overview_ = nullptr;
  const std::string view = cadixSectionViewName(scope);
  Gtk::Widget* shown = nullptr;
  // The project's overview is tested before the portfolio's, which has no project condition and
  // would otherwise take both. A section such as "flow" without a project matches no branch and
  // ends in the placeholder.
  if (scope.projectId && scope.section.id == "flow") {
    shown = Gtk::make_managed<FlowView>(container_, *scope.projectId);
  } else if (scope.projectId && scope.section.id == "intercept") {
    shown = Gtk::make_managed<ProjectInterceptSettingsView>(container_, *scope.projectId);
  } else if (scope.projectId && scope.section.id == "variations") {
    shown = Gtk::make_managed<VariationsView>(container_, *scope.projectId);
  } else if (scope.projectId && scope.section.id == "log") {
    shown = Gtk::make_managed<DailyLogView>(container_, *scope.projectId);
  } else if (scope.projectId && scope.section.id == "invoices") {
    shown = Gtk::make_managed<ProjectInvoicesView>(container_, *scope.projectId);
  } else if (scope.projectId && scope.section.id == "materials") {
    shown = Gtk::make_managed<MaterialsView>(container_, *scope.projectId);
  } else if (scope.projectId && scope.section.id == "schedule") {
    shown = Gtk::make_managed<ScheduleView>(container_, *scope.projectId);
  } else if (scope.projectId && scope.section.id == "overview") {
    overview_ = Gtk::make_managed<ProjectOverviewView>(container_, *scope.projectId, scope.dayRailScope);
    shown = overview_;
  } else if (scope.section.id == "overview") {
    portfolio_ = Gtk::make_managed<PortfolioOverviewView>(container_, scope.dayRailScope);
    shown = portfolio_;
  } else {
    shown = placeholderFrame(scope.section, scope.projectId ? kUnbuiltLede : kPortfolioLede);
    // The holder bears the section's view name, so the frame inside keeps its own.
    auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    holder->pack_start(*shown, true, true);
    if (!view.empty()) holder->set_name(view);
    shown = holder;
  }
  shownView_ = view.empty() ? "CadixViewPending" : view;
  tessarel::discardChildren(*this);
  pack_start(*shown, true, true);
  // GTK 3 widgets start hidden, so a view made after the tab was shown needs this.
  shown->show_all();
}

}  // namespace cadix
