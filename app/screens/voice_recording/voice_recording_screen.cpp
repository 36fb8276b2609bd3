/*
 * Runs the recording page: widgets and custom drawing over a notifier that records and a
 * controller that saves, uploads and leaves. State comes in through a binding, is copied to state_
 * and spread over the widgets by refresh(); taps go out to the notifier or to work_. Opening needs
 * both the notifier and a first drawn frame; opened() then warms up, shows waiting notices and
 * deals with an interrupted recording. A frame tick slides the record button and repaints the
 * rings, with alignment_ shared by layout and drawing. Coroutines check a token from scope_ after
 * a wait.
 */
#include "app/screens/voice_recording/voice_recording_screen.h"

#include <gtkmm/eventbox.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/core/route_paths.h"
#include "app/services/records/voice_recording_notifier.h"
#include "app/services/records/voice_recording_provider.h"
#include "app/services/records/voice_recording_screen_controller.h"
#include "app/widgets/mini_recorder_bar.h"
#include "platform/async/clock.h"
#include "platform/async/main_loop.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kScreenDotSize = 10;
constexpr std::int64_t kAmbientRepaintMillis = 50;

// The screen's show_all passes over a box kept out of it, and so over its contents: they are shown here, the box
// itself by the state.
void keepOutOfShowAll(Gtk::Container& box) {
  for (Gtk::Widget* child : box.get_children()) child->show_all();
  box.set_no_show_all(true);
}

std::int64_t recorderScreenMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::current().now().time_since_epoch())
      .count();
}

void recorderSource(const Cairo::RefPtr<Cairo::Context>& cr, Color color, double opacity) {
  cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, std::clamp(opacity, 0.0, 1.0));
}

Color recorderToneColor(RecorderTone tone, const ColorScheme& scheme) {
  switch (tone) {
    case RecorderTone::error:
      return scheme.error;
    case RecorderTone::primary:
      return scheme.primary;
    case RecorderTone::muted:
      break;
  }
  return scheme.onSurfaceVariant;
}

// 0 to 1 and back, `half` each way.
double recorderPingPong(std::int64_t millis, std::int64_t half) {
  // With `half` 900: 450 gives 0.5, 900 gives 1, and 1350 gives (1800 - 1350) / 900 = 0.5 on the
  // way back. `millis` must not be negative, or the remainder is too.
  const std::int64_t phase = millis % (2 * half);
  return phase < half ? phase / static_cast<double>(half) : (2 * half - phase) / static_cast<double>(half);
}

// Cubic, fast at first: halfway in time, 1 - 0.5^3 = 0.875 of the way is done. The clamp makes a
// late frame land exactly on 1.
double recorderEaseOut(double t) { return 1 - std::pow(1 - std::clamp(t, 0.0, 1.0), 3); }

}  // namespace

// The one rule for the button's size, used for the layout and for the rings around it: 600 pixels
// give 132; below 320 it stays at 70.4 and above 900 at 198.
double VoiceRecordingScreen::recordButtonDiameter(double shortestSide) {
  return std::clamp(shortestSide, 320.0, 900.0) * 0.22;
}

