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
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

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
  if (options_.container) {
    batch_ = std::make_unique<IssueBatchController>(*options_.container, options_.projectIdFor);
    tree_->setEditing(options_.container);
    tree_->setDrops(IssueTreeDrops{
        .onReorder =
            [this](std::shared_ptr<tessarel::LineItem> dragged, std::shared_ptr<tessarel::LineItem> target,
                   IssueDropPosition position) {
              const std::string projectId = options_.projectIdFor(*dragged);
              tessarel::platform::spawn(
                  scope_, reportMove(this, scope_.token(),
                                     moveIssueBeside(options_.container->read(tessarel::platform::containerRefProvider),
                                                     projectId, std::move(dragged), std::move(target), position)));
            },
        .onReparent =
            [this](std::shared_ptr<tessarel::LineItem> dragged, std::shared_ptr<tessarel::LineItem> parent) {
              const std::string projectId = options_.projectIdFor(*dragged);
              tessarel::platform::spawn(
                  scope_, reportMove(this, scope_.token(),
                                     moveIssueUnder(options_.container->read(tessarel::platform::containerRefProvider),
                                                    projectId, std::move(dragged), std::move(parent))));
            }});
  }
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
    auto* bar = Gtk::make_managed<TaskSelectionBar>(
        state_.selectedIds().size(),
        TaskSelectionBarActions{.onCancel =
                                    [this] {
                                      state_.exitSelection();
                                      rebuildLater_.request();
                                    },
                                .onSetStatus = [this](Gtk::Widget& anchor) { setSelectedStatus(anchor); },
                                .onDelete = [this] { deleteSelected(); },
                                .onSelectAll =
                                    [this] {
                                      state_.selectAll();
                                      rebuildLater_.request();
                                    },
                                .busy = batch_ && batch_->running()});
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
    // Not show_all: that would show the rows the list keeps hidden in its pools.
    tree_->show();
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
      auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      holder->set_name("pane_holder");
      if (options_.container) {
        holder->pack_start(
            *Gtk::make_managed<IssueDetailPane>(*options_.container, paneFor, state_.paneProjectId().value_or(""),
                                                [this] {
                                                  state_.closePane();
                                                  rebuildLater_.request();
                                                }),
            true, true);
      }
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

void HierarchicalIssueView::deleteSelected() {
  IssueList items = state_.selectedItems();
  if (!batch_ || batch_->running() || items.empty()) return;
  tessarel::platform::spawn(scope_, deleting(this, scope_.token(), std::move(items)));
}

tessarel::platform::Future<void> HierarchicalIssueView::deleting(HierarchicalIssueView* self,
                                                                 tessarel::platform::CancellationToken alive,
                                                                 IssueList items) {
  const std::size_t count = items.size();
  tessarel::platform::Future<bool> asking = tessarel::confirm(
      *self,
      tessarel::ConfirmOptions{.title = "Delete " + std::to_string(count) + (count == 1 ? " task?" : " tasks?"),
                               .message = "This will move the selected tasks to the trash. You can restore them later.",
                               .icon = "user-trash-symbolic",
                               .confirmLabel = "Delete",
                               .cancelLabel = "Cancel",
                               .filledConfirm = true,
                               .name = "selection_delete"});
  const bool confirmed = co_await asking;
  if (alive.isCancelled() || !confirmed || self->batch_->running()) co_return;
  tessarel::platform::Future<std::optional<IssueBatchOutcome>> running = self->batch_->deleteIssues(std::move(items));
  self->rebuildLater_.request();
  const std::optional<IssueBatchOutcome> outcome = co_await running;
  if (alive.isCancelled()) co_return;
  self->finishBatch(outcome);
}

void HierarchicalIssueView::setSelectedStatus(Gtk::Widget& anchor) {
  if (!batch_ || batch_->running()) return;
  tessarel::platform::spawn(scope_, settingStatus(this, scope_.token(), &anchor));
}

tessarel::platform::Future<void> HierarchicalIssueView::settingStatus(HierarchicalIssueView* self,
                                                                      tessarel::platform::CancellationToken alive,
                                                                      Gtk::Widget* anchor) {
  tessarel::platform::Future<std::optional<tessarel::ProcessingStatus>> picking =
      showStatusPicker(*anchor, std::nullopt);
  const std::optional<tessarel::ProcessingStatus> status = co_await picking;
  if (alive.isCancelled() || !status) co_return;
  IssueList items = self->state_.selectedItems();
  if (items.empty() || self->batch_->running()) co_return;
  tessarel::platform::Future<std::optional<IssueBatchOutcome>> running =
      self->batch_->setStatus(std::move(items), *status);
  self->rebuildLater_.request();
  const std::optional<IssueBatchOutcome> outcome = co_await running;
  if (alive.isCancelled()) co_return;
  self->finishBatch(outcome);
}

tessarel::platform::Future<void> HierarchicalIssueView::reportMove(
    HierarchicalIssueView* self, tessarel::platform::CancellationToken alive,
    tessarel::platform::Future<std::optional<std::string>> moving) {
  const std::optional<std::string> failure = co_await moving;
  if (alive.isCancelled() || !failure) co_return;
  (void)tessarel::showToast(*self, *failure, {.severity = tessarel::UserNotificationSeverity::error});
}

void HierarchicalIssueView::finishBatch(const std::optional<IssueBatchOutcome>& outcome) {
  if (!outcome) return;
  (void)tessarel::showToast(*this, outcome->message,
                            {.severity = outcome->failed ? tessarel::UserNotificationSeverity::error
                                                         : tessarel::UserNotificationSeverity::success});
  state_.exitSelection();
  rebuildLater_.request();
}

}  // namespace cadix
