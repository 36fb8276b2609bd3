#include "hub/features/project_hub/list/hierarchical_issue_view.h"

#include <utility>

#include "hub/features/project_hub/list/issue_detail_pane.h"
#include "hub/features/project_hub/list/issue_tree_view.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_tree_views.h"
#include "hub/widgets/task_filter_bar.h"
#include "hub/widgets/task_selection_bar.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

HierarchicalIssueView::HierarchicalIssueView(const std::string& key, SharedIssueList issues,
                                             HierarchicalIssueViewOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), options_(std::move(options)), state_(options_.initialSortOrder) {
  set_name(key);
  state_.setIssues(std::move(issues));
  empty_.set_name("issues_empty");
  empty_.set_halign(Gtk::ALIGN_CENTER);
  empty_.set_valign(Gtk::ALIGN_CENTER);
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
  tree_ = std::make_unique<IssueTreeView>(state_, options_.projectIdFor, [this] { rebuildLater_.request(); });
  filteredEmpty_ = FilteredEmptyState::filteredEmpty();
  column_.pack_start(selectionSlot_, Gtk::PACK_SHRINK);
  column_.pack_start(*filterBar_, Gtk::PACK_SHRINK);
  column_.pack_start(expandSlot_, Gtk::PACK_SHRINK);
  column_.pack_start(*tree_, true, true);
  column_.pack_start(*filteredEmpty_, true, true);
  main_.pack_start(column_, true, true);
  main_.pack_start(paneSlot_, Gtk::PACK_SHRINK);
  main_.set_no_show_all(true);
  pack_start(main_, true, true);
  rebuild();
}

HierarchicalIssueView::~HierarchicalIssueView() = default;

void HierarchicalIssueView::setIssues(SharedIssueList issues) {
  state_.setIssues(std::move(issues));
  rebuildLater_.request();
}

double HierarchicalIssueView::layoutWidth() const { return width_; }

void HierarchicalIssueView::on_size_allocate(Gtk::Allocation& allocation) {
  const int before = width_;
  width_ = allocation.get_width();
  Gtk::Box::on_size_allocate(allocation);
  const bool changed = state_.paneAllowed(before) != state_.paneAllowed(width_) ||
                       state_.shownPaneWidth(before) != state_.shownPaneWidth(width_);
  if (changed) rebuildLater_.request();
}

void HierarchicalIssueView::rebuild() {
  const bool empty = !state_.issues() || state_.issues()->empty();
  empty_.set_visible(empty);
  main_.set_visible(!empty);
  if (empty) return;
  main_.show();
  column_.show();
  selectionSlot_.show();
  expandSlot_.show();

  tessarel::discardChildren(selectionSlot_);
  if (state_.selectionMode()) {
    auto* bar = Gtk::make_managed<TaskSelectionBar>(state_.selectedIds().size(),
                                                    TaskSelectionBarActions{.onCancel =
                                                                                [this] {
                                                                                  state_.exitSelection();
                                                                                  rebuildLater_.request();
                                                                                },
                                                                            .onSelectAll =
                                                                                [this] {
                                                                                  state_.selectAll();
                                                                                  rebuildLater_.request();
                                                                                }});
    selectionSlot_.pack_start(*bar, Gtk::PACK_SHRINK);
    bar->show();
  }

  const IssueListFilter& filter = state_.filter();
  filterBar_->update(TaskFilterBarOptions{.query = filter.query,
                                          .onQueryChanged =
                                              [this](const std::string& text) {
                                                state_.setQuery(text);
                                                rebuildLater_.request();
                                              },
                                          .statusOptions = state_.statusOptions(),
                                          .selectedStatuses = filter.statuses,
                                          .onStatusesChanged =
                                              [this](std::vector<tessarel::ProcessingStatus> statuses) {
                                                state_.chooseStatuses(std::move(statuses));
                                                rebuildLater_.request();
                                              },
                                          .assigneeOptions = state_.assigneeOptions(),
                                          .selectedAssigneeIds = filter.assigneeIds,
                                          .includeUnassigned = filter.includeUnassigned,
                                          .onAssigneesChanged =
                                              [this](std::set<std::string> ids, bool unassigned) {
                                                state_.chooseAssignees(std::move(ids), unassigned);
                                                rebuildLater_.request();
                                              },
                                          .hintText = options_.searchHint,
                                          .sortOrder = filter.sortOrder,
                                          .onSortChanged =
                                              [this](SortOrder order) {
                                                state_.setSortOrder(order);
                                                rebuildLater_.request();
                                              }});
  filterBar_->show();

  tessarel::discardChildren(expandSlot_);
  if (state_.anyFilteredParent()) {
    auto* bar = Gtk::make_managed<ExpandCollapseBar>(
        [this] {
          state_.tree().expandAll();
          rebuildLater_.request();
        },
        [this] {
          state_.tree().collapseAll();
          rebuildLater_.request();
        });
    expandSlot_.pack_start(*bar, Gtk::PACK_SHRINK);
    bar->show_all();
  }

  const double width = layoutWidth();
  const bool none = !state_.filtered() || state_.filtered()->empty();
  filteredEmpty_->set_visible(none);
  if (none) filteredEmpty_->show_all();
  tree_->set_visible(!none);
  IssueTreeNavigation navigation;
  if (state_.paneAllowed(width)) {
    navigation.onOpenIssue = [this](const std::string& id, const std::string& projectId) {
      state_.openInPane(id, projectId);
      rebuildLater_.request();
    };
    navigation.activeIssueId = state_.paneIssueId();
  }
  if (!none) {
    tree_->show_all();
    tree_->refresh(std::move(navigation));
  }

  const std::optional<double> paneWidth = state_.shownPaneWidth(width);
  const std::string paneFor = paneWidth ? *state_.paneIssueId() : std::string();
  if (paneFor != paneShownFor_) {
    paneShownFor_ = paneFor;
    tessarel::discardChildren(paneSlot_);
    if (paneWidth) {
      auto* divider = Gtk::make_managed<ResizablePaneDivider>([this](double dx) {
        state_.resizePane(dx, layoutWidth());
        rebuildLater_.request();
      });
      std::string name;
      for (const auto& issue : *state_.issues()) {
        if (issue && issue->id == paneFor) name = issue->name.value_or("");
      }
      auto* pane = Gtk::make_managed<IssueDetailPane>(paneFor, name, [this] {
        state_.closePane();
        rebuildLater_.request();
      });
      auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      holder->set_name("pane_holder");
      holder->pack_start(*pane, true, true);
      paneSlot_.pack_start(*divider, Gtk::PACK_SHRINK);
      paneSlot_.pack_start(*holder, Gtk::PACK_SHRINK);
    }
  }
  paneSlot_.set_visible(paneWidth.has_value());
  if (paneWidth) {
    const auto children = paneSlot_.get_children();
    if (children.size() == 2) children[1]->set_size_request(static_cast<int>(*paneWidth), -1);
    paneSlot_.show_all();
  }
}

}  // namespace cadix
