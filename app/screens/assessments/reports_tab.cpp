/*
 * Shows an assessment's reports as a header over a scrolling body, both rebuilt from the
 * providers' current state. Changes in the report list, the loading flag, the theme or the width
 * class all go through scheduleRefresh, which folds them into one later refresh. A refresh keeps
 * no widgets: it empties both boxes and reads the providers again. Loads and report creation run
 * as tasks on scope_, and a draft created here is opened as soon as it arrives.
 */
#include "app/screens/assessments/reports_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <utility>

#include "app/core/route_paths.h"
#include "app/screens/assessments/report_generation_options_dialog.h"
#include "app/screens/reports/report_card.h"
#include "app/screens/reports/report_view_parts.h"
#include "app/services/providers/report_controller.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// From this width the reports are laid out as a grid of tiles, below it as rows.
constexpr int kTileWidth = 980;
constexpr int kWideMargins = 600;
// Basis of the column count in the grid, and the widest size requested for the empty card.
constexpr int kTileMaxWidth = 420;
constexpr int kGap = 12;

}  // namespace

// Builds the lasting frame once, connects everything that can make the content stale, and then
// fills it for the first time.
ReportsTab::ReportsTab(platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment, bool mayCreate)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessment_(std::move(assessment)),
      mayCreate_(mayCreate) {
  set_name("reports_tab");
  header_.set_margin_top(16);
  header_.set_margin_bottom(12);
  pack_start(header_, Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(body_);
  pack_start(*scroller, true, true);
  show_all();
  // refresh derives its key in the same way. The two must agree, or the tab would rebuild for one
  // list and show another.
  const std::string id = assessment_ ? assessment_->id.value_or("") : std::string();
  platform::bindProvider(body_, container_, reportsByAssessmentProvider(id),
                         [this](const auto&) { scheduleRefresh(); });
  // The last flag seen sits behind a shared_ptr because values captured by a lambda are const in
  // its body. It starts as false, so a controller at rest causes no extra rebuild.
  platform::bindProvider(header_, container_, reportControllerProvider,
                         [this, loading = std::make_shared<bool>(false)](const ReportState& state) {
                           // Other changes of the controller's state leave the loading flag as it
                           // was and must not rebuild the tab.
                           if (state.isLoading == *loading) return;
                           *loading = state.isLoading;
                           scheduleRefresh();
                         });
  followScreenTheme(*this, [this](const ThemeData&) { scheduleRefresh(); });
  // Only crossing a threshold asks for a rebuild: from 970 to 990 passes 980 and does, from 700 to
  // 900 passes none and does not. The first allocation is compared with the initial width of 0.
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    const int width = allocation.get_width();
    const bool changed =
        (width >= kTileWidth) != (width_ >= kTileWidth) || (width >= kWideMargins) != (width_ >= kWideMargins);
    width_ = width;
    // Deferred, because replacing children while GTK is still allocating them would disturb the
    // layout pass under way. The width is stored first, so the later refresh sees the new one.
    if (changed) scheduleRefresh();
  });
  // Called directly rather than scheduled, so the tab has its content before the constructor
  // returns.
  refresh();
  // The first load waits for the first frame, which shows what the list already holds.
  platform::runAfterFrame(scope_, [this] { loadReports(); });
}

void ReportsTab::loadReports() {
  if (!assessment_) return;
  // The outcome is not handled here; the tab redraws through the provider bindings made in the
  // constructor.
  platform::spawn(scope_, container_.notifier(reportControllerProvider).loadReportsForAssessment(*assessment_));
}

// Several calls before the queued pass runs give a single rebuild. A provider callback or signal
// handler can call this without widgets being destroyed beneath it.
void ReportsTab::scheduleRefresh() {
  if (refreshDue_) return;
  refreshDue_ = true;
  platform::runLater(scope_, [this] {
    // Cleared before the rebuild, so a change reported during refresh queues another pass instead
    // of being swallowed.
    refreshDue_ = false;
    refresh();
  });
}

