/*
 * Lays out the schedule section: proposals on top, then the programme strip, then the Gantt. The
 * first two are boxes that are emptied and filled again as a whole, while the Gantt is made once
 * and stays. Changes of the controller or the task list ask for a later rebuild of the proposals;
 * a change of the programme calculation rebuilds the strip directly. The card's buttons only call
 * the controller, and the view follows through the controller's notification instead of changing
 * itself.
 */
#include "hub/features/project_hub/schedule/schedule_view.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>

#include <string>
#include <utility>
#include <vector>

#include "hub/features/project_hub/flow/flow_functions.h"
#include "hub/features/project_hub/schedule/resequence_proposal_card.h"
#include "hub/features/project_hub/schedule/schedule_gantt_slot.h"
#include "hub/providers/cadix_task_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/schedule_controller.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "hub/shared/cadix/finance_markup.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/wrap_box.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

constexpr const char* kScheduleLede =
    "Live task dates remain editable in the Gantt. The programme datum is calculated from the project working "
    "calendar, dependencies and stored activity baselines; derived float is never written back.";
constexpr const char* kScheduleProjectionFailed =
    "Programme calculation unavailable. The editable Gantt is still showing live task dates.";

// The text is fixed when the label is made; a new value comes with a rebuilt strip, a new theme
// only recolours.
Gtk::Label* scheduleStripText(const std::string& name, std::string text) {
  Gtk::Label* label = tessarel::makeThemedMarkupLabel(name, [text = std::move(text)](const ThemeData& theme) {
    return financeTextMarkup(text, theme.colorScheme.onSurfaceVariant, 13);
  });
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  return label;
}

// An indeterminate bar, pulsed on the frame clock while it is drawn.
Gtk::ProgressBar* scheduleLoadingBar() {
  auto* bar = Gtk::make_managed<Gtk::ProgressBar>();
  bar->set_name("schedule_strip_loading");
  bar->set_pulse_step(0.08);
  // Frame time is in microseconds, so the bar moves at most once in a tenth of a second: at 60
  // frames a second, about 16,667 apart, that is roughly every sixth frame. `last` starts at 0, so
  // the first tick pulses at once. Returning true keeps the callback going; GTK drops it with the
  // widget, which is why holding the bare `bar` pointer works.
  bar->add_tick_callback([bar, last = std::int64_t{0}](const Glib::RefPtr<Gdk::FrameClock>& clock) mutable {
    const std::int64_t now = clock->get_frame_time();
    if (now - last >= 100'000) {
      bar->pulse();
      last = now;
    }
    return true;
  });
  return bar;
}

// Sums up the calculation in one wrapping row. Five working days give "5-day calendar", and 3
// baselined activities of 8 give "3/8 activities baselined". The forecast is optional and has its
// own wording when absent.
Gtk::Widget* scheduleProjectionStrip(const CadixScheduleProjection& projection) {
  auto* row = Gtk::make_managed<tessarel::WrapBox>(16, 8);
  auto* calendar = Gtk::make_managed<CadixChip>(std::to_string(projection.workingDays.size()) + "-day calendar",
                                                CadixChipVariant::mute);
  calendar->set_name("schedule_calendar");
  calendar->set_valign(Gtk::ALIGN_CENTER);
  row->add(*calendar);
  row->add(
      *scheduleStripText("schedule_forecast", projection.forecastFinish
                                                  ? "Forecast finish " + formatCadixDayYear(*projection.forecastFinish)
                                                  : std::string("Forecast finish not available")));
  row->add(
      *scheduleStripText("schedule_critical", std::to_string(projection.criticalPath.size()) + " critical activities"));
  row->add(*scheduleStripText("schedule_baselined", std::to_string(projection.baselineCount()) + "/" +
                                                        std::to_string(projection.activities.size()) +
                                                        " activities baselined"));
  return Gtk::make_managed<CadixCard>(*row, CadixCardOptions{});
}

}  // namespace