// Stacks three layers: the ambient drawing as the overlay's main child, the column of texts above
// it, and the record button on top, placed on its own so that it can slide without moving the
// column. The bindings come after the widgets, which their callbacks fill.
VoiceRecordingScreen::VoiceRecordingScreen(platform::ProviderContainer& container) : container_(container) {
  set_name("voice_recording_screen");
  ambient_.set_name("voice_recording_ambient");
  ambient_.signal_draw().connect(sigc::mem_fun(*this, &VoiceRecordingScreen::drawAmbient));
  add(ambient_);

  // The top bar: transparent, the body behind it.
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->property_margin() = 8;
  auto* back = Gtk::make_managed<Gtk::Button>();
  back->set_name("voice_recording_back");
  back->set_relief(Gtk::RELIEF_NONE);
  back->set_image_from_icon_name("go-previous-symbolic", Gtk::ICON_SIZE_BUTTON);
  back->set_tooltip_text("Back");
  back->signal_clicked().connect([this] { leave(); });
  auto* title = Gtk::make_managed<Gtk::Label>("Voice Recording");
  title->set_name("voice_recording_title");
  title->set_xalign(0);
  title->get_style_context()->add_class("title");
  bar->pack_start(*back, Gtk::PACK_SHRINK);
  bar->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  column_.pack_start(*bar, Gtk::PACK_SHRINK);

  timer_.set_name("voice_recording_timer");
  column_.pack_start(timer_, Gtk::PACK_SHRINK);
  statusDot_.set_name("voice_recording_status_dot");
  statusDot_.set_size_request(kScreenDotSize, kScreenDotSize);
  statusDot_.set_valign(Gtk::ALIGN_CENTER);
  statusDot_.signal_draw().connect(sigc::mem_fun(*this, &VoiceRecordingScreen::drawStatusDot));
  statusDot_.set_no_show_all(true);
  status_.set_name("voice_recording_status");
  statusRow_.set_halign(Gtk::ALIGN_CENTER);
  statusRow_.pack_start(statusDot_, Gtk::PACK_SHRINK);
  statusRow_.pack_start(status_, Gtk::PACK_SHRINK);
  column_.pack_start(statusRow_, Gtk::PACK_SHRINK);

  banner_.set_name("voice_recording_model_banner");
  banner_.set_halign(Gtk::ALIGN_CENTER);
  banner_.property_margin() = 4;
  banner_.pack_start(*Gtk::make_managed<Gtk::Image>("dialog-information-symbolic", Gtk::ICON_SIZE_MENU),
                     Gtk::PACK_SHRINK);
  bannerText_.set_text("On-device processing unavailable — cloud transcription will be used.");
  banner_.pack_start(bannerText_, Gtk::PACK_SHRINK);
  // Connected ahead of the default handler and returning false: the background is painted first,
  // then GTK draws the icon and text over it.
  banner_.signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>& cr) {
        const double w = banner_.get_allocated_width();
        const double h = banner_.get_allocated_height();
        const double r = 8;
        // Four quarter circles, clockwise from the top right; Cairo joins them with straight
        // lines, which gives the rounded rectangle.
        cr->begin_new_sub_path();
        cr->arc(w - r, r, r, -M_PI / 2, 0);
        cr->arc(w - r, h - r, r, 0, M_PI / 2);
        cr->arc(r, h - r, r, M_PI / 2, M_PI);
        cr->arc(r, r, r, M_PI, 3 * M_PI / 2);
        cr->close_path();
        recorderSource(cr, ThemeStyleProvider::currentTheme().colorScheme.errorContainer, 1);
        cr->fill();
        return false;
      },
      false);
  keepOutOfShowAll(banner_);
  column_.pack_start(banner_, Gtk::PACK_SHRINK);

  toggleRow_.set_name("voice_recording_transcript_toggle");
  toggleRow_.set_halign(Gtk::ALIGN_CENTER);
  toggleRow_.pack_start(*Gtk::make_managed<Gtk::Image>("format-justify-left-symbolic", Gtk::ICON_SIZE_MENU),
                        Gtk::PACK_SHRINK);
  toggleRow_.pack_start(*Gtk::make_managed<Gtk::Label>("Show transcript"), Gtk::PACK_SHRINK);
  toggleRow_.pack_start(toggle_, Gtk::PACK_SHRINK);
  toggle_.property_active().signal_changed().connect([this] {
    // The wish is kept apart from the model's state, so it survives a time in which the row is
    // hidden; refresh() combines the two.
    transcriptShown_ = toggle_.get_active();
    refresh();
  });
  keepOutOfShowAll(toggleRow_);
  column_.pack_start(toggleRow_, Gtk::PACK_SHRINK);
  transcript_.set_name("voice_recording_transcript");
  transcript_.set_line_wrap(true);
  transcript_.set_valign(Gtk::ALIGN_END);
  transcript_.set_no_show_all(true);
  column_.pack_start(transcript_, Gtk::PACK_EXPAND_WIDGET);
  // The free height below, where the record button sits.
  column_.pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);

  pending_.set_name("voice_recording_pending_notice");
  pending_.set_halign(Gtk::ALIGN_CENTER);
  pending_.pack_start(*Gtk::make_managed<Gtk::Image>("network-transmit-symbolic", Gtk::ICON_SIZE_MENU),
                      Gtk::PACK_SHRINK);
  pendingText_.set_name("voice_recording_pending_text");
  pending_.pack_start(pendingText_, Gtk::PACK_SHRINK);
  uploadNow_.set_name("voice_recording_upload_now");
  uploadNow_.set_label("Upload now");
  uploadNow_.set_relief(Gtk::RELIEF_NONE);
  // work_ is set near the end of the constructor, before the main loop can deliver a click.
  uploadNow_.signal_clicked().connect([this] { work_->uploadNow(); });
  pending_.pack_start(uploadNow_, Gtk::PACK_SHRINK);
  keepOutOfShowAll(pending_);
  column_.pack_start(pending_, Gtk::PACK_SHRINK);

  uncompressed_.set_name("voice_recording_uncompressed_notice");
  uncompressed_.set_text(
      "Audio compression was unavailable — saved as uncompressed audio, so the file is larger. The recording itself "
      "is complete.");
  uncompressed_.set_line_wrap(true);
  uncompressed_.set_justify(Gtk::JUSTIFY_CENTER);
  uncompressed_.set_no_show_all(true);
  column_.pack_start(uncompressed_, Gtk::PACK_SHRINK);

  save_.set_name("voice_recording_save");
  save_.set_halign(Gtk::ALIGN_CENTER);
  save_.get_style_context()->add_class("suggested-action");
  saveLabel_.set_name("voice_recording_save_label");
  saveContent_.pack_start(saveSpinner_, Gtk::PACK_SHRINK);
  saveContent_.pack_start(saveIcon_, Gtk::PACK_SHRINK);
  saveContent_.pack_start(saveLabel_, Gtk::PACK_SHRINK);
  save_.add(saveContent_);
  saveContent_.show();
  saveLabel_.show();
  saveSpinner_.set_no_show_all(true);
  saveIcon_.set_no_show_all(true);
  save_.signal_clicked().connect([this] { saveTapped(); });
  saved_.set_name("voice_recording_saved");
  saved_.set_halign(Gtk::ALIGN_CENTER);
  saved_.pack_start(*Gtk::make_managed<Gtk::Image>("emblem-ok-symbolic", Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  saved_.pack_start(*Gtk::make_managed<Gtk::Label>("Saved — processing in background"), Gtk::PACK_SHRINK);
  keepOutOfShowAll(saved_);
  column_.pack_start(save_, Gtk::PACK_SHRINK);
  column_.pack_start(saved_, Gtk::PACK_SHRINK);
  column_.property_margin_bottom() = 32;
  add_overlay(column_);

  record_.set_name("voice_recording_record_button");
  record_.set_relief(Gtk::RELIEF_NONE);
  record_.set_halign(Gtk::ALIGN_CENTER);
  record_.set_valign(Gtk::ALIGN_CENTER);
  // Also ahead of the default handler, but this one returns true: the theme's button is not drawn
  // at all, and drawRecordButton() has to draw the child itself.
  record_.signal_draw().connect(sigc::mem_fun(*this, &VoiceRecordingScreen::drawRecordButton), false);
  recordContent_.pack_start(recordIcon_, Gtk::PACK_EXPAND_WIDGET);
  recordContent_.pack_start(recordSpinner_, Gtk::PACK_EXPAND_WIDGET);
  recordIcon_.set_no_show_all(true);
  recordSpinner_.set_no_show_all(true);
  record_.add(recordContent_);
  record_.signal_clicked().connect([this] { recordTapped(); });
  add_overlay(record_);
  show_all();

  // Both animations and the blinking dot are stepped by the frame clock while the screen is shown.
  tick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    // A slide takes 300 milliseconds: from 0 to 0.55, after 150 of them, alignment_ is 0.55 *
    // 0.875, about 0.48. A negative alignmentStart_ means that none is running.
    if (alignmentStart_ >= 0) {
      const double t = (recorderScreenMillis() - alignmentStart_) / 300.0;
      alignment_ = alignmentFrom_ + (alignmentTo_ - alignmentFrom_) * recorderEaseOut(t);
      if (t >= 1) alignmentStart_ = -1;
      layoutRecordButton();
    }
    // The wide ring strokes cost whole frames on software rendering: about 20 repaints a second are enough for
    // the slow breathing and ripples, and leave the loop time for everything else.
    const std::int64_t now = recorderScreenMillis();
    if (now - lastAmbientPaint_ >= kAmbientRepaintMillis) {
      lastAmbientPaint_ = now;
      ambient_.queue_draw();
      if (statusDot_.get_visible()) statusDot_.queue_draw();
    }
    return true;
  });
  followScreenTheme(*this, [this](const ThemeData&) { applyTheme(); });
  platform::bindProvider(*this, container_, voiceRecordingStateProvider, [this](const VoiceRecordingState& state) {
    // Compared before state_ is overwritten, so an error text that stays the same over many
    // updates is shown as a toast once.
    const bool errorChanged = state.errorMessage != state_.errorMessage;
    state_ = state;
    refresh();
    // Until opened() has set ready_, errors make no toast; a leftover one is handled there.
    if (errorChanged && state_.errorMessage && ready_) showErrorToast(*this, *state_.errorMessage);
  });
  work_ = &platform::bindController(*this, container_, voiceRecordingScreenControllerProvider,
                                    [this](VoiceRecordingScreenController&) { follow(); });
  platform::spawn(scope_, following(this, scope_.token()));
}

