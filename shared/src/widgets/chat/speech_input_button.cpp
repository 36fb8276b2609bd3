/*
 * Turns a long press into a voice recording: a hold starts the speech service, a full-window
 * overlay shows while it listens, and letting go either hands over the transcript or drops it. The
 * gesture leads to beginPress, which spawns the coroutine starting; a release leads to endPress,
 * which spawns finishing. The flags pressing_ and recording_ link the two, since the finger may
 * lift while the service is still opening. Two timers and pointer moves change the state that
 * refreshOverlay draws. Both coroutines check a cancellation token after waiting, before they
 * touch the button again.
 */
#include "shared/src/widgets/chat/speech_input_button.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <chrono>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

SpeechInputButton::SpeechInputButton(platform::ProviderContainer& container, bool enabled,
                                     std::function<void(std::string)> onResult,
                                     std::function<void(std::string)> onError)
    : container_(container), enabled_(enabled), onResult_(std::move(onResult)), onError_(std::move(onError)) {
  set_name("chat_speech_input");
  set_size_request(-1, 48);
  add_events(Gdk::POINTER_MOTION_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  // Height of the bars until the first meter tick, 150 ms into a recording: 8 + 36 × 0.3 = 18.8,
  // cut to 18 px.
  levels_.fill(0.3);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_halign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_name("chat_speech_icon");
  icon->set_pixel_size(18);
  label_ = Gtk::make_managed<Gtk::Label>();
  label_->set_name("chat_speech_label");
  label_->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*icon, false, false);
  row->pack_start(*label_, false, false);
  add(*row);
  press_ = Gtk::GestureLongPress::create(*this);
  press_->signal_pressed().connect([this](double, double) { beginPress(); });
  platform::bindProvider(*this, container_, speechRecognitionProvider,
                         [this](const SpeechRecognitionState&) { apply(); });
  platform::bindProvider(*this, container_, speechRecognitionServiceProvider,
                         [this](const std::shared_ptr<SpeechRecognitionService>&) { apply(); });
  // The scope owns this deferred call, and enabled_ is read when it runs, not when it is queued.
  platform::runAfterFrame(scope_, [this] {
    if (enabled_) container_.read(speechRecognitionServiceProvider)->warmUp();
  });
  show_all();
}

// The overlay is a child of the host, not of this button, and its destroy callback and the layout
// handler both hold this pointer, so they have to go first.
SpeechInputButton::~SpeechInputButton() { removeOverlay(); }

bool SpeechInputButton::configured() const { return container_.read(speechRecognitionServiceProvider)->configured(); }

// Finds the icon as the first child of the row, so the row's order matters. Only a configured but
// disabled button is dimmed; an unconfigured one keeps full opacity and shows its state by icon
// and text. PHASE_NONE keeps events from the gesture, so no press begins.
void SpeechInputButton::apply() {
  const bool ready = configured();
  auto* icon = static_cast<Gtk::Image*>(static_cast<Gtk::Box*>(get_child())->get_children().front());
  icon->set_from_icon_name(ready ? "audio-input-microphone-symbolic" : "microphone-disabled-symbolic",
                           Gtk::ICON_SIZE_MENU);
  label_->set_text(ready ? "Hold to talk" : "Speech unavailable");
  set_opacity(ready && !enabled_ ? 0.5 : 1.0);
  press_->set_propagation_phase(enabled_ && ready ? Gtk::PHASE_BUBBLE : Gtk::PHASE_NONE);
}

void SpeechInputButton::beginPress() {
  // pressing_ covers the wait for the service to open and recording_ the time after it, so a
  // second long press in either stretch starts nothing.
  if (!enabled_ || !configured() || pressing_ || recording_) return;
  pressing_ = true;
  platform::spawn(scope_, starting(this, scope_.token()));
}

