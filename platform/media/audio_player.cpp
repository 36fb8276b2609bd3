/*
 * Plays audio through libmpv, whose functions are looked up by name in the library
 * AudioPlaybackBackend holds. Commands go straight to mpv, and results come back as events: mpv's
 * thread calls onWakeup(), which queues an idle source on the main loop, and there drain() passes
 * each event to handle(), which updates the values the getters return. Wakeup is shared between
 * the two threads, and its mutex guards the player pointer and the source id. A play() or pause()
 * therefore shows in playing() only once mpv has reported it.
 */
#include "platform/media/audio_player.h"

#include <dlfcn.h>
#include <glib.h>

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/media/audio_playback_backend.h"

namespace tessarel::platform {
namespace {

// The part of libmpv's stable client API (client.h, API version 2) used here, declared so that nothing links or
// compiles against the library: it is opened at run time.
struct MpvHandle;
// These numbers and the struct layouts below cross the library boundary, so values, field types
// and field order must match libmpv's own; the compiler cannot check them.
enum MpvFormat : int { kFormatNone = 0, kFormatFlag = 3, kFormatDouble = 5 };
enum MpvEventId : int {
  kEventNone = 0,
  kEventShutdown = 1,
  kEventEndFile = 7,
  kEventFileLoaded = 8,
  kEventPropertyChange = 22
};
enum MpvEndFileReason : int { kEndEof = 0, kEndError = 4 };
struct MpvEvent {
  int eventId;
  int error;
  std::uint64_t replyUserdata;
  void* data;
};
struct MpvEventProperty {
  const char* name;
  int format;
  void* data;
};
struct MpvEventEndFile {
  int reason;
  int error;
};

struct MpvApi {
  MpvHandle* (*create)();
  int (*initialize)(MpvHandle*);
  int (*setOptionString)(MpvHandle*, const char*, const char*);
  int (*setPropertyString)(MpvHandle*, const char*, const char*);
  int (*command)(MpvHandle*, const char**);
  int (*observeProperty)(MpvHandle*, std::uint64_t, const char*, int);
  MpvEvent* (*waitEvent)(MpvHandle*, double);
  void (*setWakeupCallback)(MpvHandle*, void (*)(void*), void*);
  void (*terminateDestroy)(MpvHandle*);
  const char* (*errorString)(int);
};

// Function is deduced from the field passed as target, so the address takes on that field's
// signature unchecked. A missing symbol throws, so a partly filled table never leaves mpvApi().
template <class Function>
void bind(void* library, const char* name, Function& target) {
  target = reinterpret_cast<Function>(dlsym(library, name));
  if (!target) throw AudioPlaybackUnavailable(std::string("libmpv lacks ") + name);
}

const MpvApi& mpvApi() {
  // A static whose initialiser throws stays uninitialised, so a failed lookup is tried again on
  // the next call; after a success the table stays for the rest of the process.
  static const MpvApi api = [] {
    void* library = AudioPlaybackBackend::requireLibrary();
    MpvApi bound{};
    bind(library, "mpv_create", bound.create);
    bind(library, "mpv_initialize", bound.initialize);
    bind(library, "mpv_set_option_string", bound.setOptionString);
    bind(library, "mpv_set_property_string", bound.setPropertyString);
    bind(library, "mpv_command", bound.command);
    bind(library, "mpv_observe_property", bound.observeProperty);
    bind(library, "mpv_wait_event", bound.waitEvent);
    bind(library, "mpv_set_wakeup_callback", bound.setWakeupCallback);
    bind(library, "mpv_terminate_destroy", bound.terminateDestroy);
    bind(library, "mpv_error_string", bound.errorString);
    return bound;
  }();
  return api;
}

// What mpv's thread wakes: the player while it lives. The wake-up hops to the main loop, which drains the events.
struct Wakeup {
  std::mutex mutex;
  class MpvAudioPlayer* player = nullptr;
  guint source = 0;
};

class MpvAudioPlayer : public AudioPlayer {
 public:
  MpvAudioPlayer() : api_(mpvApi()), wakeup_(std::make_shared<Wakeup>()) {
    handle_ = api_.create();
    if (!handle_) throw std::runtime_error("mpv could not be created");
    api_.setOptionString(handle_, "video", "no");
    api_.setOptionString(handle_, "vo", "null");
    api_.setOptionString(handle_, "idle", "yes");
    // The end of a track stays loaded, so that it can be played again from its start.
    api_.setOptionString(handle_, "keep-open", "yes");
    api_.setOptionString(handle_, "pause", "yes");
    api_.setOptionString(handle_, "terminal", "no");
    // Without a sound device the track still plays through silently, so the controls keep their meaning.
    api_.setOptionString(handle_, "audio-fallback-to-null", "yes");
    if (const int error = api_.initialize(handle_); error < 0) {
      // The destructor does not run when a constructor throws, so the handle has to be released
      // here.
      api_.terminateDestroy(handle_);
      throw std::runtime_error(std::string("mpv could not start: ") + api_.errorString(error));
    }
    // The numbers 1 to 5 are only distinct ids; handle() tells the properties apart by name.
    api_.observeProperty(handle_, 1, "time-pos", kFormatDouble);
    api_.observeProperty(handle_, 2, "duration", kFormatDouble);
    api_.observeProperty(handle_, 3, "pause", kFormatFlag);
    api_.observeProperty(handle_, 4, "eof-reached", kFormatFlag);
    api_.observeProperty(handle_, 5, "paused-for-cache", kFormatFlag);
    // Set before the callback is installed, because onWakeup() ignores wake-ups while player is
    // null and their events would then wait for the next one.
    wakeup_->player = this;
    // The heap copy is the wake-up's own reference; mpv's thread only reads it.
    wakeupRef_ = std::make_unique<std::shared_ptr<Wakeup>>(wakeup_);
    api_.setWakeupCallback(handle_, &MpvAudioPlayer::onWakeup, wakeupRef_.get());
  }