void VoiceRecordingScreen::follow() {
  // Not yet in its window, the screen has no toast host nor navigator: it follows up once opened.
  if (!get_toplevel() || !get_toplevel()->get_is_toplevel()) return;
  bool home = false;
  for (const VoiceRecordingFollowUp& followUp : work_->takeFollowUps()) {
    if (followUp.notice) showNoticeToast(*this, *followUp.notice);
    home = home || followUp.home;
  }
  // After the loop, so that notices are raised while the screen is still in place, and several
  // requests to go home make one jump.
  if (home) platform::Navigator::of(*this).go(kRootLocation);
}

VoiceRecordingScreen::~VoiceRecordingScreen() {
  // First of all, so that coroutines and posted calls holding a bare pointer to the screen find
  // their token cancelled when they next run.
  scope_.cancel();
  if (tick_ && gobj()) remove_tick_callback(tick_);
}

// Null once the container is disposed, and otherwise whatever the provider's notifier holds, which
// can be null as well; callers test the result.
std::shared_ptr<VoiceRecordingNotifier> VoiceRecordingScreen::recording() const {
  if (container_.isDisposed()) return nullptr;
  return container_.notifier(voiceRecordingStateProvider).recording();
}

// Once the notifier is there and the first frame is drawn, the opening steps run.
platform::Future<void> VoiceRecordingScreen::following(VoiceRecordingScreen* self, Token owner) {
  platform::Future<std::shared_ptr<VoiceRecordingNotifier>> making = self->container_.future(voiceRecordingProvider);
  (void)co_await making;
  // The screen may have been destroyed during the wait, so `self` is not touched before this test.
  // The future's value is dropped; recording() fetches the notifier when needed.
  if (owner.isCancelled()) co_return;
  self->notifierMade_ = true;
  // Pairs with the first draw in drawAmbient(): each side sets its flag before it looks at the
  // other's, so whichever comes second schedules the opening, and it happens once.
  if (self->drawnOnce_) self->scheduleOpening();
}

