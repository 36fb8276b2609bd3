/*
 * Records from the PulseAudio server and sends the sound to the application as binary messages,
 * while calls on a method channel start and stop it. A call that needs the server passes through
 * withServer, which runs its continuation at once when the context is ready and otherwise queues
 * it until the connect succeeds or fails. One context and at most one stream exist at a time; the
 * stream's callbacks fill pending_, which is cut into even chunks. Teardown runs stream first,
 * then context, then loop, since each is built on the next.
 */
#include "plugins/audio_recorder/audio_recorder_plugin.h"

#include <glib.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/glib-mainloop.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plugins/audio_recorder/pulse_library.h"

namespace {

constexpr const char* kChannel = "tessarel/audio_recorder";
// Raw PCM chunks, one message each; an empty message says the capture ended.
constexpr const char* kPcmChannel = "tessarel/audio_recorder/pcm";
// A server on the local machine answers at once; one that accepts and never answers would otherwise hold the
// caller for the library's own half-minute.
constexpr guint kConnectSeconds = 4;

// A missing key, a string or a fraction such as 16000.0 gives the fallback rather than an error;
// range checks are left to the caller.
int recorderInteger(const engine::MethodCall& call, const char* key, int fallback) {
  if (!call.arguments.is_object()) return fallback;
  auto value = call.arguments.find(key);
  return value != call.arguments.end() && value->is_number_integer() ? value->get<int>() : fallback;
}

// Capture from the sound server on the GLib main loop: the server's callbacks run there, so nothing is shared
// with another thread.
class RecorderPlugin {
 public:
  // The sound server's library is opened, and its loop made, only when a call first needs the server.
  explicit RecorderPlugin(engine::Messenger& messenger) : messenger_(messenger) {}
  // The server's callbacks and the timer carry a raw `this`, so the object must stay at one
  // address.
  RecorderPlugin(const RecorderPlugin&) = delete;
  RecorderPlugin& operator=(const RecorderPlugin&) = delete;
  ~RecorderPlugin() {
    endStream(false);
    dropContext();
    if (loop_) pa_glib_mainloop_free(loop_);
  }

  void handle(const engine::MethodCall& call, const engine::MethodResult& result) {
    if (call.method == "hasPermission") {
      // The continuation may run after handle has returned, so it holds its own copy of the
      // result.
      withServer([this, result](bool connected) {
        if (!connected) {
          result.success(false);
          return;
        }
        countSources(result);
      });
    } else if (call.method == "start") {
      const int rate = recorderInteger(call, "sampleRate", 16000);
      const int channels = recorderInteger(call, "numChannels", 1);
      // Checked before the server is reached, so a bad request opens neither library nor
      // connection.
      if (rate < 8000 || rate > 96000 || channels < 1 || channels > 2) {
        result.error("bad_arguments", "Capture takes 8000 to 96000 Hz and one or two channels");
        return;
      }
      withServer([this, result, rate, channels](bool connected) {
        if (!connected) {
          result.error("no_sound_server", "No sound server to record from: " + lastFailure_);
          return;
        }
        startStream(rate, channels, result);
      });
    } else if (call.method == "stop") {
      // Succeeds as well when nothing is being recorded; the end mark goes out before the answer.
      endStream(true);
      result.success();
    } else if (call.method == "dispose") {
      endStream(true);
      // The loop stays, so a later call can connect again on it.
      dropContext();
      result.success();
    } else {
      result.notImplemented();
    }
  }