  ~MpvAudioPlayer() override {
    {
      // Under the lock, no wake-up can queue a source between clearing player and removing the one
      // already queued. The lock is released before the calls into mpv, so that a callback waiting
      // for it can finish.
      std::lock_guard lock(wakeup_->mutex);
      wakeup_->player = nullptr;
      if (wakeup_->source) g_source_remove(wakeup_->source);
      wakeup_->source = 0;
    }
    api_.setWakeupCallback(handle_, nullptr, nullptr);
    api_.terminateDestroy(handle_);
    if (pendingLoad_) pendingLoad_->completeError(std::make_exception_ptr(CancelledError()));
  }

  Future<void> loadUrl(std::string url) override { return load(std::move(url)); }
  Future<void> loadFile(std::string path) override { return load(std::move(path)); }

  void play() override { api_.setPropertyString(handle_, "pause", "no"); }
  void pause() override { api_.setPropertyString(handle_, "pause", "yes"); }
  void seek(Milliseconds position) override {
    // mpv takes seconds: 1500 ms becomes 1.5, counted from the start of the track because of
    // "absolute".
    const std::string seconds = std::to_string(static_cast<double>(position.count()) / 1000.0);
    const char* arguments[] = {"seek", seconds.c_str(), "absolute", nullptr};
    api_.command(handle_, arguments);
  }

  bool playing() const override { return playing_; }
  AudioProcessingState processingState() const override { return processing_; }
  Milliseconds position() const override { return position_; }
  std::optional<Milliseconds> duration() const override { return duration_; }

 private:
  Future<void> load(std::string source) {
    if (pendingLoad_) pendingLoad_->completeError(std::make_exception_ptr(CancelledError()));
    pendingLoad_.emplace();
    // Taken before the command, because fail() empties pendingLoad_ when mpv refuses it; the
    // caller then gets a future that has already failed.
    Future<void> loaded = pendingLoad_->future();
    processing_ = AudioProcessingState::loading;
    const char* arguments[] = {"loadfile", source.c_str(), "replace", nullptr};
    if (const int error = api_.command(handle_, arguments); error < 0) {
      fail(api_.errorString(error));
    }
    changed();
    return loaded;
  }

  void fail(const std::string& reason) {
    processing_ = AudioProcessingState::idle;
    if (!pendingLoad_) return;
    Completer<void> failed = std::move(*pendingLoad_);
    // Emptied before completing, so that a load() started in response would keep its own
    // completer.
    pendingLoad_.reset();
    failed.completeError(std::make_exception_ptr(std::runtime_error(reason)));
  }