// At the loop's default priority: the ambient area repaints every frame, which would starve an idle callback.
void VoiceRecordingScreen::scheduleOpening() {
  platform::postToMainLoop([this, owner = scope_.token()] {
    // The call may run after the screen is gone; the token was copied into it for this test.
    if (!owner.isCancelled()) opened();
  });
}

void VoiceRecordingScreen::opened() {
  std::shared_ptr<VoiceRecordingNotifier> notifier = recording();
  if (!notifier) return;
  ready_ = true;
  platform::spawn(scope_, notifier->warmUp());
  // Picks up what follow() left with the controller while the screen had no window.
  follow();
  const VoiceRecordingState& state = notifier->state();
  // An error with no audio behind it holds nothing to keep and is cleared. With 12 seconds
  // recorded the same status leads to the question below.
  if (state.status == VoiceRecordingStatus::error && state.durationSec == 0) {
    notifier->clear();
    return;
  }
  if (state.status != VoiceRecordingStatus::paused && state.status != VoiceRecordingStatus::error) return;
  if (state.durationSec > 0) askAboutInterrupted(state.durationSec);
}

void VoiceRecordingScreen::askAboutInterrupted(std::int64_t seconds) {
  // The controller decides whether the question is due; false ends it here.
  if (!work_->askAboutInterrupted()) return;
  platform::spawn(scope_, recovering(this, scope_.token(), seconds));
}

