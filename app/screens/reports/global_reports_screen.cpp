/*
 * Shows the reports hub, either the list of reports or the templates, by throwing its widgets away
 * and building them again from current state. Changes in the controller, the bound providers, the
 * theme or the width class go to scheduleRebuild, which folds them into a single rebuild after the
 * frame. rebuild() reads the state afresh, so the widgets it makes hold nothing that must last;
 * the templates view is the exception and is kept apart. Card actions and the create button start
 * coroutines on scope_ that ask the user in a dialog first and then hand the work to controller_.
 * After each wait they test their token before they touch the screen.
 */
#include "app/screens/reports/global_reports_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/core/rbac_controller.h"
#include "app/core/route_paths.h"
#include "app/router/page_actions_provider.h"
#include "app/screens/reports/edit_report_dialog.h"
#include "app/screens/reports/new_report_dialog.h"
#include "app/screens/reports/report_card.h"
#include "app/screens/reports/report_starter_options_view.h"
#include "app/screens/reports/report_templates_view.h"
#include "app/screens/reports/report_view_parts.h"
#include "app/screens/reports/reports_filter_bar.h"
#include "app/screens/reports/reports_hub_header.h"
#include "app/screens/reports/reports_hub_layout.h"
#include "app/services/providers/report_controller.h"
#include "app/services/providers/team_reports_notifier.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/report.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/clipboard.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

constexpr std::size_t kEmptyStartingPoints = 4;
// With the gap a tile takes 432 pixels, the step used both in widthClass and in the column count.
constexpr int kTileMaxWidth = 420;
constexpr int kGap = 12;

// The breakpoints a width crosses, as one number, so that only a crossing rebuilds.
int widthClass(int windowWidth, int ownWidth) {
  // The three flags add up to 7 at most, so the tile count times 8 never mixes with them and two
  // results are equal only if all four parts are. An own width of 1000 holds two whole steps of
  // 432 and adds 16. The lower bound of 1 makes a zero or negative width count as no step.
  return (windowWidth >= ReportsHubBreakpoints::kCompact ? 1 : 0) +
         (windowWidth >= ReportsHubBreakpoints::kFilterRow ? 2 : 0) +
         (ownWidth >= ReportsHubBreakpoints::kGrid ? 4 : 0) + (std::max(1, ownWidth) / (kTileMaxWidth + kGap)) * 8;
}

Gtk::Label* centredText(const std::string& text, const TextStyle& style, Color color, const std::string& name) {
  return makeReportLabel(text, style, color, {.centred = true, .name = name});
}

DateTime nowLocal() {
  // The clock gives milliseconds and the factory takes microseconds, so 1500 becomes 1500000.
  return DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false);
}

}  // namespace

GlobalReportsScreen::GlobalReportsScreen(platform::ProviderContainer& container, ReportsHubView view)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), view_(view) {
  set_name("global_reports_screen");
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  pack_start(*content_, true, true);
  // The hub's work is its controller's: a hub built again finds a creation or a card action that runs.
  controller_ =
      &platform::bindController(*this, container_, reportsHubControllerProvider, [this](ReportsHubController& work) {
        // Notices become toasts straight away, while the change of layout waits for the rebuild.
        for (const ScreenNotice& notice : work.takeNotices()) showNoticeToast(*this, notice);
        scheduleRebuild();
      });
  // The new value is ignored because rebuild() reads each provider itself. This lets one generic
  // callback serve providers of different types.
  const auto due = [this](const auto&) { scheduleRebuild(); };
  // The bindings hang on content_ and not on the widgets inside it: a rebuild discards the
  // children of content_ but never content_ itself, so the subscriptions stay.
  platform::bindProvider(*content_, container_, reportControllerProvider, due);
  platform::bindProvider(*content_, container_, teamReportsProvider, due);
  platform::bindProvider(*content_, container_, reportsScopeProvider, due);
  platform::bindProvider(*content_, container_, reportsViewModeProvider, due);
  platform::bindProvider(*content_, container_, rbacControllerProvider, due);
  followScreenTheme(*content_, [this](const ThemeData&) {
    // The first call is the theme it is built in.
    if (std::exchange(themeFollowed_, true)) scheduleRebuild();
  });
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    const Gtk::Widget* window = get_toplevel();
    // Without a top-level widget the hub's own width stands in for the window's.
    const int windowWidth = window ? window->get_allocated_width() : allocation.get_width();
    const int width = widthClass(windowWidth, allocation.get_width());
    // Allocations come often, for instance at every step of a window resize. Most leave the class
    // as it was and must not cost a rebuild.
    if (width == lastWidth_) return;
    // This holds a width class, not pixels. The rebuild is only scheduled, since replacing
    // children here would change the widget tree in the middle of its allocation.
    lastWidth_ = width;
    scheduleRebuild();
  });
  // The first build waits for the first allocation, so that it is laid out for the width it gets.
  if (view_ == ReportsHubView::reports) {
    // Only the list view loads reports. Both the delayed call and the load belong to scope_.
    platform::runAfterFrame(scope_, [this] { platform::spawn(scope_, controller_->loadReports()); });
  }
}