  static void onWakeup(void* data) {
    const std::shared_ptr<Wakeup>& wakeup = *static_cast<std::shared_ptr<Wakeup>*>(data);
    std::lock_guard lock(wakeup->mutex);
    // One queued source is enough, since drain() empties the whole queue: ten wake-ups before it
    // runs lead to one run.
    if (!wakeup->player || wakeup->source) return;
    // The mutex is still held here, so the idle function cannot clear source before its id is
    // stored. Otherwise a late store could leave a stale id, and later wake-ups would be dropped.
    wakeup->source = g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](void* raw) -> gboolean {
          Wakeup* target = static_cast<std::shared_ptr<Wakeup>*>(raw)->get();
          MpvAudioPlayer* player = nullptr;
          {
            std::lock_guard lock(target->mutex);
            // Cleared before draining, so that an event arriving during drain() can queue another
            // run instead of being left behind.
            target->source = 0;
            player = target->player;
          }
          if (player) player->drain();
          return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<Wakeup>(wakeup), [](void* raw) { delete static_cast<std::shared_ptr<Wakeup>*>(raw); });
  }

  // Main loop: every event mpv has queued.
  void drain() {
    bool any = false;
    for (;;) {
      // A timeout of 0 returns at once, with kEventNone when the queue is empty. The event belongs
      // to mpv and lasts until the next waitEvent(), so handle() must copy what it keeps.
      MpvEvent* event = api_.waitEvent(handle_, 0);
      if (!event || event->eventId == kEventNone) break;
      any = true;
      handle(*event);
    }
    if (any) changed();
  }

  void handle(const MpvEvent& event) {
    switch (event.eventId) {
      case kEventFileLoaded:
        processing_ = AudioProcessingState::ready;
        if (pendingLoad_) {
          Completer<void> done = std::move(*pendingLoad_);
          pendingLoad_.reset();
          done.complete();
        }
        break;
      case kEventEndFile: {
        const auto* end = static_cast<const MpvEventEndFile*>(event.data);
        // Other reasons, such as the old track being stopped by a "replace" load, must not fail
        // the load now pending.
        if (end && end->reason == kEndError) fail(api_.errorString(end->error));
        break;
      }
      case kEventPropertyChange: {
        const auto* property = static_cast<const MpvEventProperty*>(event.data);
        if (!property) break;
        const std::string name = property->name ? property->name : "";
        // mpv sends kFormatNone when a property has no value, such as the duration with no track
        // loaded; number is then 0 and flag false.
        const bool set = property->format != kFormatNone && property->data;
        const double number = set && property->format == kFormatDouble ? *static_cast<double*>(property->data) : 0;
        const bool flag = set && property->format == kFormatFlag && *static_cast<int*>(property->data) != 0;
        if (name == "time-pos") {
          position_ = Milliseconds(static_cast<std::int64_t>(number * 1000));
        } else if (name == "duration") {
          // Fractions are cut off, not rounded: 12.3456 s gives 12345 ms. An unset duration
          // becomes nullopt, while an unset position becomes 0.
          duration_ = set ? std::optional(Milliseconds(static_cast<std::int64_t>(number * 1000))) : std::nullopt;
        } else if (name == "pause") {
          playing_ = set && !flag;
        } else if (name == "eof-reached") {
          // A false flag only takes back completed, for instance after seeking back from the end;
          // it leaves idle or loading alone. The cache flag below is guarded the same way.
          if (flag) {
            processing_ = AudioProcessingState::completed;
          } else if (processing_ == AudioProcessingState::completed) {
            processing_ = AudioProcessingState::ready;
          }
        } else if (name == "paused-for-cache") {
          if (flag) {
            processing_ = AudioProcessingState::buffering;
          } else if (processing_ == AudioProcessingState::buffering) {
            processing_ = AudioProcessingState::ready;
          }
        }
        break;
      }
      default:
        break;
    }
  }

  const MpvApi& api_;
  MpvHandle* handle_ = nullptr;
  std::shared_ptr<Wakeup> wakeup_;
  // What mpv's thread is given; it outlives every callback (terminateDestroy runs first).
  std::unique_ptr<std::shared_ptr<Wakeup>> wakeupRef_;
  // Holds a value from load() until the file is loaded or fails, so at most one load waits at a
  // time.
  std::optional<Completer<void>> pendingLoad_;
  bool playing_ = false;
  AudioProcessingState processing_ = AudioProcessingState::idle;
  Milliseconds position_{0};
  std::optional<Milliseconds> duration_;
};

}  // namespace

std::unique_ptr<AudioPlayer> createMpvAudioPlayer() { return std::make_unique<MpvAudioPlayer>(); }

}  // namespace tessarel::platform
