/*
 * Shows one issue as a notebook of tabs over its descendants, with a floating button that creates
 * a child item. Two providers supply the current root issue and the project's issues; each
 * notification stores its part and requests subtreeLater_ instead of rebuilding on the spot.
 * showSubtree then derives the descendants from both and hands one list to the List, Board, Flow
 * and Gantt pages. Theme changes and page switches both end in restyleTabs, which rewrites the tab
 * labels' markup.
 */
#include "hub/screens/project/tabs/scoped_tabbed_detail_view.h"

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <optional>
#include <utility>

#include "hub/features/project_hub/list/hierarchical_issue_view.h"
#include "hub/features/project_hub/list/list_tab.h"
#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/scoped_issue_tabs.h"
#include "hub/screens/project/tabs/board_tab.h"
#include "hub/screens/project/tabs/files_tab.h"
#include "hub/screens/project/tabs/flow_tab.h"
#include "hub/screens/project/tabs/gantt_tab.h"
#include "hub/widgets/create_task_dialog.h"
#include "hub/widgets/issue_badges.h"
#include "platform/state/async_value.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using Issue = std::shared_ptr<tessarel::LineItem>;

constexpr int kScopedTabBarHeight = 44;

// The tab's icon and label, named by its key; restyled as the selection moves.
Gtk::Box* scopedTabLabel(const ScopedTab& tab) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  box->set_name(tab.key);
  // The notebook's own padding makes up the rest of the bar's height.
  box->set_size_request(-1, kScopedTabBarHeight - 16);
  // Icon first, text second: restyleTabs finds the two labels by this order and fills them in, so
  // they start out empty.
  box->pack_start(*Gtk::make_managed<Gtk::Label>(), false, false);
  box->pack_start(*Gtk::make_managed<Gtk::Label>(), false, false);
  box->show_all();
  return box;
}

}  // namespace

// Resolves to the created issue, or to null when the dialog ends without one. A missing project,
// or one without an id, passes an empty project id to the dialog.
platform::Future<Issue> showScopedCreateTask(Gtk::Widget& context, platform::ProviderContainer& container, Issue parent,
                                             std::shared_ptr<tessarel::Assessment> project) {
  const std::string projectId = project && project->id ? *project->id : std::string();
  auto dialog = showCreateTaskDialog(container, context, projectId, std::move(parent));
  const std::optional<Issue> created = co_await dialog;
  co_return created ? *created : nullptr;
}

