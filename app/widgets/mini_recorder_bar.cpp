/*
 * Turns the recording's state and the current route into a small value, the look, and brings the
 * widgets into line with it. Both providers lead to the same refresh, which reads the two values
 * afresh, compares the new look with the last one and touches the widgets only on a difference.
 * Colours take a separate path: a theme change recolours the parts and queues a redraw, and the
 * two draw handlers read the current theme each time they paint. While the dot is the mark, a tick
 * callback keeps redrawing it, and its opacity comes from the clock, not from a stored phase.
 */
#include "app/widgets/mini_recorder_bar.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "app/core/route_paths.h"
#include "app/router/page_actions_provider.h"
#include "app/services/records/voice_recording_provider.h"
#include "platform/async/clock.h"
#include "platform/router/location.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

void miniBarSource(const Cairo::RefPtr<Cairo::Context>& cr, Color color, double opacity = 1) {
  cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity() * opacity);
}

// 0.3 to 1.0 and back, 900 ms each way, on the Clock so that tests step it.
double miniBarBlink() {
  // The remainder is the position in one 1800 ms cycle. At 450 ms t is 0.5 and the opacity 0.65;
  // at 1350 ms, on the way back, it is 0.65 again.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::current().now().time_since_epoch())
          .count() %
      1800;
  const double t = millis < 900 ? millis / 900.0 : (1800 - millis) / 900.0;
  return 0.3 + 0.7 * t;
}

}  // namespace

MiniRecorderBarLook miniRecorderBarLookFor(VoiceRecordingStatus status, std::int64_t durationSec, bool canSave,
                                           const std::string& location) {
  MiniRecorderBarLook look;
  // An idle recorder with zero seconds or nothing savable has no take to offer, so it counts as
  // neither ready nor running.
  const bool readyToSave = status == VoiceRecordingStatus::idle && durationSec > 0 && canSave;
  const bool running = status == VoiceRecordingStatus::recording || status == VoiceRecordingStatus::paused;
  // The path alone is compared, so the test works on the parsed location and not on the whole
  // string. Returning here leaves the default look, with shown false and empty texts, so that
  // hidden looks compare equal.
  if ((!running && !readyToSave) || platform::Location::parse(location).path == kVoiceRecordingLocation) return look;
  look.shown = true;
  look.time = formatMinutesSeconds(durationSec);
  if (status == VoiceRecordingStatus::recording) {
    look.mark = MiniRecorderBarLook::Mark::blinkingDot;
    look.label = "Recording";
  } else if (readyToSave) {
    look.mark = MiniRecorderBarLook::Mark::saveIcon;
    // Reached only when running or readyToSave holds, so the last branch below can mean nothing
    // but paused.
    look.label = "Ready to save";
  } else {
    look.mark = MiniRecorderBarLook::Mark::pauseIcon;
    look.label = "Paused";
  }
  return look;
}

MiniRecorderBar::MiniRecorderBar(platform::ProviderContainer& container) : container_(container) {
  set_name("mini_recorder_bar");
  // Keeps a parent's show_all() from revealing the bar when there is nothing to show; refresh()
  // alone decides its visibility. As show_all() then does not descend into the bar either, the
  // children are shown one by one below.
  set_no_show_all(true);
  set_visible_window(false);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  row_.set_size_request(-1, kHeight);
  row_.property_margin_start() = 16;
  row_.property_margin_end() = 12;
  // The colour spans the whole bar; the row's margins only inset its content.
  signal_draw().connect(sigc::mem_fun(*this, &MiniRecorderBar::drawBackground), false);
  // The dot and the icon share the place of the mark: refresh() shows one of them and hides the
  // other.
  dot_.set_name("mini_recorder_bar_dot");
  dot_.set_size_request(kDotSize, kDotSize);
  dot_.set_valign(Gtk::ALIGN_CENTER);
  dot_.signal_draw().connect(sigc::mem_fun(*this, &MiniRecorderBar::drawDot));
  icon_.set_name("mini_recorder_bar_icon");
  icon_.set_pixel_size(16);
  label_.set_name("mini_recorder_bar_label");
  time_.set_name("mini_recorder_bar_time");
  chevron_.set_from_icon_name("go-next-symbolic", Gtk::ICON_SIZE_MENU);
  row_.pack_start(dot_, Gtk::PACK_SHRINK);
  row_.pack_start(icon_, Gtk::PACK_SHRINK);
  row_.pack_start(label_, Gtk::PACK_SHRINK);
  row_.pack_start(time_, Gtk::PACK_SHRINK);
  row_.pack_end(chevron_, Gtk::PACK_SHRINK);
  add(row_);
  row_.show();
  label_.show();
  time_.show();
  chevron_.show();
  dot_.set_no_show_all(true);
  icon_.set_no_show_all(true);
  // The handler ignores the theme it is given, because applyTheme() reads the current one itself.
  followScreenTheme(*this, [this](const ThemeData&) { applyTheme(); });
  platform::bindProvider(*this, container_, voiceRecordingStateProvider,
                         [this](const VoiceRecordingState&) { refresh(); });
  platform::bindProvider(*this, container_, activeRouteLocationProvider, [this](const std::string&) { refresh(); });
}