// Deletes only after two answers, "Discard" and then "Delete". "Keep", or backing out of the
// second dialog, changes nothing about the recording.
platform::Future<void> VoiceRecordingScreen::recovering(VoiceRecordingScreen* self, Token owner, std::int64_t seconds) {
  // The barrier does not close this dialog, so a stray click beside it is not taken as "Discard".
  ConfirmOptions keepOrDiscard{
      .title = "Unsaved recording found",
      .message = "A " + formatRecordingDuration(seconds) +
                 " recording was interrupted before it could be saved. Would you like to keep it or discard it?",
      .icon = "audio-input-microphone-symbolic",
      .confirmLabel = "Keep",
      .cancelLabel = "Discard",
      .destructive = false,
      .name = "voice_recording_recovery",
      .barrierDismissible = false};
  platform::Future<bool> asking = confirm(*self, keepOrDiscard);
  const bool keep = co_await asking;
  if (owner.isCancelled() || keep) co_return;
  ConfirmOptions deleting{
      .title = "Discard this recording?",
      .message = formatRecordingDuration(seconds) + " of audio will be permanently deleted. This cannot be undone.",
      .confirmLabel = "Delete",
      .cancelLabel = "Keep recording",
      .destructive = true,
      .filledConfirm = true,
      .name = "voice_recording_discard"};
  platform::Future<bool> confirming = confirm(*self, deleting);
  const bool discard = co_await confirming;
  if (owner.isCancelled() || !discard) co_return;
  self->work_->discard();
}

void VoiceRecordingScreen::recordTapped() {
  std::shared_ptr<VoiceRecordingNotifier> notifier = recording();
  if (!notifier) return;
  // The same look rules draw the button, so a tap does what the icon shows; the new status comes
  // back through the binding.
  switch (recordButtonLookFor(state_.status).action) {
    case RecordButtonAction::start:
      platform::spawn(scope_, notifier->startRecording());
      break;
    case RecordButtonAction::pause:
      platform::spawn(scope_, notifier->pauseRecording());
      break;
    case RecordButtonAction::resume:
      platform::spawn(scope_, notifier->resumeRecording());
      break;
    case RecordButtonAction::none:
      break;
  }
}

void VoiceRecordingScreen::saveTapped() { work_->save(); }

void VoiceRecordingScreen::leave() { work_->leave(); }