// Returns a new managed button that the caller must pack. `name` also prefixes the item names, as
// in "report_actions_menu_draft", which keeps the header's menu and the empty card's apart.
Gtk::Widget* ReportsTab::actionsMenu(const std::string& name) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* button = Gtk::make_managed<Gtk::MenuButton>();
  button->set_name(name);
  button->set_tooltip_text("Report actions");
  button->get_style_context()->add_class("suggested-action");
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  face->pack_start(*Gtk::make_managed<Gtk::Image>("list-add-symbolic", Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  face->pack_start(*makeReportLabel("New report", theme.textTheme.labelLarge, theme.colorScheme.onPrimary),
                   Gtk::PACK_SHRINK);
  button->add(*face);
  button->set_valign(Gtk::ALIGN_CENTER);
  // The menu goes with its button: the button is a managed child, and set_popup attaches the menu to it.
  auto* menu = Gtk::make_managed<Gtk::Menu>();
  // Capturing `name` by reference is sound because addItem runs only inside this call; the stored
  // `run` handlers do not use it.
  const auto addItem = [menu, &name](const std::string& value, const std::string& label, std::function<void()> run) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>(label);
    item->set_name(name + "_" + value);
    item->signal_activate().connect(std::move(run));
    menu->append(*item);
  };
  addItem("generate", "Generate report", [this] {
    // Checked again on activation, so the rule does not rest on the button's sensitivity alone.
    if (!mayCreate_) return;
    // The inner lambda holds its own shared pointer to the assessment, so it does not read the
    // tab's member later.
    platform::spawn(scope_, generateAssessmentReport(
                                *this, container_, [assessment = assessment_] { return assessment; }, scope_.token()));
  });
  addItem("draft", "Empty draft report", [this] {
    if (mayCreate_) platform::spawn(scope_, runCreateDraft(this, scope_.token()));
  });
  menu->show_all();
  button->set_popup(*menu);
  // After the popup: a menu button makes itself sensitive when it is given one.
  button->set_sensitive(mayCreate_);
  return button;
}