platform::Future<void> SpeechInputButton::starting(SpeechInputButton* self, platform::CancellationToken alive) {
  SpeechRecognitionNotifier& speech = self->container_.notifier(speechRecognitionProvider);
  co_await speech.startSimpleListening();
  // The button may have been destroyed during the wait, so the token is tested before self is
  // used.
  if (alive.isCancelled()) co_return;
  if (!self->pressing_) {
    // Lifted before the microphone opened: nothing is shown and nothing is sent.
    (void)co_await self->container_.notifier(speechRecognitionProvider).stopListening();
    co_return;
  }
  const SpeechRecognitionState& state = self->container_.read(speechRecognitionProvider);
  // The service did not start. Clearing pressing_ lets the next hold try again, and an empty error
  // message is not reported.
  if (!state.isListening) {
    self->pressing_ = false;
    if (!state.errorMessage.empty() && self->onError_) self->onError_("Mic error: " + state.errorMessage);
    co_return;
  }
  // Clears what the last recording left, so the overlay's first drawing shows zero seconds and the
  // send zone active.
  self->inCancelZone_ = false;
  self->elapsed_ = 0;
  self->recording_ = true;
  self->showOverlay();
  self->clock_ = platform::Clock::current().periodic(std::chrono::seconds(1), [self] {
    ++self->elapsed_;
    self->refreshOverlay();
  });
  self->meter_ = platform::Clock::current().periodic(std::chrono::milliseconds(150), [self] {
    // The bars move by random draws; no sound level is passed in here.
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    self->levels_ = nextSpeechLevels([self, &uniform] { return uniform(self->random_); });
    self->refreshOverlay();
  });
}

// Takes the pointer in the host overlay's coordinates. The overlay is rebuilt only when the
// pointer crosses the zone's border, not on every motion.
void SpeechInputButton::movePointer(Point2D pointer) {
  if (!recording_ || !host_) return;
  const Size2D screen{static_cast<double>(host_->get_allocated_width()),
                      static_cast<double>(host_->get_allocated_height())};
  const bool cancel = inSpeechCancelZone(pointer, screen);
  if (cancel == inCancelZone_) return;
  inCancelZone_ = cancel;
  refreshOverlay();
}

void SpeechInputButton::endPress() {
  // If the service is still opening, recording_ is false and nothing is spawned here; starting
  // sees the cleared flag after its wait and stops listening itself.
  pressing_ = false;
  if (recording_) platform::spawn(scope_, finishing(this, scope_.token(), inCancelZone_));
}

platform::Future<void> SpeechInputButton::finishing(SpeechInputButton* self, platform::CancellationToken alive,
                                                    bool cancel) {
  // Cleared before the wait, so another release while stopListening is pending does not finish the
  // same recording twice.
  self->recording_ = false;
  self->clock_.cancel();
  self->meter_.cancel();
  self->removeOverlay();
  const std::vector<TranscriptSegment> segments =
      co_await self->container_.notifier(speechRecognitionProvider).stopListening();
  // A cancelled recording still has to stop the service above; only its transcript is dropped.
  if (cancel || alive.isCancelled()) co_return;
  const std::string text = speechTranscriptText(segments);
  if (!text.empty() && self->onResult_) self->onResult_(text);
}

bool SpeechInputButton::on_motion_notify_event(GdkEventMotion* event) {
  if (recording_ && host_) {
    int x = 0;
    int y = 0;
    // GTK keeps sending motion to the pressed widget while the button is held, so the position may
    // lie far outside this one and is converted to the host's.
    translate_coordinates(*host_, static_cast<int>(event->x), static_cast<int>(event->y), x, y);
    movePointer({static_cast<double>(x), static_cast<double>(y)});
  }
  return Gtk::EventBox::on_motion_notify_event(event);
}

bool SpeechInputButton::on_button_release_event(GdkEventButton* event) {
  endPress();
  return Gtk::EventBox::on_button_release_event(event);
}

void SpeechInputButton::showOverlay() {
  host_ = detail::outermostOverlay(*this);
  // Without a host the recording runs on with no overlay; movePointer then returns early, so a
  // release sends.
  if (!host_) return;
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  content->set_name("chat_speech_overlay");
  overlayContent_ = content;
  // The window may take the overlay with it first.
  content->add_destroy_notify_callback(this, [](void* data) -> void* {
    // Afterwards refreshOverlay and removeOverlay find null and leave the destroyed widget alone.
    auto* self = static_cast<SpeechInputButton*>(data);
    self->stopKeepingOnTop();
    self->overlayContent_ = nullptr;
    self->host_ = nullptr;
    return nullptr;
  });
  host_->add_overlay(*content);
  refreshOverlay();
  if (GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(host_->gobj()))) {
    // The reference keeps the clock alive until stopKeepingOnTop has disconnected the handler from
    // it.
    layoutClock_ = GDK_FRAME_CLOCK(g_object_ref(clock));
    // After the handlers that lay the window out, which may raise a panel's window again.
    layoutHandler_ = g_signal_connect_data(clock, "layout", G_CALLBACK(+[](SpeechInputButton* self) {
                                             if (self->overlayContent_) detail::raiseToTop(*self->overlayContent_);
                                           }),
                                           this, nullptr, GConnectFlags(G_CONNECT_SWAPPED | G_CONNECT_AFTER));
  }
}

