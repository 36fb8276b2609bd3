/*
 * Shows one list of issues as a filtered tree with bars above it and an optional detail pane
 * beside it, all drawn from the state held by the list's controller. Actions in the filter bar,
 * the expand bar and the pane go through change(), which edits that state; the controller's
 * binding then requests a rebuild for a later turn, and rebuild() brings the widgets into line
 * with the state. A new width takes the same route when it affects the pane. The view keeps its
 * last width and the issue its pane was built for, to tell when the pane has to change.
 */
#include "hub/features/project_hub/list/hierarchical_issue_view.h"

#include <string>
#include <utility>

#include "hub/features/project_hub/list/issue_detail_pane.h"
#include "hub/features/project_hub/list/issue_tree_view.h"
#include "hub/providers/issue_tree_moves.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_pickers.h"
#include "hub/widgets/issue_tree_views.h"
#include "hub/widgets/task_filter_bar.h"
#include "hub/widgets/task_selection_bar.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace cadix {

HierarchicalIssueView::HierarchicalIssueView(tessarel::platform::ProviderContainer& container, const std::string& key,
                                             SharedIssueList issues, HierarchicalIssueViewOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), key_(key), options_(std::move(options)) {
  set_name(key);
  // A list shown for the first time starts with the given sort; one shown before keeps what the user set. Given the
  // issues before the view binds, so that the build below is the first show.
  IssueBatchController& list = container_.notifier(issueBatchControllerProvider(key_));
  // Read before the update below, which sets the issues and would make this test false for a list
  // never shown before.
  const bool first = !list.state().issues();
  list.update([&](IssueListViewState& state) {
    if (first) state.setSortOrder(options_.initialSortOrder);
    state.setIssues(std::move(issues));
  });
  // controller_ stays null until bindController() returns, so a callback run inside that call may
  // show notices but asks for no rebuild; the widgets that rebuild() touches do not exist yet at
  // that point.
  controller_ = &tessarel::platform::bindController(
      *this, container_, issueBatchControllerProvider(key_), [this](IssueBatchController& bound) {
        for (const ControllerNotice& notice : bound.takeNotices()) {
          (void)tessarel::showToast(*this, notice.text, {.severity = notice.severity});
        }
        // The first show is the constructor's build.
        if (controller_) rebuildLater_.request();
      });
  empty_.set_name("issues_empty");
  empty_.set_halign(Gtk::ALIGN_CENTER);
  empty_.set_valign(Gtk::ALIGN_CENTER);
  // Keeps a show_all() on a parent from revealing the label; rebuild() alone decides whether it or
  // main_ is visible.
  empty_.set_no_show_all(true);
  tessarel::followScreenTheme(empty_, [this](const tessarel::ThemeData& theme) {
    empty_.set_markup(
        "<i>" +
        tessarel::textSpan("No issues yet",
                           tessarel::SpanStyle{.color = theme.colorScheme.onSurfaceVariant, .points = pointsOf(14)}) +
        "</i>");
  });
  pack_start(empty_, true, true);
  filterBar_ = std::make_unique<TaskFilterBar>(TaskFilterBarOptions{});
  // Takes the controller by reference, so the tree can be made only after the binding above has
  // set controller_.
  tree_ = std::make_unique<IssueTreeView>(*controller_, options_.projectIdFor);
  filteredEmpty_ = FilteredEmptyState::filteredEmpty();
  column_.pack_start(selectionSlot_, Gtk::PACK_SHRINK);
  column_.pack_start(*filterBar_, Gtk::PACK_SHRINK);
  column_.pack_start(expandSlot_, Gtk::PACK_SHRINK);
  column_.pack_start(*tree_, true, true);
  // The tree and this placeholder both ask for the remaining height; rebuild() shows one and hides
  // the other.
  column_.pack_start(*filteredEmpty_, true, true);
  main_.pack_start(column_, true, true);
  main_.pack_start(paneSlot_, Gtk::PACK_SHRINK);
  main_.set_no_show_all(true);
  pack_start(main_, true, true);
  // Set before the rebuild() below refreshes the tree, since binding a row copies the editing
  // container and tests the drop callbacks at that moment.
  if (options_.editing) {
    tree_->setEditing(&container_);
    tree_->setDrops(IssueTreeDrops{
        .onReorder =
            [this](std::shared_ptr<tessarel::LineItem> dragged, std::shared_ptr<tessarel::LineItem> target,
                   IssueDropPosition position) {
              // Taken in a statement of its own because `dragged` is moved into the call below,
              // and C++ does not fix the order in which arguments are evaluated.
              const std::string projectId = options_.projectIdFor(*dragged);
              controller_->followMove(moveIssueBeside(container_.read(tessarel::platform::containerRefProvider),
                                                      projectId, std::move(dragged), std::move(target), position));
            },
        .onReparent =
            [this](std::shared_ptr<tessarel::LineItem> dragged, std::shared_ptr<tessarel::LineItem> parent) {
              const std::string projectId = options_.projectIdFor(*dragged);
              controller_->followMove(moveIssueUnder(container_.read(tessarel::platform::containerRefProvider),
                                                     projectId, std::move(dragged), std::move(parent)));
            }});
  }
  // Called directly and not through rebuildLater_, so the view already has its content when the
  // constructor returns.
  rebuild();
}