 private:
  // Runs `then` once the context is ready (true) or could not connect (false, the reason in lastFailure_).
  void withServer(std::function<void(bool)> then) {
    if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY) {
      then(true);
      return;
    }
    // After a failed open some entries of the function table are null, so this must come before
    // the first call into the library.
    if (const std::string& failure = tessarel::plugins::pulseLibrary().failure; !failure.empty()) {
      lastFailure_ = failure;
      then(false);
      return;
    }
    waiting_.push_back(std::move(then));
    // A context that exists here is still connecting, as a failed one is dropped; the new caller
    // just waits for the same outcome.
    if (context_) return;
    if (!loop_) loop_ = pa_glib_mainloop_new(nullptr);
    context_ = pa_context_new(pa_glib_mainloop_get_api(loop_), "Tessarel");
    pa_context_set_state_callback(context_, &RecorderPlugin::onContextState, this);
    // With this flag the client library does not start a server itself when none is running.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      contextFailed();
      return;
    }
    connectLimit_ = g_timeout_add_seconds(kConnectSeconds, &RecorderPlugin::onConnectLimit, this);
  }

  static gboolean onConnectLimit(gpointer self) {
    auto* plugin = static_cast<RecorderPlugin*>(self);
    // The source ends by the return value below; clearing the id first keeps contextFailed from
    // removing it a second time.
    plugin->connectLimit_ = 0;
    plugin->contextFailed("the sound server did not answer");
    return G_SOURCE_REMOVE;
  }

  void endConnectLimit() {
    if (connectLimit_ != 0) g_source_remove(connectLimit_);
    connectLimit_ = 0;
  }

  static void onContextState(pa_context* context, void* self) {
    auto* plugin = static_cast<RecorderPlugin*>(self);
    switch (pa_context_get_state(context)) {
      case PA_CONTEXT_READY:
        plugin->endConnectLimit();
        plugin->settle(true);
        break;
      case PA_CONTEXT_FAILED:
      case PA_CONTEXT_TERMINATED:
        plugin->contextFailed();
        break;
      default:
        break;
    }
  }

  void contextFailed(std::string reason = {}) {
    endConnectLimit();
    // The error text is read from the context, so it has to be taken before dropContext clears it.
    lastFailure_ = reason.empty() ? pa_strerror(pa_context_errno(context_)) : std::move(reason);
    g_warning("Audio recorder: the sound server cannot be reached (%s)", lastFailure_.c_str());
    // A context can also fail in the middle of a capture; the application then gets the end mark.
    endStream(true);
    dropContext();
    // Last, with the context already gone, so a continuation that calls withServer again begins a
    // new connect.
    settle(false);
  }

  void settle(bool connected) {
    // The list is moved out first because a continuation may queue another one while this loop
    // runs.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& then : waiting) then(connected);
  }

  void dropContext() {
    endConnectLimit();
    if (!context_) return;
    // Disconnecting moves the context to the terminated state, which would lead back into
    // contextFailed if the callback were still set.
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }

  // A microphone is there when the server has a source that is no sink's monitor.
  void countSources(const engine::MethodResult& result) {
    struct Count {
      engine::MethodResult result;
      int sources = 0;
    };
    // Lives on the heap until the listing's closing call deletes it, since the replies arrive
    // after this method returns.
    auto* count = new Count{result};
    pa_operation* operation = pa_context_get_source_info_list(
        context_,
        [](pa_context*, const pa_source_info* info, int last, void* data) {
          auto* counting = static_cast<Count*>(data);
          // The server's list comes as one call per source with `last` at 0, then a call with
          // another value that ends it. One microphone and one sink monitor count as 1, so the
          // answer is true.
          if (last == 0 && info) {
            if (info->monitor_of_sink == PA_INVALID_INDEX) ++counting->sources;
            return;
          }
          if (counting->sources == 0) g_warning("Audio recorder: the sound server has no microphone source");
          counting->result.success(counting->sources > 0);
          delete counting;
        },
        count);
    if (!operation) {
      delete count;
      result.success(false);
      return;
    }
    // Gives up only this reference; the request carries on and still calls back.
    pa_operation_unref(operation);
  }

  void startStream(int rate, int channels, const engine::MethodResult& result) {
    // A new start replaces a running capture without an end mark.
    endStream(false);
    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<uint32_t>(rate), static_cast<uint8_t>(channels)};
    stream_ = pa_stream_new(context_, "Voice recording", &spec, nullptr);
    if (!stream_) {
      result.error("start_failed", pa_strerror(pa_context_errno(context_)));
      return;
    }
    // The answer is held back until the stream is ready, fails or is ended.
    starting_ = std::make_unique<engine::MethodResult>(result);
    // A tenth of a second per chunk.
    pa_buffer_attr attributes{};
    // The largest value leaves the buffer's upper limit to the server.
    attributes.maxlength = static_cast<uint32_t>(-1);
    // Two bytes a sample: 16000 Hz mono gives 16000 * 1 * 2 / 10 = 3200 bytes.
    chunkBytes_ = static_cast<std::size_t>(rate * channels * 2 / 10);
    attributes.fragsize = static_cast<uint32_t>(chunkBytes_);
    // Drops what a replaced capture left behind, which endStream(false) does not clear.
    pending_.clear();
    pa_stream_set_state_callback(stream_, &RecorderPlugin::onStreamState, this);
    pa_stream_set_read_callback(stream_, &RecorderPlugin::onReadable, this);
    if (pa_stream_connect_record(stream_, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY) < 0) streamFailed();
  }

  static void onStreamState(pa_stream* stream, void* self) {
    auto* plugin = static_cast<RecorderPlugin*>(self);
    switch (pa_stream_get_state(stream)) {
      case PA_STREAM_READY:
        if (plugin->starting_) plugin->starting_->success();
        // Once this is empty, a later end of the stream no longer reports a failed start.
        plugin->starting_.reset();
        break;
      case PA_STREAM_FAILED:
      case PA_STREAM_TERMINATED:
        plugin->streamFailed();
        break;
      default:
        break;
    }
  }

  void streamFailed() {
    const std::string reason = pa_strerror(pa_context_errno(context_));
    g_warning("Audio recorder: capture ended (%s)", reason.c_str());
    if (starting_) starting_->error("start_failed", reason);
    // Emptied before endStream, which would otherwise answer the same call again.
    starting_.reset();
    endStream(true);
  }

  static void onReadable(pa_stream* stream, size_t, void* self) {
    auto* plugin = static_cast<RecorderPlugin*>(self);
    const void* data = nullptr;
    size_t length = 0;
    while (pa_stream_readable_size(stream) > 0) {
      // Length 0 means the buffer is empty, and then there is no fragment to drop.
      if (pa_stream_peek(stream, &data, &length) < 0 || length == 0) return;
      // A hole (no data for a stretch) carries no samples; only real data is kept.
      if (data) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        plugin->pending_.insert(plugin->pending_.end(), bytes, bytes + length);
      }
      pa_stream_drop(stream);
    }
    // The server hands over what it has, in blocks of its own; the application gets even chunks.
    std::size_t sent = 0;
    // With chunks of 3200 bytes and 7000 pending, two go out and 600 wait for the next read.
    while (plugin->pending_.size() - sent >= plugin->chunkBytes_) {
      const auto from = plugin->pending_.begin() + static_cast<std::ptrdiff_t>(sent);
      plugin->messenger_.send(kPcmChannel,
                              engine::Bytes(from, from + static_cast<std::ptrdiff_t>(plugin->chunkBytes_)));
      sent += plugin->chunkBytes_;
    }
    plugin->pending_.erase(plugin->pending_.begin(), plugin->pending_.begin() + static_cast<std::ptrdiff_t>(sent));
  }

  // Ends the capture; `tell` sends the end mark when one was running.
  void endStream(bool tell) {
    if (!stream_) return;
    // Cleared before the disconnect, whose change of state would otherwise come back through
    // streamFailed.
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
    if (starting_) starting_->error("start_failed", "The capture was stopped before it started");
    starting_.reset();
    if (!tell) return;
    // The remainder goes out as a last, shorter chunk. It is skipped when empty, because an empty
    // message would read as the end mark.
    if (!pending_.empty()) messenger_.send(kPcmChannel, std::move(pending_));
    pending_.clear();
    messenger_.send(kPcmChannel, engine::Bytes{});
  }

  engine::Messenger& messenger_;
  pa_glib_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  // Set only while a start waits for its answer.
  std::unique_ptr<engine::MethodResult> starting_;
  std::size_t chunkBytes_ = 3200;
  engine::Bytes pending_;  // read from the server, not yet a whole chunk
  // Continuations queued while a connect is under way.
  std::vector<std::function<void(bool)>> waiting_;
  std::string lastFailure_;
  guint connectLimit_ = 0;  // the time limit of the connect under way
};

}  // namespace

void audio_recorder_plugin_register_with_registrar(engine::PluginRegistrar* registrar) {
  // The registrar keeps the plugin alive; the handler holds it weakly and ignores calls that come
  // after it is gone.
  auto plugin = std::make_shared<RecorderPlugin>(registrar->messenger());
  registrar->keep(plugin);
  registrar->addChannel(kChannel).setMethodCallHandler(
      [weak = std::weak_ptr<RecorderPlugin>(plugin)](engine::MethodCall call, engine::MethodResult result) {
        if (auto alive = weak.lock()) alive->handle(call, result);
      });
}