// Reached from both the destroy callback and removeOverlay; a second call finds the fields cleared
// and does nothing.
void SpeechInputButton::stopKeepingOnTop() {
  if (layoutClock_ && layoutHandler_) g_signal_handler_disconnect(layoutClock_, layoutHandler_);
  layoutHandler_ = 0;
  if (layoutClock_) g_object_unref(layoutClock_);
  layoutClock_ = nullptr;
}

// Rebuilds the whole content from levels_, elapsed_ and inCancelZone_. host_ needs no check, as it
// is set and cleared together with overlayContent_.
void SpeechInputButton::refreshOverlay() {
  auto* content = static_cast<Gtk::Box*>(overlayContent_);
  if (!content) return;
  discardChildren(*content);
  const int height = host_->get_allocated_height();
  auto* card = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  card->set_name("chat_speech_card");
  card->set_size_request(220, 120);
  card->set_halign(Gtk::ALIGN_CENTER);
  // A host 800 px high gives (800 - 120) / 2 - 40 = 300; one of 180 px would give -10, which is
  // raised to 0.
  card->set_margin_top(std::max(0, (height - 120) / 2 - 40));
  auto* bars = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  bars->set_halign(Gtk::ALIGN_CENTER);
  bars->set_size_request(-1, 48);
  bars->set_margin_top(16);
  for (const double level : levels_) {
    auto* bar = Gtk::make_managed<Gtk::Box>();
    bar->get_style_context()->add_class("chat_speech_bar");
    bar->set_size_request(4, static_cast<int>(8 + 36 * level));
    bar->set_valign(Gtk::ALIGN_CENTER);
    bars->pack_start(*bar, false, false);
  }
  auto* clock = Gtk::make_managed<Gtk::Label>(speechElapsedText(elapsed_));
  clock->set_name("chat_speech_clock");
  card->pack_start(*bars, false, false);
  card->pack_start(*clock, false, false);
  content->pack_start(*card, false, false);

  // Takes the spare height, which keeps the card at the top and the zones at the bottom.
  auto* spacer = Gtk::make_managed<Gtk::Box>();
  content->pack_start(*spacer, true, true);
  auto* release = Gtk::make_managed<Gtk::Label>(speechReleaseText(inCancelZone_));
  release->set_name("chat_speech_release");
  release->set_margin_bottom(8);
  content->pack_start(*release, false, false);
  auto* zones = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  zones->set_homogeneous(true);
  zones->set_size_request(-1, kSpeechZoneHeight);
  auto zone = [this, zones](const char* name, const char* icon, const char* text, const char* activeClass,
                            bool active) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name(name);
    button->set_relief(Gtk::RELIEF_NONE);
    button->get_style_context()->add_class("chat_speech_zone");
    if (active) button->get_style_context()->add_class(activeClass);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    column->set_valign(Gtk::ALIGN_CENTER);
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(icon, Gtk::ICON_SIZE_LARGE_TOOLBAR);
    image->set_pixel_size(22);
    column->pack_start(*image, false, false);
    column->pack_start(*Gtk::make_managed<Gtk::Label>(text), false, false);
    button->add(*column);
    zones->pack_start(*button, true, true);
    return button;
  };
  Gtk::Button* cancel =
      zone("chat_speech_cancel_zone", "window-close-symbolic", "Cancel", "active_cancel", inCancelZone_);
  zone("chat_speech_send_zone", "document-send-symbolic", "Send", "active_send", !inCancelZone_);
  // A click here cancels whatever inCancelZone_ says.
  cancel->signal_clicked().connect([this] {
    if (recording_) platform::spawn(scope_, finishing(this, scope_.token(), true));
  });
  content->pack_start(*zones, false, false);
  content->show_all();
}

void SpeechInputButton::removeOverlay() {
  stopKeepingOnTop();
  Gtk::Widget* content = std::exchange(overlayContent_, nullptr);
  Gtk::Overlay* host = std::exchange(host_, nullptr);
  if (!content) return;
  // Dropped before the content is discarded, or its destruction would call back into this button.
  content->remove_destroy_notify_callback(this);
  if (host) discardChild(*host, *content);
}

}  // namespace tessarel
