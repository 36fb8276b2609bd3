/*
 * Draws an issue's timer buttons and its time, both following the state of the shared
 * timerProvider. A press gets a Future from the provider's notifier and leaves it to pressing,
 * which waits and shows a failure as a toast; the visible change arrives separately, when the new
 * state reaches the bound callbacks. Both widgets use timerRunsFor to decide whether that state
 * belongs to their issue. Their show methods work from plain values, so a theme change can repeat
 * them without a new state.
 */
#include "hub/widgets/timer_controls.h"

#include <cmath>
#include <exception>
#include <utility>

#include "hub/services/timer_notifier.h"
#include "hub/services/timer_service.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "hub/widgets/issue_badges.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

// Needs a non-null pointer, since rethrowing a null one is undefined; pressing calls it only when
// there is an error. A thrown object not derived from std::exception has no message to read.
std::string errorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

// Two missing ids do not match, so an issue without an id does not count as running when the state
// names no issue.
bool timerRunsFor(const TimerState& state, const std::optional<std::string>& issueId) {
  return state.issueId && issueId && *state.issueId == *issueId;
}

// For the timed issue the base is rounded and the elapsed seconds are added: a base of 90.6 with
// 30 elapsed gives 91 + 30 = 121. For another issue the state's seconds are ignored and its own
// timeSpent counts, or 0 when it has none.
std::int64_t timerShownSeconds(const TimerState& state, const tessarel::LineItem& issue) {
  if (timerRunsFor(state, issue.id)) return state.elapsedSeconds + std::llround(state.baseSeconds);
  return issue.timeSpent ? std::llround(*issue.timeSpent) : 0;
}

TimerControls::TimerControls(tessarel::platform::ProviderContainer& container,
                             std::shared_ptr<tessarel::LineItem> issue, bool compact)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0), container_(container), issue_(std::move(issue)), compact_(compact) {
  const std::string id = issue_ && issue_->id ? *issue_->id : std::string();
  set_name("timer_controls_" + id);
  toggle_.set_name("timer_toggle_" + id);
  toggle_.set_relief(Gtk::RELIEF_NONE);
  toggle_.add(toggleIcon_);
  toggle_.signal_clicked().connect([this] { toggle(); });
  pack_start(toggle_, Gtk::PACK_SHRINK);
  // In the compact form reset_ stays null, which show tests before it draws the icon.
  if (!compact_) {
    reset_ = std::make_unique<Gtk::Button>();
    reset_->set_name("timer_reset_" + id);
    reset_->set_relief(Gtk::RELIEF_NONE);
    tessarel::nameIconControl(*reset_, "Reset timer");
    reset_->add(resetIcon_);
    reset_->signal_clicked().connect([this] { reset(); });
    pack_start(*reset_, Gtk::PACK_SHRINK);
  }
  tessarel::followScreenTheme(*this, [this](const ThemeData&) { show(running_); });
  tessarel::platform::bindProvider(*this, container_, timerProvider, [this](const TimerState& state) {
    const bool running = issue_ && timerRunsFor(state, issue_->id);
    // A state that differs only in its seconds changes nothing on the buttons, so they are not
    // drawn again.
    if (running != running_) show(running);
  });
}

// Also records running_, from which toggle chooses its action and the theme follower redraws.
void TimerControls::show(bool running) {
  running_ = running;
  const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  const auto& scheme = theme.colorScheme;
  const tessarel::Color color = running ? scheme.primary : withAlpha(scheme.onSurface, 160).over(scheme.surface);
  // The compact form draws the filled icons, the full form the outlined ones.
  const std::string icon = compact_ ? (running ? "pause_circle_filled" : "play_circle_filled")
                                    : (running ? "pause_circle_outline" : "play_circle_outline");
  toggleIcon_.set_markup(tessarel::materialIconMarkup(icon, compact_ ? 20 : 24, color));
  tessarel::nameIconControl(toggle_, running ? "Stop timer" : "Start timer");
  if (reset_) {
    resetIcon_.set_markup(tessarel::materialIconMarkup("restart_alt", 22, scheme.onSurfaceVariant));
  }
}

void TimerControls::toggle() {
  // One press at a time: busy_ stays set until pressing clears it, so a second press cannot send
  // another start or stop while the first is under way.
  if (busy_ || !issue_) return;
  busy_ = true;
  toggle_.set_sensitive(false);
  TimerNotifier& timer = container_.notifier(timerProvider);
  // It acts on the state it showed.
  tessarel::platform::Future<void> work = running_ ? timer.stop(issue_) : timer.start(issue_);
  tessarel::platform::spawn(scope_, pressing(std::move(work), scope_.token(), this, true));
}

void TimerControls::reset() {
  if (!issue_) return;
  tessarel::platform::Future<void> work = container_.notifier(timerProvider).reset(issue_);
  // Passes false because a reset never sets busy_; its end must not release a start or stop that
  // is still under way.
  tessarel::platform::spawn(scope_, pressing(std::move(work), scope_.token(), this, false));
}

tessarel::platform::Future<void> TimerControls::pressing(tessarel::platform::Future<void> work,
                                                         tessarel::platform::CancellationToken token,
                                                         TimerControls* self, bool toggle) {
  // failureOf turns a failure into a value, null on success, so the code below runs in both cases
  // and a failed start can be tried again.
  std::exception_ptr error = co_await tessarel::platform::failureOf(std::move(work));
  // The widget may be gone after the wait, so the token is tested before self is used.
  if (token.isCancelled()) co_return;
  if (toggle) {
    self->busy_ = false;
    self->toggle_.set_sensitive(true);
  }
  if (error) showErrorToast(*self, "Timer error: " + errorText(error));
}

TimerDisplay::TimerDisplay(tessarel::platform::ProviderContainer& container, std::shared_ptr<tessarel::LineItem> issue)
    : issue_(std::move(issue)) {
  set_name("timer_display_" + (issue_ && issue_->id ? *issue_->id : std::string()));
  tessarel::followScreenTheme(*this, [this](const ThemeData&) {
    if (!shown_) return;
    // Copied, then cleared: show returns early when its values equal shown_, and a theme change
    // alone would otherwise leave the old colours.
    const auto shown = *shown_;
    shown_.reset();
    show(shown.first, shown.second);
  });
  tessarel::platform::bindProvider(*this, container, timerProvider, [this](const TimerState& state) {
    // Without an issue nothing is drawn and shown_ stays empty, which the theme follower checks.
    if (!issue_) return;
    show(timerRunsFor(state, issue_->id), timerShownSeconds(state, *issue_));
  });
}

void TimerDisplay::show(bool running, std::int64_t seconds) {
  if (shown_ && shown_->first == running && shown_->second == seconds) return;
  shown_ = std::make_pair(running, seconds);
  const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  const auto& scheme = theme.colorScheme;
  tessarel::TextStyle style = tessarel::AppTheme::monoStyle(13);
  style.fontWeight = running ? 600 : 400;
  const tessarel::Color color = running ? scheme.primary : withAlpha(scheme.onSurface, 160).over(scheme.surface);
  // The tnum feature asks for digits of equal width, so the text does not shift as the seconds
  // count.
  set_markup("<span font_family=\"monospace\" font_features=\"tnum\">" +
             tessarel::styledText(formatDuration(seconds), style, color) + "</span>");
}

}  // namespace cadix