GlobalReportsScreen::~GlobalReportsScreen() {
  // The top bar outlives the hub: its button must not call a hub that is gone.
  container_.notifier(pageActionsProvider(kReportsLocation)).setState({});
}

void GlobalReportsScreen::publishPageActions(bool mayCreate, bool narrow) {
  // This is called from rebuild(), and the provider is written later so that the top bar does not
  // change while the hub is still being built.
  platform::runLater(scope_, [this, mayCreate, narrow] {
    // The user may have moved to another page before this runs; the hub must then leave the page
    // actions alone.
    if (container_.read(activeRouteLocationProvider) != kReportsLocation) return;
    // Without the right to create, the empty list is still published, which removes a button from
    // an earlier build.
    std::vector<PageAction> actions;
    if (mayCreate) {
      // The state is read when the delayed call runs and is then fixed in the builder. When a
      // creation starts or ends, the controller's binding leads to a rebuild, which publishes a
      // new builder.
      const bool creating = controller_->state().creating;
      // The builder makes a new button on each call. It works from copies of `creating` and
      // `narrow` and does not use the hub itself; `this` is only passed on to the click handler.
      actions.push_back([this, token = scope_.token(), creating, narrow]() -> Gtk::Widget* {
        auto* button = Gtk::make_managed<Gtk::Button>();
        button->set_name("reports_hub_create_button");
        nameIconControl(*button, "Create report");
        button->set_sensitive(!creating);
        auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
        if (creating) {
          auto* spinner = Gtk::make_managed<Gtk::Spinner>();
          spinner->set_size_request(16, 16);
          spinner->start();
          face->pack_start(*spinner, false, false);
        } else {
          face->pack_start(*makeMaterialIcon("add", narrow ? 20 : 16), false, false);
        }
        if (!narrow) {
          face->pack_start(*Gtk::make_managed<Gtk::Label>("Create report"), false, false);
          button->get_style_context()->add_class("suggested-action");
          button->set_size_request(-1, 36);
        } else {
          button->set_relief(Gtk::RELIEF_NONE);
        }
        button->add(*face);
        button->signal_clicked().connect([this, token] {
          // The button sits outside the hub and can be clicked after the hub is gone, so the token
          // is tested before `this` is used.
          if (!token.isCancelled()) create(std::nullopt);
        });
        button->show_all();
        return button;
      });
    }
    container_.notifier(pageActionsProvider(kReportsLocation)).setState(std::move(actions));
  });
}

void GlobalReportsScreen::create(std::optional<ReportStarterOption> startFrom) {
  // A click that arrives while a report is being created is dropped, whatever the button looks
  // like at that moment.
  if (controller_->state().creating) return;
  platform::spawn(scope_, runCreate(this, std::move(startFrom), scope_.token()));
}

platform::Future<void> GlobalReportsScreen::runCreate(GlobalReportsScreen* self,
                                                      std::optional<ReportStarterOption> startFrom,
                                                      platform::CancellationToken token) {
  platform::Future<std::optional<ReportCreationChoice>> asking =
      showNewReportDialog(*self, self->container_, std::move(startFrom));
  std::optional<ReportCreationChoice> choice = co_await asking;
  // The token is tested first, as self may be gone. Without a choice nothing is created.
  if (token.isCancelled() || !choice) co_return;
  // The controller opens the new report, or says why it could not, from whichever view of the hub is shown then.
  platform::spawn(self->scope_, self->controller_->createReport(std::move(*choice), platform::Navigator::of(*self)));
}