void ReportsTab::refresh() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  // A width of 0 means nothing has been allocated yet and counts as wide. After that 599 gives 12
  // and 600 gives 24.
  const int margin = width_ == 0 || width_ >= kWideMargins ? 24 : 12;
  discardChildren(header_);
  discardChildren(body_);
  header_.set_margin_start(margin);
  header_.set_margin_end(margin);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->pack_start(*makeReportLabel("Reports", theme.textTheme.titleLarge, scheme.onSurface), Gtk::PACK_SHRINK);
  titles->pack_start(*makeReportLabel("Create, edit, preview, and export assessment reports.",
                                      theme.textTheme.bodySmall, scheme.onSurfaceVariant),
                     Gtk::PACK_SHRINK);
  header_.pack_start(*titles, true, true);
  auto* refreshButton = Gtk::make_managed<Gtk::Button>();
  refreshButton->set_name("reports_tab_refresh");
  refreshButton->set_image_from_icon_name("view-refresh-symbolic", Gtk::ICON_SIZE_BUTTON);
  nameIconControl(*refreshButton, "Refresh");
  refreshButton->set_relief(Gtk::RELIEF_NONE);
  refreshButton->set_valign(Gtk::ALIGN_CENTER);
  // The loading change this brings about is drawn by a scheduled refresh, so the button is not
  // destroyed inside its own click handler.
  refreshButton->signal_clicked().connect([this] { loadReports(); });
  header_.pack_start(*refreshButton, Gtk::PACK_SHRINK);
  header_.pack_start(*actionsMenu("report_actions_menu"), Gtk::PACK_SHRINK);
  header_.show_all();

  body_.set_margin_start(margin);
  body_.set_margin_end(margin);
  body_.set_margin_top(4);
  body_.set_margin_bottom(24);
  const std::string id = assessment_ ? assessment_->id.value_or("") : std::string();
  const std::vector<std::shared_ptr<Report>>& reports = container_.read(reportsByAssessmentProvider(id));
  // Tested before the list, so a first load does not flash "No reports yet" while the list is
  // still empty.
  if (container_.read(reportControllerProvider).isLoading) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("reports_tab_loading");
    spinner->set_size_request(32, 32);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->set_vexpand(true);
    spinner->start();
    body_.pack_start(*spinner, true, true);
  } else if (reports.empty()) {
    auto* card = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.surfaceContainerLow,
                                                               .border = BoxBorder{scheme.outlineVariant, 1},
                                                               .radius = BorderRadius::circular(16)});
    card->set_name("reports_tab_empty");
    card->set_halign(Gtk::ALIGN_CENTER);
    // Kept between 240 and 420: a tab 700 wide leaves 652 and gets 420, one 300 wide leaves 276
    // and gets that, and before the first allocation the negative remainder becomes 240.
    card->set_size_request(std::min(kTileMaxWidth, std::max(width_ - 2 * margin, 240)), -1);
    card->set_margin_top(32);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    column->set_border_width(24);
    auto* icon = Gtk::make_managed<Gtk::Image>("x-office-document-symbolic", Gtk::ICON_SIZE_DIALOG);
    column->pack_start(*icon, Gtk::PACK_SHRINK);
    column->pack_start(
        *makeReportLabel("No reports yet", theme.textTheme.titleMedium, scheme.onSurface, {.centred = true}),
        Gtk::PACK_SHRINK);
    column->pack_start(*makeReportLabel("Generate a report from chat or start a draft report manually.",
                                        theme.textTheme.bodyMedium, scheme.onSurfaceVariant, {.centred = true}),
                       Gtk::PACK_SHRINK);
    Gtk::Widget* menu = actionsMenu("report_actions_menu_empty");
    menu->set_halign(Gtk::ALIGN_CENTER);
    column->pack_start(*menu, Gtk::PACK_SHRINK);
    card->pack_start(*column, true, true);
    body_.pack_start(*card, Gtk::PACK_SHRINK);
  } else {
    // One instant, scaled from milliseconds to microseconds, serves every card of this pass, so
    // they all measure time from the same moment.
    const DateTime now = DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false);
    ReportCardActions actions;
    actions.open = [this](std::shared_ptr<Report> report) { openReport(report); };
    actions.assessmentTab = true;
    if (width_ >= kTileWidth) {
      auto* flow = Gtk::make_managed<Gtk::FlowBox>();
      flow->set_name("reports_tab_grid");
      flow->set_selection_mode(Gtk::SELECTION_NONE);
      flow->set_homogeneous(true);
      flow->set_row_spacing(kGap);
      flow->set_column_spacing(kGap);
      const int available = std::max(1, width_ - 2 * margin);
      // Divides the space by a tile plus its gap (432) and rounds up. At width 980 there are 932
      // available, and (932 + 431) / 432 gives 3 columns of about 302 each.
      const int columns = std::max(1, (available + kGap + kTileMaxWidth - 1) / (kTileMaxWidth + kGap));
      // Minimum and maximum are equal so that the flow box keeps the computed count instead of
      // choosing one from the tiles' natural widths.
      flow->set_min_children_per_line(static_cast<guint>(columns));
      flow->set_max_children_per_line(static_cast<guint>(columns));
      for (const std::shared_ptr<Report>& report : reports) {
        flow->add(*Gtk::make_managed<ReportCard>(report, true, false, now, actions));
      }
      body_.pack_start(*flow, Gtk::PACK_SHRINK);
    } else {
      // Set only for rows. The other forms put a single child in the body, so a spacing left from
      // an earlier pass does not show there.
      body_.set_spacing(8);
      for (const std::shared_ptr<Report>& report : reports) {
        body_.pack_start(*Gtk::make_managed<ReportCard>(report, false, false, now, actions), Gtk::PACK_SHRINK);
      }
    }
  }
  body_.show_all();
}

void ReportsTab::openReport(const std::shared_ptr<Report>& report) {
  if (!report || !assessment_) return;
  // The report travels with its location, so the route is given the object already at hand as well
  // as its id.
  platform::Navigator::of(*this).push(assessmentReportLocation(assessment_->id.value_or(""), report->id.value_or("")),
                                      report);
}

// A static coroutine with the tab as a plain pointer, which does not keep it alive. The token is
// taken by value, so it stays in the coroutine's frame and can be asked after the tab has gone.
platform::Future<void> ReportsTab::runCreateDraft(ReportsTab* self, platform::CancellationToken token) {
  platform::Future<std::shared_ptr<Report>> creating =
      self->container_.notifier(reportControllerProvider).createReport(self->assessment_);
  const std::shared_ptr<Report> report = co_await creating;
  // The tab may have been destroyed during the wait, so this must come before any further use of
  // `self`.
  if (token.isCancelled()) co_return;
  // A null report stands for a failed creation; the tab stays where it is and tells the user.
  if (!report) {
    showErrorToast(*self, "Could not create report");
    co_return;
  }
  self->openReport(report);
}

}  // namespace tessarel
