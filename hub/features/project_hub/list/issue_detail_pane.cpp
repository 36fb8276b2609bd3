/*
 * Shows one issue in a pane with a fixed header and a body that follows the issue's loading state.
 * The constructor builds the header once and then binds the provider; each state it delivers goes
 * either to showIssue() or, as a message, failure or progress widget, to showState(). Both replace
 * the content of body_ and keep detail_ and sprint_ in step with it, so at most one of the two
 * pointers is set. The Refresh and Retry buttons start a reload through refresh(), whose outcome
 * comes back by way of the same binding.
 */
#include "hub/features/project_hub/list/issue_detail_pane.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <utility>

#include "hub/providers/issue_detail_notifier.h"
#include "hub/screens/issue_detail/issue_detail_body.h"
#include "hub/screens/issue_detail/issue_detail_parts.h"
#include "hub/screens/issue_detail/sprint_overview_tab.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_type.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using Issue = IssueDetailNotifier::Issue;

Gtk::Button* paneHeaderButton(const std::string& icon, const std::string& tooltip, const std::string& name) {
  Gtk::Button* button = tessarel::makeIconButton(*tessarel::makeMaterialIcon(icon, 18), tooltip);
  button->set_name(name);
  return button;
}

// Picks the kind of view for showIssue(): the overview tab for a sprint, the detail body for any
// other type.
bool paneShowsSprint(const tessarel::LineItem& issue) {
  return tessarel::LineItemType::fromString(issue.lineItemType) == tessarel::LineItemType::SPRINT;
}

}  // namespace

IssueDetailPane::IssueDetailPane(platform::ProviderContainer& container, std::string issueId, std::string projectId,
                                 std::function<void()> onClose)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      issueId_(std::move(issueId)),
      projectId_(std::move(projectId)) {
  // The parameters have been moved from by now, so everything below has to use the members
  // issueId_ and projectId_.
  set_name("pane_" + issueId_);
  auto* surface = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  surface->set_orientation(Gtk::ORIENTATION_VERTICAL);
  tessarel::followScreenTheme(*surface, [surface](const tessarel::ThemeData& theme) {
    surface->setDecoration(tessarel::BoxDecoration{.color = theme.colorScheme.surface});
  });
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_border_width(8);
  auto* icon = Gtk::make_managed<Gtk::Label>();
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("pane_title");
  title->set_xalign(0);
  tessarel::followScreenTheme(*header, [icon, title](const tessarel::ThemeData& theme) {
    const tessarel::Color muted = theme.colorScheme.onSurfaceVariant;
    icon->set_markup(tessarel::materialIconMarkup("assignment", 18, muted));
    title->set_markup(
        tessarel::textSpan("Details", tessarel::SpanStyle{.color = muted, .points = 10.5, .weight = 600}));
  });
  header->pack_start(*icon, false, false);
  header->pack_start(*title, true, true);
  Gtk::Button* close = paneHeaderButton("close", "Close", "close_pane_" + issueId_);
  // The pane keeps no copy of onClose and does not remove itself; taking it off the screen is left
  // to its owner.
  close->signal_clicked().connect(std::move(onClose));
  Gtk::Button* open = paneHeaderButton("open_in_full", "Open full page", "open_full_page_" + issueId_);
  open->signal_clicked().connect([this, open] { openIssuePage(*open, projectId_, issueId_); });
  Gtk::Button* refreshing = paneHeaderButton("refresh", "Refresh", "refresh_pane_" + issueId_);
  refreshing->signal_clicked().connect([this] { refresh(); });
  // pack_end() fills from the right edge inwards, so the buttons read Refresh, Open full page,
  // Close from left to right.
  header->pack_end(*close, false, false);
  header->pack_end(*open, false, false);
  header->pack_end(*refreshing, false, false);
  surface->pack_start(*header, false, false);
  surface->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  surface->pack_start(body_, true, true);
  pack_start(*surface, true, true);
  // body_ is still empty here. What is put into it later is shown by showState() and showIssue()
  // themselves.
  show_all();
  // Bound last, because the callback fills body_. A held issue is tested first and wins over
  // loading and error, so a reload, even a failed one, leaves the issue on screen.
  platform::bindProvider(
      body_, container_, issueDetailProvider(issueId_), [this](const platform::AsyncValue<Issue>& state) {
        // There are two levels of absence: a null `held` means no value yet, while a null Issue
        // inside it means that a value came and there is no such issue.
        if (const Issue* held = state.value()) {
          if (*held) {
            showIssue(*held);
            return;
          }
          // A null issue counts as not found only once loading is over. While a reload runs it
          // falls through to the checks below and, without an error, shows the progress.
          if (!state.isLoading()) {
            auto* text = Gtk::make_managed<IssueText>("Issue not found", IssueText::Role::body, "pane_not_found");
            text->set_halign(Gtk::ALIGN_CENTER);
            showState(*text);
            return;
          }
        }
        // Reached only when there is no issue to show, so the failure never replaces one.
        if (state.hasError()) {
          Gtk::Widget* failure = makeIssueLoadFailure(tessarel::describeException(state.error()->exception).text,
                                                      "pane_error_text", "pane_retry", [this] { refresh(); });
          failure->set_name("pane_error");
          showState(*failure);
          return;
        }
        Gtk::Widget* progress = tessarel::makeCentredProgress("pane_loading");
        showState(*progress);
      });
}

IssueDetailPane::~IssueDetailPane() = default;

// Returns at once; the work is spawned under scope_, and the new state reaches the pane through
// the binding.
void IssueDetailPane::refresh() {
  platform::spawn(scope_, container_.notifier(issueDetailProvider(issueId_)).refresh());
}

// Replaces whatever the body holds with one centred widget. Both pointers are reset along with the
// clear, or a later showIssue() would call update() on a view that is no longer there.
void IssueDetailPane::showState(Gtk::Widget& state) {
  clearIssueBox(body_);
  detail_ = nullptr;
  sprint_ = nullptr;
  state.set_valign(Gtk::ALIGN_CENTER);
  body_.pack_start(state, true, true);
  body_.show_all();
}

// `issue` must not be null. While the kind stays the same the present view is updated and keeps
// its own state. If a task's record comes back as a sprint, `sprint` is true but sprint_ is null,
// so both early returns are passed, the detail body is cleared and an overview tab is built.
void IssueDetailPane::showIssue(const Issue& issue) {
  const bool sprint = paneShowsSprint(*issue);
  if (sprint && sprint_) {
    sprint_->update(issue);
    return;
  }
  if (!sprint && detail_) {
    detail_->update(issue);
    return;
  }
  clearIssueBox(body_);
  detail_ = nullptr;
  sprint_ = nullptr;
  // The pane never switches to the tabbed page: an issue with children shows the detail body here.
  if (sprint) {
    sprint_ = Gtk::make_managed<SprintOverviewTab>(container_, issue, projectId_);
    body_.pack_start(*sprint_, true, true);
  } else {
    detail_ = Gtk::make_managed<IssueDetailBody>(container_, issue, issueId_, projectId_);
    body_.pack_start(*detail_, true, true);
  }
  body_.show_all();
}

}  // namespace cadix