// Defined here, where the classes behind the unique_ptr members are complete; the header only
// declares them.
HierarchicalIssueView::~HierarchicalIssueView() = default;

void HierarchicalIssueView::setIssues(SharedIssueList issues) {
  change([&issues](IssueListViewState& state) { state.setIssues(std::move(issues)); });
}

const IssueListViewState& HierarchicalIssueView::state() const { return controller_->state(); }

// Callers capture locals and parameters by reference in `change`, so it has to run before update()
// returns and must not be stored for later.
void HierarchicalIssueView::change(const std::function<void(IssueListViewState&)>& change) {
  controller_->update(change);
}

// The width of the last allocation, 0 before the first one. The constructor's rebuild therefore
// works with 0, and the first allocation asks for another pass if the pane is affected.
double HierarchicalIssueView::layoutWidth() const { return width_; }

// Compares the pane's answers at the old and the new width, and asks for a rebuild only if one of
// them differs. With the pane's limit at 900 px, growing from 880 to 920 flips paneAllowed(). The
// rebuild is deferred because adding or removing children while GTK is allocating them would
// disturb the layout in progress.
void HierarchicalIssueView::on_size_allocate(Gtk::Allocation& allocation) {
  const int before = width_;
  width_ = allocation.get_width();
  Gtk::Box::on_size_allocate(allocation);
  const bool changed = state().paneAllowed(before) != state().paneAllowed(width_) ||
                       state().shownPaneWidth(before) != state().shownPaneWidth(width_);
  if (changed) rebuildLater_.request();
}