ScheduleView::ScheduleView(tessarel::platform::ProviderContainer& container, std::string projectId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), projectId_(std::move(projectId)) {
  set_name("ScheduleView");
  // Toasts are shown on every notification, but a rebuild is requested only once controller_ is
  // set, since a call during the binding itself comes before the assignment. The rebuild is put
  // off because a notification can come from a button on the card: rebuilding at once would
  // destroy that button inside its own click handler.
  controller_ = &tessarel::platform::bindController(
      *this, container_, scheduleControllerProvider(projectId_), [this](ScheduleController& schedule) {
        for (CadixToastEvent& toast : schedule.takeToasts()) {
          showCadixToast(container_, std::move(toast.title), std::move(toast.subtitle));
        }
        // The first show is the constructor's build.
        if (controller_) proposalsLater_.request();
      });
  auto* add = Gtk::make_managed<CadixButton>("+ Add a task", [this] { controller_->addTask(); });
  add->set_name("schedule_add_task");

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  proposals_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  proposals_->set_name("schedule_proposals");
  strip_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  strip_->set_name("schedule_strip");
  body->pack_start(*proposals_, false, false);
  body->pack_start(*strip_, false, false);
  // Packed beside the two refilled boxes and not into one of them, so a rebuild of the proposals
  // or the strip leaves the timeline and its state alone.
  body->pack_start(*makeScheduleGantt(container_, projectId_), false, false);
  auto* frame = Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{.eyebrow = "Section 03 \u2014 Schedule",
                                                                        .title = "Programme against baseline",
                                                                        .lede = kScheduleLede,
                                                                        .child = body,
                                                                        .trailing = add,
                                                                        .fill = false});
  pack_start(*frame, true, true);

  // A failed list is logged and still leads to a rebuild: the controller then has no proposals, so
  // a card from the earlier list goes away.
  tessarel::platform::bindProvider(*proposals_, container_, issueProvider(projectId_), [this](const auto& issues) {
    if (issues.hasError()) {
      tessarel::logError("Schedule failed to load for project " + projectId_ + ": " + issues.error()->message());
    }
    proposalsLater_.request();
  });
  // The constructor does not call rebuildStrip() itself, so the strip's first content comes
  // through this binding too.
  tessarel::platform::bindProvider(*strip_, container_, cadixScheduleProjectionProvider(projectId_),
                                   [this](const auto&) { rebuildStrip(); });
  // Called directly and not through the deferred request, so a proposal already known is in place
  // when the section first shows.
  rebuildProposals();
  frame->show_all();
}

ScheduleView::~ScheduleView() = default;

// Shows one proposal of the queue at a time. The box is emptied before the early return, so when
// the last proposal is rejected or applied its card disappears.
void ScheduleView::rebuildProposals() {
  tessarel::discardChildren(*proposals_);
  const std::vector<ResequenceConflict> left = controller_->proposals();
  if (left.empty()) return;
  // The stored index may lie past the end once proposals have gone: index 2 with two left is shown
  // as 1, "2 of 2". The clamp, together with the check for an empty list, keeps the access below
  // in range.
  const std::size_t at = controller_->shownIndex(left.size());
  const ResequenceConflict& shown = left[at];
  // The actions capture this pointer and not the view.
  ScheduleController* controller = controller_;
  // Each closure captures `shown` by value, which copies the conflict itself although `shown` is a
  // reference; `left` is gone by the time a button is pressed. The future from apply() can be
  // dropped, as the outcome arrives through the controller's notification.
  ResequenceProposalCardOptions options{.onApply = [controller, shown] { (void)controller->apply(shown); },
                                        .onAdjust = [controller, shown] { controller->adjust(shown); },
                                        .onIntercept = [controller, shown] { controller->intercept(shown); },
                                        .onDismiss = [controller, shown] { controller->dismiss(shown); },
                                        .busy = controller_->applying(shown.key()),
                                        .position = at + 1,
                                        .total = left.size()};
  // At either end the action stays empty, which disables the arrow. Of three proposals, index 0
  // has only a next and index 2 only a previous. The check also keeps `at - 1` from wrapping
  // round, as the index is unsigned.
  if (at >= 1) options.onPrevious = [controller, at] { controller->showIndex(at - 1); };
  if (at + 1 < left.size()) options.onNext = [controller, at] { controller->showIndex(at + 1); };
  auto* card = Gtk::make_managed<ResequenceProposalCard>(shown, std::move(options));
  proposals_->pack_start(*card, false, false);
  card->show_all();
}

// Reads the current value from the container, so it needs nothing from the notification that
// called it.
void ScheduleView::rebuildStrip() {
  tessarel::discardChildren(*strip_);
  const auto& projection = container_.read(cadixScheduleProjectionProvider(projectId_));
  // One of the three handlers runs, for data, error or loading. They make different widgets, so
  // the last two state Gtk::Widget* as their return type to agree with the first.
  Gtk::Widget* shown = projection.when(
      [](const CadixScheduleProjection& data) { return scheduleProjectionStrip(data); },
      [this](const auto&) -> Gtk::Widget* {
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        row->set_name("schedule_strip_error");
        row->pack_start(*scheduleStripText("schedule_strip_error_text", kScheduleProjectionFailed), true, true);
        auto* retry = Gtk::make_managed<Gtk::Button>();
        retry->set_name("schedule_projection_retry");
        retry->set_image_from_icon_name("view-refresh-symbolic", Gtk::ICON_SIZE_BUTTON);
        retry->set_relief(Gtk::RELIEF_NONE);
        retry->set_valign(Gtk::ALIGN_CENTER);
        tessarel::nameIconControl(*retry, "Retry programme calculation");
        ScheduleController* controller = controller_;
        // Only asks for a new calculation; the error row is replaced when the provider's value
        // changes and the binding rebuilds the strip.
        retry->signal_clicked().connect([controller] { controller->retryProjection(); });
        row->pack_start(*retry, false, false);
        return row;
      },
      []() -> Gtk::Widget* { return scheduleLoadingBar(); });
  strip_->pack_start(*shown, false, false);
  shown->show_all();
}

}  // namespace cadix
