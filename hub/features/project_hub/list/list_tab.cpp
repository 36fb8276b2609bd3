/*
 * Shows a project's issues as a hierarchical list, taken either from a list handed in at
 * construction or from the project's issue provider. In the second case the provider's state picks
 * the progress view, the error view with its retry button, or the list. view_ is the switch they
 * share: set while the list is on show and null otherwise, it decides whether new issues update
 * the list in place or build a new view. Retry reloads the provider, and the outcome comes back
 * through the same binding.
 */
#include "hub/features/project_hub/list/list_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>
#include <utility>

#include "hub/features/project_hub/list/hierarchical_issue_view.h"
#include "hub/providers/issue_notifier.h"
#include "hub/widgets/issue_badges.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

// The id is moved into the member, so everything below reads projectId_. A given list is shown
// once and binds no provider, so the progress view, the error view and refresh() are not reached
// in that mode.
ListTab::ListTab(tessarel::platform::ProviderContainer& container, std::string projectId, SharedIssueList issues)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), projectId_(std::move(projectId)) {
  set_name("ListTab");
  if (issues) {
    showList(std::move(issues), "issue_list_" + projectId_ + "_scoped");
    return;
  }
  tessarel::platform::bindProvider(*this, container_, issueProvider(projectId_),
                                   [this](const tessarel::platform::AsyncValue<IssueNotifier::Issues>& state) {
                                     const IssueNotifier::Issues* issues = state.value();
                                     // A reload after a write keeps the list it holds on show: the tree, its
                                     // filters, its pane and what is typed there stay until the answer replaces the
                                     // list in place.
                                     if (state.isLoading() && issues && view_) return;
                                     // Loading gets here when there is no list to keep. After a
                                     // failure view_ is null, so a retry shows the progress even
                                     // if the state still holds older issues.
                                     if (state.isLoading()) {
                                       showProgress();
                                     } else if (state.hasError()) {
                                       showError();
                                     } else if (issues) {
                                       // Every notification is a new list: an issue replaced in place is new to the
                                       // view too.
                                       showList(std::make_shared<const IssueList>(*issues), "issue_list_" + projectId_);
                                     }
                                   });
}

// The key matters only when a view is built; an existing view keeps the one it has. Otherwise the
// progress or error widgets are discarded first, since the tab holds one child at a time.
void ListTab::showList(SharedIssueList issues, const std::string& key) {
  if (view_) {
    view_->setIssues(std::move(issues));
    return;
  }
  tessarel::discardChildren(*this);
  view_ = Gtk::make_managed<HierarchicalIssueView>(
      container_, key, std::move(issues),
      HierarchicalIssueViewOptions{.projectIdFor = [id = projectId_](const tessarel::LineItem&) { return id; }});
  pack_start(*view_, true, true);
  view_->show();
}

void ListTab::showProgress() {
  // Cleared together with the children because the view is one of them: a pointer left behind
  // would make the next showList() call setIssues() on a destroyed widget.
  view_ = nullptr;
  tessarel::discardChildren(*this);
  Gtk::Widget* progress = tessarel::makeCentredProgress("issue_list_loading");
  pack_start(*progress, true, true);
  progress->show_all();
}

void ListTab::showError() {
  view_ = nullptr;
  tessarel::discardChildren(*this);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_name("issue_list_error");
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::make_managed<Gtk::Label>();
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("issue_list_error_title");
  title->set_margin_top(12);
  auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
  retry->set_name("issue_list_retry");
  retry->get_style_context()->add_class("suggested-action");
  retry->set_halign(Gtk::ALIGN_CENTER);
  retry->set_margin_top(16);
  // The loading state that follows replaces this view: the click ends before it goes.
  retry->signal_clicked().connect([this] { tessarel::platform::runLater(scope_, [this] { refresh(); }); });
  column->pack_start(*icon, Gtk::PACK_SHRINK);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  column->pack_start(*retry, Gtk::PACK_SHRINK);
  tessarel::followScreenTheme(*column, [icon, title](const tessarel::ThemeData& theme) {
    icon->set_markup(tessarel::materialIconMarkup("error_outline", 48, theme.colorScheme.error));
    title->set_markup(
        tessarel::styledText("Failed to load issues", theme.textTheme.titleMedium, theme.colorScheme.onSurface));
  });
  pack_start(*column, true, true);
  column->show_all();
}

// The future's result is not used here; the callback bound in the constructor shows what the
// reload brings.
void ListTab::refresh() { tessarel::platform::spawn(scope_, container_.notifier(issueProvider(projectId_)).refresh()); }

}  // namespace cadix