// `issue` must not be null, since its id is read here, and it is read from root_ because the
// parameter has already been moved from. An issue without an id gets an empty rootId_.
ScopedTabbedDetailView::ScopedTabbedDetailView(platform::ProviderContainer& container, Issue issue,
                                               std::string projectId, Gtk::Widget& overview)
    : container_(container),
      root_(std::move(issue)),
      rootId_(root_->id.value_or("")),
      projectId_(std::move(projectId)) {
  set_name("scoped_tabbed_detail_view");
  notebook_.set_name("scoped_tabs");
  notebook_.set_show_border(false);
  // In the order of scopedTabs(), whose size drives the loop: a new tab there needs its page at
  // the same position here, and a seventh would read past this array.
  Gtk::Widget* pages[] = {&overview, &listPage_, &boardPage_, &flowPage_, &ganttPage_, &filesPage_};
  const auto tabs = scopedTabs();
  for (std::size_t i = 0; i < tabs.size(); ++i) notebook_.append_page(*pages[i], *scopedTabLabel(tabs[i]));
  // Built once and keyed by the root's id instead of the descendants, so showSubtree leaves this
  // page alone.
  filesPage_.pack_start(*Gtk::make_managed<FilesTab>(container_, projectId_, rootId_), true, true);
  add(notebook_);
  auto* fabRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  fabRow->pack_start(*tessarel::makeMaterialIcon("add", 18), false, false);
  fabRow->pack_start(*Gtk::make_managed<Gtk::Label>("Add item"), false, false);
  addItem_.add(*fabRow);
  addItem_.set_name("add_scoped_item_" + rootId_);
  addItem_.get_style_context()->add_class("suggested-action");
  addItem_.set_halign(Gtk::ALIGN_END);
  addItem_.set_valign(Gtk::ALIGN_END);
  addItem_.set_margin_end(16);
  addItem_.set_margin_bottom(16);
  // Keeps the show_all below from revealing the button, whose visibility follows the selected tab.
  // The same flag makes show_all skip what is inside the button, hence the separate call on its
  // row.
  addItem_.set_no_show_all(true);
  fabRow->show_all();
  addItem_.signal_clicked().connect([this] { addItem(); });
  add_overlay(addItem_);
  // gtkmm connects this after the default handler, so get_current_page in restyleTabs already
  // returns the new page.
  switched_ = notebook_.signal_switch_page().connect([this](Gtk::Widget*, guint page) {
    addItem_.set_visible(scopedAddItemShown(static_cast<int>(page)));
    restyleTabs();
  });
  // One step above application priority, so these rules win over a provider added at that
  // priority.
  notebook_.get_style_context()->add_provider(surface_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  tessarel::followScreenTheme(notebook_, [this](const tessarel::ThemeData& theme) {
    const auto& colors = theme.colorScheme;
    surface_->load_from_data("notebook > header { background-color: " + colors.surface.css() +
                             "; border-bottom: 1px solid " + colors.outlineVariant.css() +
                             "; } notebook > header tab:checked { box-shadow: inset 0 -3px " + colors.primary.css() +
                             "; } notebook > stack { background-color: " + colors.surface.css() + "; }");
    // The tab labels carry their colours in their markup, which the reloaded CSS doesn't reach.
    restyleTabs();
  });
  show_all();
  platform::bindProvider(notebook_, container_, issueDetailProvider(rootId_),
                         [this](const platform::AsyncValue<Issue>& state) {
                           const Issue* held = state.value();
                           // While there is no issue to show, as during a first load, the last
                           // known root stays in place.
                           if (!held || !*held) return;
                           root_ = *held;
                           subtreeLater_.request();
                         });
  platform::bindProvider(listPage_, container_, issueProvider(projectId_),
                         [this](const platform::AsyncValue<IssueNotifier::Issues>& state) {
                           const IssueNotifier::Issues* issues = state.value();
                           // Unlike the root, a state without a value empties the list, so the
                           // next subtree is collected from no issues.
                           projectIssues_ = issues ? *issues : IssueNotifier::Issues{};
                           subtreeLater_.request();
                         });
  // Fills the pages at once from the issue passed in, without waiting for a requested rebuild.
  showSubtree();
  notebook_.set_current_page(0);
}

// A notebook can switch pages while its pages are being removed, and the handler uses members that
// are then going away.
ScopedTabbedDetailView::~ScopedTabbedDetailView() { switched_.disconnect(); }

// The list page keeps its tab and takes the new issues in place once its view exists. Board, Flow
// and Gantt are replaced each time, so state held in those widgets doesn't survive a rebuild.
void ScopedTabbedDetailView::showSubtree() {
  subtree_ = collectDescendants(*root_, projectIssues_);
  // One immutable copy serves the four tabs, independent of later changes to subtree_.
  auto shared = std::make_shared<const IssueList>(subtree_);
  if (list_ && list_->issueView()) {
    list_->issueView()->setIssues(shared);
  } else {
    tessarel::discardChildren(listPage_);
    list_ = Gtk::make_managed<ListTab>(container_, projectId_, shared);
    listPage_.pack_start(*list_, true, true);
    list_->show();
  }
  tessarel::discardChildren(boardPage_);
  auto* board = Gtk::make_managed<BoardTab>(container_, projectId_, shared);
  boardPage_.pack_start(*board, true, true);
  board->show_all();
  tessarel::discardChildren(flowPage_);
  auto* flow = Gtk::make_managed<FlowTab>(container_, projectId_, shared);
  flowPage_.pack_start(*flow, true, true);
  flow->show_all();
  tessarel::discardChildren(ganttPage_);
  ganttPage_.pack_start(*Gtk::make_managed<GanttTab>(container_, projectId_, shared), true, true);
  ganttPage_.show_all();
}

void ScopedTabbedDetailView::on_size_allocate(Gtk::Allocation& allocation) {
  const bool scrolls = scopedTabBarScrolls(allocation.get_width());
  Gtk::Overlay::on_size_allocate(allocation);
  // fitted_ lets the first allocation through even when the result equals the initial scrolls_;
  // later ones only matter when the width crosses the threshold. scrolls_ is set before the
  // deferred call, so if the width crosses back in the meantime, the call applies the latest
  // answer.
  if (fitted_ && scrolls == scrolls_) return;
  fitted_ = true;
  scrolls_ = scrolls;
  // Child properties change the size request: not while this allocation runs.
  platform::runLater(scope_, [this] { fitTabBar(); });
}

// The tabs either share the bar's whole width or, when the bar scrolls, keep their own size.
void ScopedTabbedDetailView::fitTabBar() {
  notebook_.set_scrollable(scrolls_);
  for (int page = 0; page < notebook_.get_n_pages(); ++page) {
    notebook_.child_property_tab_expand(*notebook_.get_nth_page(page)) = !scrolls_;
  }
}

void ScopedTabbedDetailView::restyleTabs() {
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  const auto tabs = scopedTabs();
  const int current = notebook_.get_current_page();
  // Bounded by both counts, since each page index is also used to look up its tab's icon and text.
  for (int page = 0; page < notebook_.get_n_pages() && page < static_cast<int>(tabs.size()); ++page) {
    auto* box = dynamic_cast<Gtk::Box*>(notebook_.get_tab_label(*notebook_.get_nth_page(page)));
    if (!box) continue;
    const auto parts = box->get_children();
    auto* icon = dynamic_cast<Gtk::Label*>(parts[0]);
    auto* label = dynamic_cast<Gtk::Label*>(parts[1]);
    // With page 0 current, tab 0 gets the primary colour and weight 600, while the others get
    // onSurfaceVariant and no explicit weight.
    const bool selected = page == current;
    const tessarel::Color color = selected ? theme.colorScheme.primary : theme.colorScheme.onSurfaceVariant;
    icon->set_markup(tessarel::materialIconMarkup(tabs[page].icon, 16, color));
    label->set_markup(tessarel::textSpan(
        tabs[page].label,
        tessarel::SpanStyle{
            .color = color, .points = pointsOf(13), .weight = selected ? std::optional<int>(600) : std::nullopt}));
  }
}

// Passes root_ by value, so the new item's parent stays the issue shown at the click even if a
// notification replaces root_ while the dialog is open.
void ScopedTabbedDetailView::addItem() {
  platform::spawn(scope_, addingItem(this, scope_.token(), root_, scopedCreateProject(container_, projectId_)));
}

platform::Future<void> ScopedTabbedDetailView::addingItem(ScopedTabbedDetailView* self,
                                                          platform::CancellationToken alive, Issue root,
                                                          std::shared_ptr<tessarel::Assessment> project) {
  // What is needed after the dialog is taken from `self` before the first suspension, because the
  // view may be gone by the time it resumes; from then on only these locals and the token are
  // used.
  platform::ProviderContainer& container = self->container_;
  const std::string projectId = self->projectId_;
  platform::Future<Issue> creating = showScopedCreateTask(*self, container, root, std::move(project));
  // Null when the dialog created nothing, in which case there is nothing to refresh.
  Issue created = co_await creating;
  // The refresh belongs to the data, not to this page: it runs on when the page went.
  if (!created || alive.isCancelled()) co_return;
  platform::Future<void> refreshing =
      refreshAfterScopedCreate(container, std::move(root), std::move(created), projectId);
  co_await refreshing;
}

// The result is managed, so the container it is added to takes ownership.
Gtk::Widget* makeScopedTabbedDetailView(platform::ProviderContainer& container, Issue issue,
                                        const std::string& projectId, Gtk::Widget& overview) {
  return Gtk::make_managed<ScopedTabbedDetailView>(container, std::move(issue), projectId, overview);
}

}  // namespace cadix