// Can run any number of times for the same state. The filter bar and the tree are updated in
// place, the selection bar lasts as long as selection mode, the pane as long as its issue stays
// the same, and the expand bar is made anew on each pass that gets that far.
void HierarchicalIssueView::rebuild() {
  const IssueListViewState& shown = state();
  // A list not yet given and a list without issues look the same here. The early return leaves the
  // rest as it was, hidden inside main_.
  const bool empty = !shown.issues() || shown.issues()->empty();
  empty_.set_visible(empty);
  main_.set_visible(!empty);
  if (empty) return;
  main_.show();
  // main_ opted out of show_all(), so these containers need their own show().
  column_.show();
  selectionSlot_.show();
  expandSlot_.show();

  // The bar follows the controller itself: it stays while selection mode does, a picker or a question of its open.
  if (!shown.selectionMode()) {
    tessarel::discardChildren(selectionSlot_);
  } else if (selectionSlot_.get_children().empty()) {
    auto* bar = Gtk::make_managed<TaskSelectionBar>(container_, key_, options_.projectIdFor);
    selectionSlot_.pack_start(*bar, Gtk::PACK_SHRINK);
    bar->show();
  }

  const IssueListFilter& filter = shown.filter();
  // The whole set of options is passed each time, because the choices on offer and the current
  // filter both come from the state and may have changed since the last pass.
  filterBar_->update(TaskFilterBarOptions{
      .query = filter.query,
      .onQueryChanged =
          [this](const std::string& text) { change([&text](IssueListViewState& state) { state.setQuery(text); }); },
      .statusOptions = shown.statusOptions(),
      .selectedStatuses = filter.statuses,
      .onStatusesChanged =
          [this](std::vector<tessarel::ProcessingStatus> statuses) {
            change([&statuses](IssueListViewState& state) { state.chooseStatuses(std::move(statuses)); });
          },
      .assigneeOptions = shown.assigneeOptions(),
      .selectedAssigneeIds = filter.assigneeIds,
      .includeUnassigned = filter.includeUnassigned,
      .onAssigneesChanged =
          [this](std::set<std::string> ids, bool unassigned) {
            change(
                [&ids, unassigned](IssueListViewState& state) { state.chooseAssignees(std::move(ids), unassigned); });
          },
      .hintText = options_.searchHint,
      .sortOrder = filter.sortOrder,
      .onSortChanged =
          [this](SortOrder order) { change([order](IssueListViewState& state) { state.setSortOrder(order); }); }});
  filterBar_->show();

  // A click in this very bar may have caused the pass. Since the rebuild comes on a later turn,
  // the bar is not destroyed inside its own click handler.
  tessarel::discardChildren(expandSlot_);
  if (shown.anyFilteredParent()) {
    auto* bar = Gtk::make_managed<ExpandCollapseBar>(
        [this] { change([](IssueListViewState& state) { state.tree().expandAll(); }); },
        [this] { change([](IssueListViewState& state) { state.tree().collapseAll(); }); });
    expandSlot_.pack_start(*bar, Gtk::PACK_SHRINK);
    bar->show_all();
  }

  const double width = layoutWidth();
  // An empty list has returned above, so no rows here means that the filter left none.
  const bool none = !shown.filtered() || shown.filtered()->empty();
  filteredEmpty_->set_visible(none);
  if (none) filteredEmpty_->show_all();
  tree_->set_visible(!none);
  IssueTreeNavigation navigation;
  // Without room for the pane onOpenIssue stays unset and the tree opens the issue's page instead.
  // No row is marked as active then either.
  if (shown.paneAllowed(width)) {
    navigation.onOpenIssue = [this](const std::string& id, const std::string& projectId) {
      change([&id, &projectId](IssueListViewState& state) { state.openInPane(id, projectId); });
    };
    navigation.activeIssueId = shown.paneIssueId();
  }
  if (!none) {
    // Not show_all: that would show the rows the list keeps hidden in its pools.
    tree_->show();
    tree_->refresh(std::move(navigation));
  }

  const std::optional<double> paneWidth = shown.shownPaneWidth(width);
  // Relies on the state naming a pane issue whenever it gives a pane width. An empty string stands
  // for no pane.
  const std::string paneFor = paneWidth ? *shown.paneIssueId() : std::string();
  // The pane is rebuilt only when its issue changes. A filter change or a divider drag keeps the
  // existing widgets, and with them whatever the user is doing in the pane.
  if (paneFor != paneShownFor_) {
    paneShownFor_ = paneFor;
    tessarel::discardChildren(paneSlot_);
    if (paneWidth) {
      auto* divider = Gtk::make_managed<ResizablePaneDivider>([this](double dx) {
        // Asked for at each drag step: the divider outlives this pass, so the `width` computed
        // above could be out of date by then.
        const double width = layoutWidth();
        change([dx, width](IssueListViewState& state) { state.resizePane(dx, width); });
      });
      auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      holder->set_name("pane_holder");
      if (options_.editing) {
        holder->pack_start(*Gtk::make_managed<IssueDetailPane>(
                               container_, paneFor, shown.paneProjectId().value_or(""),
                               [this] { change([](IssueListViewState& state) { state.closePane(); }); }),
                           true, true);
      }
      paneSlot_.pack_start(*divider, Gtk::PACK_SHRINK);
      paneSlot_.pack_start(*holder, Gtk::PACK_SHRINK);
    }
  }
  paneSlot_.set_visible(paneWidth.has_value());
  if (paneWidth) {
    const auto children = paneSlot_.get_children();
    // The children come in packing order, divider first, so index 1 is the holder. This runs on
    // each pass with a pane, which is how a drag resizes it without a rebuild of its content. The
    // cast drops fractions, so 360.7 becomes 360; -1 leaves the height to the layout.
    if (children.size() == 2) children[1]->set_size_request(static_cast<int>(*paneWidth), -1);
    paneSlot_.show_all();
  }
}

}  // namespace cadix