// Brings the widgets in line with state_ and transcriptShown_ and keeps no history beyond the
// slide and builtSave_, so it can be called again with nothing changed.
void VoiceRecordingScreen::refresh() {
  timer_.set_markup("<span size=\"xx-large\" weight=\"light\" font_features=\"tnum\">" +
                    formatMinutesSeconds(state_.durationSec) + "</span>");
  const RecorderStatusLine line = recorderStatusLineFor(state_.status);
  status_.set_text(line.text);
  statusDot_.set_visible(line.dot);
  banner_.set_visible(state_.modelStatus == ModelStatus::error);
  const bool ready = state_.modelStatus == ModelStatus::ready;
  toggleRow_.set_visible(ready);
  const bool transcript = ready && transcriptShown_;
  transcript_.set_visible(transcript);
  if (transcript) {
    std::string markup;
    const std::vector<SpeakerGroup> groups = groupedSegments(state_.segments);
    if (groups.empty() && state_.status != VoiceRecordingStatus::transcribing) {
      markup = state_.status == VoiceRecordingStatus::recording || state_.status == VoiceRecordingStatus::paused
                   ? "Listening… transcript will appear as you speak."
                   : "Tap record to start — your transcript will appear here.";
      markup = Glib::Markup::escape_text(markup);
    }
    for (const SpeakerGroup& group : groups) {
      if (!markup.empty()) markup += "\n\n";
      // Names and spoken text are escaped: a bare & or < in them would make the markup invalid.
      markup += "<span weight=\"semibold\" alpha=\"80%\" size=\"smaller\">" + Glib::Markup::escape_text(group.speaker) +
                "</span>  " + Glib::Markup::escape_text(group.finalText);
      if (!group.partialText.empty()) {
        markup += std::string(group.finalText.empty() ? "" : " ") + "<i><span alpha=\"60%\">" +
                  Glib::Markup::escape_text(group.partialText) + "</span></i>";
      }
    }
    transcript_.set_markup(markup);
  }
  const double target = transcript ? 0.55 : 0;
  // Compared with the target, not with alignment_, so a refresh in the middle of a slide does not
  // restart it. A new slide starts from where the button is, and turning back halfway makes no
  // jump.
  if (target != alignmentTo_) {
    alignmentFrom_ = alignment_;
    alignmentTo_ = target;
    alignmentStart_ = recorderScreenMillis();
  }
  pending_.set_visible(state_.pendingUploadCount >= 1);
  if (state_.pendingUploadCount >= 1) pendingText_.set_text(pendingUploadsText(state_.pendingUploadCount));
  uncompressed_.set_visible(state_.savedUncompressed);

  const RecorderSaveLook look = recorderSaveLookFor(state_);
  // State changes often while recording, the running time alone sees to that; the save widgets are
  // touched only when their look differs from the one built.
  if (look != builtSave_) {
    builtSave_ = look;
    const bool saved = look.kind == RecorderSaveLook::Kind::saved;
    save_.set_visible(!saved);
    saved_.set_visible(saved);
    saveLabel_.set_text(look.label);
    saveSpinner_.set_visible(look.kind == RecorderSaveLook::Kind::saving);
    if (look.kind == RecorderSaveLook::Kind::saving) saveSpinner_.start();
    saveIcon_.set_visible(!look.icon.empty());
    if (!look.icon.empty()) saveIcon_.set_from_icon_name(look.icon, Gtk::ICON_SIZE_BUTTON);
    save_.set_sensitive(look.enabled);
  }
  const RecordButtonLook button = recordButtonLookFor(state_.status);
  record_.set_sensitive(button.action != RecordButtonAction::none);
  recordIcon_.set_visible(!button.busy);
  recordSpinner_.set_visible(button.busy);
  if (button.busy) recordSpinner_.start();
  if (!button.busy) recordIcon_.set_from_icon_name(button.icon, Gtk::ICON_SIZE_DIALOG);
  // A diameter of 132 gives an icon of 55 pixels. on_size_allocate() repeats this for a new size,
  // as no state change comes with it.
  recordIcon_.set_pixel_size(static_cast<int>(buttonDiameter_ * 0.42));
  nameIconControl(record_, button.action == RecordButtonAction::pause    ? "Pause recording"
                           : button.action == RecordButtonAction::resume ? "Resume recording"
                                                                         : "Start recording");
  // The tones depend on the status as well as on the theme, so the colours are set again here.
  applyTheme();
}