// Several changes within one frame share a rebuild: if the team's reports and the view mode both
// change, the first sets rebuildDue_ and the second returns at once.
void GlobalReportsScreen::scheduleRebuild() {
  if (rebuildDue_) return;
  rebuildDue_ = true;
  platform::runAfterFrame(scope_, [this] {
    // The flag is cleared before rebuilding, so a change raised during the rebuild books another
    // one instead of being lost.
    rebuildDue_ = false;
    rebuild();
  });
}

void GlobalReportsScreen::selectView(ReportsHubView view) {
  if (view == view_) return;
  // view_ is not changed here. The other view is reached through its route, which keeps the
  // location and the shown view in step.
  platform::Navigator::of(*this).go(reportsHubLocation(view));
}

void GlobalReportsScreen::rebuild() {
  ++rebuilds_;
  // The templates view is taken out of its parent before the children are discarded, as it belongs
  // to templatesView_ and must not go with them.
  if (templatesView_ && templatesView_->get_parent()) templatesView_->get_parent()->remove(*templatesView_);
  discardChildren(*content_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const Gtk::Widget* window = get_toplevel();
  // GTK reports a width of 1 for a widget that has not been allocated yet. An unknown window width
  // stays 1, and an unknown own width takes the window's.
  const int windowWidth = window && window->get_allocated_width() > 1 ? window->get_allocated_width() : 1;
  const int ownWidth = get_allocated_width() > 1 ? get_allocated_width() : windowWidth;
  const bool compact = windowWidth < ReportsHubBreakpoints::kCompact;
  const int margin = compact ? 12 : 24;

  // This stays an empty function for the templates view, so the header is given no refresh action
  // there.
  std::function<void()> refresh;
  if (view_ == ReportsHubView::reports) {
    refresh = [this] { platform::spawn(scope_, controller_->loadReports(true)); };
  }
  auto* header = Gtk::make_managed<ReportsHubHeader>(
      view_, compact, [this](ReportsHubView view) { selectView(view); }, refresh);
  header->set_margin_start(margin);
  header->set_margin_end(margin);
  header->set_margin_top(16);
  content_->pack_start(*header, false, false);

  // The templates branch returns early: it neither reads the report providers nor publishes page
  // actions.
  if (view_ == ReportsHubView::templates) {
    auto* templates = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    templates->set_name("reports_hub_templates_view");
    // Kept across the hub's rebuilds: an open editor and the chosen library must survive them.
    if (!templatesView_) templatesView_ = std::make_unique<ReportTemplatesView>(container_);
    templates->pack_start(*templatesView_, true, true);
    content_->pack_start(*templates, true, true);
    content_->show_all();
    return;
  }

  const platform::AsyncValue<std::vector<std::shared_ptr<Report>>>& team = container_.read(teamReportsProvider);
  const bool mayCreate = container_.read(rbacControllerProvider).contains(Permission::createReports);
  publishPageActions(mayCreate, windowWidth < ReportsHubBreakpoints::kNarrow);
  // What to show is decided in this one call from the rights, the scope, both report sources and
  // the filters. The code below draws from `shown` and does not weigh these inputs again.
  const ReportsHubContent shown = reportsHubContentFor({.mayCreate = mayCreate,
                                                        .chosenScope = container_.read(reportsScopeProvider),
                                                        .teamReports = team.value(),
                                                        .teamLoading = team.isLoading(),
                                                        .ownState = &container_.read(reportControllerProvider),
                                                        .searchText = controller_->state().searchText,
                                                        .statusFilter = controller_->state().statusFilter});

  // Kept for the card actions, which finish after this method has returned and need the scope that
  // was really displayed. That can differ from the chosen one, which is only an input to the
  // decision above.
  shownScope_ = shown.scope;
  auto* filters = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  filters->set_margin_start(margin);
  filters->set_margin_end(margin);
  // Picking a scope only writes the provider; the binding made in the constructor then brings the
  // rebuild.
  if (shown.showScopeSelector) {
    filters->pack_start(
        *Gtk::make_managed<ReportsScopeSelector>(
            shown.scope, [this](ReportsScope scope) { container_.notifier(reportsScopeProvider).setState(scope); }),
        false, false);
  }
  // The bar is made anew in each rebuild, so the search text and the status filter live in the
  // controller and are handed back to it here.
  filters->pack_start(*Gtk::make_managed<ReportsFilterBar>(
                          container_, controller_->state().searchText, controller_->state().statusFilter,
                          windowWidth >= ReportsHubBreakpoints::kFilterRow,
                          [this](std::string text) { controller_->setSearchText(std::move(text)); },
                          [this](ReportStatusFilter filter) { controller_->setStatusFilter(filter); }),
                      false, false);
  content_->pack_start(*filters, false, false);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("reports_hub_reports_view");
  // The list scrolls only vertically, so the cards have to fit the width.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  content_->pack_start(*scroller, true, true);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  body->set_margin_start(margin);
  body->set_margin_end(margin);
  body->set_margin_bottom(24);
  scroller->add(*body);

  // Loading is tested before emptiness, so that a list still on its way is not announced as having
  // no reports.
  if (shown.loading) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("reports_hub_loading");
    spinner->start();
    spinner->set_size_request(32, 32);
    body->pack_start(*spinner, true, true);
  } else if (shown.shown.empty()) {
    auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    empty->set_halign(Gtk::ALIGN_CENTER);
    empty->set_margin_top(48);
    // The starter text invites the user to create a report and is shown only if that is on offer;
    // otherwise the text just says where reports come from.
    if (shown.offersCreation) {
      empty->set_name("reports_empty_starter");
      empty->pack_start(*centredText("Create your first report", theme.textTheme.titleMedium,
                                     theme.colorScheme.onSurface, "reports_empty_title"),
                        false, false);
      empty->pack_start(
          *centredText("Start from one of these and edit it, or link an assessment to pull in its "
                       "schedule and evidence.",
                       theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant, "reports_empty_message"),
          false, false);
    } else {
      empty->set_name("reports_empty");
      empty->pack_start(*centredText("No reports yet", theme.textTheme.titleMedium, theme.colorScheme.onSurface,
                                     "reports_empty_title"),
                        false, false);
      empty->pack_start(*centredText("Reports generated from assessments will appear here.", theme.textTheme.bodyMedium,
                                     theme.colorScheme.onSurfaceVariant, "reports_empty_message"),
                        false, false);
    }
    body->pack_start(*empty, false, false);
  } else {
    ReportCardActions actions;
    actions.open = [this](std::shared_ptr<Report> report) {
      // The report travels along with the location, so the target page can be given the object as
      // well as its id.
      platform::Navigator::of(*this).go(reportLocation(report->id.value_or("")), report);
    };
    actions.copyId = [this](std::shared_ptr<Report> report) { copyId(std::move(report)); };
    // Otherwise the edit, archive and remove callbacks stay empty, and the cards are also told
    // through cardsManage that they do not manage the report.
    if (shown.cardsManage) {
      actions.edit = [this](std::shared_ptr<Report> report) {
        platform::spawn(scope_, runEdit(this, std::move(report), scope_.token()));
      };
      actions.archive = [this](std::shared_ptr<Report> report) { archive(std::move(report)); };
      actions.remove = [this](std::shared_ptr<Report> report) { remove(std::move(report)); };
    }
    // The time is read once, so all cards of a build are measured against the same moment.
    const DateTime now = nowLocal();
    const bool grid = reportsListIsGrid(container_.read(reportsViewModeProvider), ownWidth);
    if (grid) {
      auto* flow = Gtk::make_managed<Gtk::FlowBox>();
      flow->set_selection_mode(Gtk::SELECTION_NONE);
      flow->set_homogeneous(true);
      flow->set_row_spacing(kGap);
      flow->set_column_spacing(kGap);
      const int available = std::max(1, ownWidth - 2 * margin);
      // The number of columns is rounded up so that a tile never gets wider than 420. An own width
      // of 1000 with margins of 24 leaves 952, and (952 + 443) / 432 gives 3 columns of about 309.
      // With 420 available there is one column, with 421 there are two.
      const int columns = std::max(1, (available + kGap + kTileMaxWidth + kGap - 1) / (kTileMaxWidth + kGap));
      // Equal minimum and maximum fix the column count; otherwise the FlowBox would choose one
      // itself from the widths its children ask for.
      flow->set_min_children_per_line(static_cast<guint>(columns));
      flow->set_max_children_per_line(static_cast<guint>(columns));
      for (const std::shared_ptr<Report>& report : shown.shown) {
        // The busy state is looked up by report id at build time, so a card shows a change only
        // after the next rebuild. A report without an id is looked up as "".
        flow->add(*Gtk::make_managed<ReportCard>(report, true, shown.cardsManage, now, actions,
                                                 controller_->isBusy(report->id.value_or(""))));
      }
      body->pack_start(*flow, false, false);
    } else {
      for (const std::shared_ptr<Report>& report : shown.shown) {
        body->pack_start(*Gtk::make_managed<ReportCard>(report, false, shown.cardsManage, now, actions,
                                                        controller_->isBusy(report->id.value_or(""))),
                         false, false);
      }
    }
  }
  // GTK 3 widgets start hidden, so the new ones need this after every rebuild.
  content_->show_all();
}