MiniRecorderBar::~MiniRecorderBar() {
  // The tick callback captures this, so it must not outlive the bar.
  if (blink_ && dot_.gobj()) dot_.remove_tick_callback(blink_);
}

void MiniRecorderBar::refresh() {
  if (container_.isDisposed()) return;
  const VoiceRecordingState& state = container_.read(voiceRecordingStateProvider);
  const MiniRecorderBarLook look = miniRecorderBarLookFor(state.status, state.durationSec, state.canSave(),
                                                          container_.read(activeRouteLocationProvider));
  // Visibility is compared as well as the look, so a bar whose visibility was changed elsewhere is
  // put right even when the look is the same.
  if (look == look_ && get_visible() == look.shown) return;
  look_ = look;
  set_visible(look_.shown);
  if (!look_.shown) return;
  // Escaped because the label is set as markup, where a stray "&" or "<" would break the parsing.
  label_.set_markup("<b>" + Glib::Markup::escape_text(look_.label) + "</b>");
  time_.set_text(look_.time);
  const bool dot = look_.mark == MiniRecorderBarLook::Mark::blinkingDot;
  dot_.set_visible(dot);
  icon_.set_visible(!dot);
  if (!dot) {
    icon_.set_from_icon_name(
        look_.mark == MiniRecorderBarLook::Mark::saveIcon ? "document-save-symbolic" : "media-playback-pause-symbolic",
        Gtk::ICON_SIZE_MENU);
  }
  // The id doubles as the running flag. The look changes with the time text during a recording, so
  // this is passed again and again, and the test on zero keeps it from adding a second callback.
  if (dot && !blink_) {
    blink_ = dot_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
      dot_.queue_draw();
      // Returning true keeps the callback installed for the next frame.
      return true;
    });
  } else if (!dot && blink_) {
    dot_.remove_tick_callback(blink_);
    blink_ = 0;
  }
}

void MiniRecorderBar::applyTheme() {
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  const Gdk::RGBA on(scheme.onErrorContainer.css());
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&label_, &time_, &icon_, &chevron_}) {
    // An override on each part is needed since the bar paints its own background, which the
    // desktop theme's text colour knows nothing of.
    part->override_color(on);
  }
  queue_draw();
}

bool MiniRecorderBar::drawBackground(const Cairo::RefPtr<Cairo::Context>& cr) {
  miniBarSource(cr, ThemeStyleProvider::currentTheme().colorScheme.errorContainer);
  cr->paint();
  // False lets the drawing go on to the row; the handler is connected to run before the default
  // one, so the colour lies beneath the content.
  return false;
}

bool MiniRecorderBar::drawDot(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The smaller side sets the diameter, so the dot stays round and centred if it is allocated more
  // than it asked for.
  const double size = std::min(dot_.get_allocated_width(), dot_.get_allocated_height());
  miniBarSource(cr, ThemeStyleProvider::currentTheme().colorScheme.onErrorContainer, miniBarBlink());
  cr->arc(dot_.get_allocated_width() / 2.0, dot_.get_allocated_height() / 2.0, size / 2.0, 0, 2 * M_PI);
  cr->fill();
  return true;
}

bool MiniRecorderBar::on_button_release_event(GdkEventButton* event) {
  if (event->button == 1) platform::Navigator::of(*this).go(kVoiceRecordingLocation);
  // The release counts as handled for the other buttons too, so it does not travel on to a parent.
  return true;
}

}  // namespace tessarel