void VoiceRecordingScreen::applyTheme() {
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  status_.override_color(Gdk::RGBA(recorderToneColor(recorderStatusLineFor(state_.status).tone, scheme).css()));
  bannerText_.override_color(Gdk::RGBA(scheme.onErrorContainer.css()));
  const RecordButtonLook button = recordButtonLookFor(state_.status);
  const Color on = button.tone == RecorderTone::error ? scheme.onError : scheme.onPrimary;
  recordIcon_.override_color(Gdk::RGBA(on.css()));
  queue_draw();
}

void VoiceRecordingScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Overlay::on_size_allocate(allocation);
  const double diameter = recordButtonDiameter(std::min(allocation.get_width(), allocation.get_height()));
  // Setting the button's size leads to another allocation; its diameter is the same, which ends
  // the round here.
  if (std::abs(diameter - buttonDiameter_) >= 1) {
    buttonDiameter_ = diameter;
    // A size request made during allocation would be lost: it goes in the next turn.
    platform::runLater(scope_, [this] {
      recordIcon_.set_pixel_size(static_cast<int>(buttonDiameter_ * 0.42));
      layoutRecordButton();
    });
  }
}

void VoiceRecordingScreen::layoutRecordButton() {
  const int diameter = static_cast<int>(buttonDiameter_);
  record_.set_size_request(diameter, diameter);
  // Centred, then moved down by the alignment's share of the free height (a top margin moves the centre by half).
  const double free = std::max(0.0, get_allocated_height() - buttonDiameter_);
  // In a height of 800 with a diameter of 132, 668 are free; an alignment of 0.55 makes the margin
  // 367 and moves the centre down by about 184.
  record_.set_margin_top(static_cast<int>(alignment_ * free));
}