void GlobalReportsScreen::copyId(std::shared_ptr<Report> report) {
  const std::string id = report->id.value_or("");
  // The copy runs on its own and the toast does not wait for it. A report without an id copies an
  // empty text.
  platform::spawn(scope_, copyToClipboard(id));
  showInfoToast(*this, "Report ID copied: " + id);
}

void GlobalReportsScreen::archive(std::shared_ptr<Report> report) {
  // The coroutine holds its own shared pointer, so the report lives on even if a rebuild discards
  // the card that was clicked.
  platform::spawn(scope_, runArchive(this, std::move(report), scope_.token()));
}

void GlobalReportsScreen::remove(std::shared_ptr<Report> report) {
  platform::spawn(scope_, runRemove(this, std::move(report), scope_.token()));
}

platform::Future<void> GlobalReportsScreen::runEdit(GlobalReportsScreen* self, std::shared_ptr<Report> report,
                                                    platform::CancellationToken token) {
  platform::Future<bool> editing = showEditReportDialog(*self, self->container_, std::move(report));
  const bool saved = co_await editing;
  // A dismissed, cancelled or unchanged edit gives false and causes no reload.
  if (token.isCancelled() || !saved) co_return;
  // The dialog has already saved the name, so only the list is refreshed, for the scope on display
  // when the dialog closes and not when it was opened.
  platform::Future<void> reloading = self->controller_->reloadAfterChange(self->shownScope_);
  co_await reloading;
}