bool VoiceRecordingScreen::drawAmbient(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!drawnOnce_) {
    drawnOnce_ = true;
    if (notifierMade_) scheduleOpening();
  }
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  const double width = ambient_.get_allocated_width();
  const double height = ambient_.get_allocated_height();
  const double shortest = std::min(width, height);
  const double b = recordButtonDiameter(shortest);
  // A diameter despite its name: the outermost ring spans 1.15 times the shorter side and so runs
  // past the edge.
  const double rMax = shortest * 1.15;
  const bool recordingNow = state_.status == VoiceRecordingStatus::recording;
  const bool live = recordingNow || state_.status == VoiceRecordingStatus::paused;
  const Color accent = recordingNow ? scheme.error : scheme.primary;
  const std::int64_t now = recorderScreenMillis();
  const double breath = recorderPingPong(now, 2400);
  const double ripple = (now % 2800) / 2800.0;
  const double amplitude = recording() ? recording()->amplitudeDb() : -60;
  const double level = ambientLevel(state_.status, amplitude, breath, smoothed_);
  const double cx = width / 2;
  // The button's centre as layoutRecordButton() places it: moved by half of the margin set there.
  // The two must change together, or the rings drift off the button.
  const double cy = height / 2 + alignment_ * std::max(0.0, height - b) / 2;
  if (live) {
    auto glow = Cairo::RadialGradient::create(cx, cy, 0, cx, cy, shortest * 0.75);
    // The glow's opacity is 0.08 at level 0 and 0.26 at level 1, fading to nothing at three
    // quarters of the shorter side.
    glow->add_color_stop_rgba(0, accent.red() / 255.0, accent.green() / 255.0, accent.blue() / 255.0,
                              std::clamp(0.18 * level + 0.08, 0.0, 1.0));
    glow->add_color_stop_rgba(1, accent.red() / 255.0, accent.green() / 255.0, accent.blue() / 255.0, 0);
    cr->set_source(glow);
    cr->paint();
    // Paused rings keep a fixed faint strength; while recording they go from 0.3 to 1 with a level
    // of 0 to 1.
    const double intensity = recordingNow ? 0.7 * level + 0.3 : 0.25;
    for (int i = 0; i < 6; ++i) {
      // Six rings a sixth of a cycle apart; p is how far out a ring is. With ripple 0.5 the fourth
      // one, 0.5 + 3 / 6, wraps to 0 and starts at the button again.
      const double p = std::fmod(ripple + i / 6.0, 1.0);
      // Fades in over the first 15 percent and out over the rest, so a ring appears and wraps
      // without a jump: p of 0.075 and of 0.575 both give 0.5.
      const double envelope = p < 0.15 ? p / 0.15 : std::clamp(1 - (p - 0.15) / 0.85, 0.0, 1.0);
      const double diameter = b + (rMax - b) * p;
      cr->set_line_width(3 + 5 * (1 - p));
      recorderSource(cr, accent, intensity * 0.3 * envelope);
      cr->arc(cx, cy, diameter / 2, 0, 2 * M_PI);
      cr->stroke();
    }
  }
  recorderSource(cr, accent, 0.14 + 0.2 * level);
  cr->arc(cx, cy, (1.2 + 0.35 * level) * b / 2, 0, 2 * M_PI);
  cr->fill();
  return true;
}

bool VoiceRecordingScreen::drawRecordButton(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  const RecordButtonLook button = recordButtonLookFor(state_.status);
  // Busy comes before the tone, so a busy button is neutral whatever its status.
  const Color fill = button.busy                          ? scheme.surfaceContainerHighest
                     : button.tone == RecorderTone::error ? scheme.error
                                                          : scheme.primary;
  const double w = record_.get_allocated_width();
  const double h = record_.get_allocated_height();
  const double radius = std::min(w, h) / 2;
  // Cairo has no blur: the shadow is a few rings of falling opacity.
  const bool recordingNow = state_.status == VoiceRecordingStatus::recording;
  const double blur = recordingNow ? 28 : 14;
  const double spread = recordingNow ? 2 : 0;
  // Discs, largest first, so their opacities build up towards the middle. With a radius of 66 and
  // no recording running they reach 66, 64.25, 62.5 and 60.75.
  for (int ring = 4; ring >= 1; --ring) {
    recorderSource(cr, fill, 0.35 / 4);
    cr->arc(w / 2, h / 2 + 2, std::max(0.0, radius - blur / 2 + spread + blur * ring / 8), 0, 2 * M_PI);
    cr->fill();
  }
  recorderSource(cr, fill, 1);
  // Inset by half the blur to leave room for the shadow inside the button, so the disc is smaller
  // while recording: 52 against 59 for a radius of 66.
  cr->arc(w / 2, h / 2, std::max(0.0, radius - blur / 2), 0, 2 * M_PI);
  cr->fill();
  if (Gtk::Widget* child = record_.get_child()) record_.propagate_draw(*child, cr);
  return true;
}

bool VoiceRecordingScreen::drawStatusDot(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  // Opacity goes from 0.3 to 1 and back in 1.8 seconds; the colour is the error tone whatever tone
  // the status text has.
  recorderSource(cr, recorderToneColor(RecorderTone::error, scheme),
                 0.3 + 0.7 * recorderPingPong(recorderScreenMillis(), 900));
  cr->arc(kScreenDotSize / 2.0, kScreenDotSize / 2.0, kScreenDotSize / 2.0, 0, 2 * M_PI);
  cr->fill();
  return true;
}

}  // namespace tessarel