platform::Future<void> GlobalReportsScreen::runArchive(GlobalReportsScreen* self, std::shared_ptr<Report> report,
                                                       platform::CancellationToken token) {
  platform::Future<bool> asking = confirm(
      *self, {.title = "Archive Report",
              .message = "Archive this report?\n\nReport: " + report->displayTitle() +
                         "\n\nArchived reports are hidden by default but can be found using the Archived filter.",
              .confirmLabel = "Archive",
              .destructive = false,
              .name = "archive_report_confirmation"});
  const bool confirmed = co_await asking;
  // The token goes first, because the hub may have gone away while the question was open.
  if (token.isCancelled() || !confirmed) co_return;
  // shownScope_ is read after the answer, so a scope switched in the meantime is respected.
  platform::spawn(self->scope_, self->controller_->archiveReport(report, self->shownScope_));
}

platform::Future<void> GlobalReportsScreen::runRemove(GlobalReportsScreen* self, std::shared_ptr<Report> report,
                                                      platform::CancellationToken token) {
  // The id is shown beside the title, so that reports with equal titles can be told apart before
  // one is deleted. Unlike the archive question, this one leaves `destructive` at its default.
  platform::Future<bool> asking =
      confirm(*self, {.title = "Delete Report",
                      .message = "Are you sure you want to delete this report?\n\nReport: " + report->displayTitle() +
                                 "\nReport ID: " + report->id.value_or("") + "\n\nThis action cannot be undone.",
                      .confirmLabel = "Delete",
                      .name = "delete_report_confirmation"});
  const bool confirmed = co_await asking;
  if (token.isCancelled() || !confirmed) co_return;
  // Deletion starts only after a confirmed answer. It is spawned rather than awaited, so this
  // coroutine ends here and the controller's own notices tell the outcome.
  platform::spawn(self->scope_, self->controller_->deleteReport(report, self->shownScope_));
}

}  // namespace tessarel
