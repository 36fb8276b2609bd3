/*
 * Turns method-channel traffic with a native speech recogniser into a stream of transcript
 * segments. Audio goes out as base64 text through pushPcm; results come back as calls on a second
 * channel, whose handler parses them and adds them to segments_. That handler is set by start and
 * removed by stop, so segments flow only between the two. Failures take one of two paths through
 * calling: that of start reaches the caller, those of pushPcm and stop end in the log.
 */
#include "shared/src/services/speech/apple_speech_backend.h"

#include <glib.h>

#include <string_view>
#include "platform/async/owned_work.h"
#include "platform/channels/plugin_channel.h"
#include "platform/json/format_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

using engine::MethodResponse;

// The message of a failed call, for the log.
std::string failureOf(const MethodResponse& response) {
  if (response.kind == MethodResponse::Kind::notImplemented) return "not implemented";
  return response.message.empty() ? response.code : response.message;
}

platform::Future<bool> askAvailability(platform::ChannelTransport* transport) {
  if (!transport) co_return false;
  // The channel lives in the coroutine's frame, so it lasts until the reply has been read.
  platform::PluginChannel channel(*transport, AppleSpeechBackend::kChannel);
  platform::Future<MethodResponse> asking = channel.invoke("isAvailable");
  const MethodResponse response = co_await asking;
  switch (response.kind) {
    case MethodResponse::Kind::notImplemented:
      co_return false;
    case MethodResponse::Kind::error:
      logWarning("[AppleSpeech] isAvailable failed: " + failureOf(response));
      co_return false;
    case MethodResponse::Kind::success:
      break;
  }
  // A null reply counts as unavailable, while any other non-boolean, such as "yes" or 1, throws
  // into the future.
  if (response.result.is_null()) co_return false;
  if (!response.result.is_boolean()) throw FormatError("The realtime recogniser's availability is no boolean");
  co_return response.result.get<bool>();
}

// A call whose failure either reaches the caller or is only logged.
platform::Future<void> calling(platform::Future<MethodResponse> call, bool failureReachesCaller, std::string what) {
  const MethodResponse response = co_await call;
  if (response.kind == MethodResponse::Kind::success) co_return;
  // Called only for the error it raises from a failed response; the result itself is dropped.
  if (failureReachesCaller) (void)platform::PluginChannel::resultOf(response);
  logWarning("[AppleSpeech] " + what + " failed: " + failureOf(response));
}

// The text under `key`, or `fallback` when it is absent or no text.
std::string textOr(const Json& event, const char* key, const char* fallback) {
  const Json* value = findValue(event, key);
  return value && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

// A missing "type", or one that is no text, matches nothing.
bool isEventOfType(const Json& event, std::string_view type) {
  const Json* value = findValue(event, "type");
  return value && value->is_string() && value->get_ref<const std::string&>() == type;
}

// GLib allocates the encoded text, so it is copied and then released with g_free. Output grows by
// a third, rounded up to whole groups of four: 5 bytes become 8 characters.
std::string base64Of(const PcmChunk& chunk) {
  gchar* encoded = g_base64_encode(chunk.data(), chunk.size());
  std::string text(encoded);
  g_free(encoded);
  return text;
}

}  // namespace

// Both channels exist or neither does, so testing one pointer is enough in each method.
AppleSpeechBackend::AppleSpeechBackend(platform::ChannelTransport* transport) : transport_(transport) {
  if (transport_) {
    channel_ = std::make_unique<platform::PluginChannel>(*transport_, kChannel);
    events_ = std::make_unique<platform::PluginChannel>(*transport_, kEventChannel);
  }
}

AppleSpeechBackend::~AppleSpeechBackend() { segments_.close(); }

platform::Future<bool> AppleSpeechBackend::isAvailable(platform::ChannelTransport* transport) {
  return askAvailability(transport);
}

void AppleSpeechBackend::listenToEvents(bool on) {
  if (!events_) return;
  if (!on) {
    events_->setMethodCallHandler({});
    return;
  }
  events_->setMethodCallHandler([this](const engine::MethodCall& call) {
    if (call.method == "event") {
      if (std::optional<TranscriptSegment> segment = segmentOfEvent(call.arguments)) {
        segments_.add(std::move(*segment));
      } else if (isEventOfType(call.arguments, "error")) {
        logWarning("[AppleSpeech] native error: " + textOr(call.arguments, "message", ""));
      }
      // Events of an unknown type are acknowledged too; only an unknown method name gets
      // notImplemented.
      return MethodResponse::success();
    }
    if (call.method == "error") {
      logWarning("[AppleSpeech] event error: " + textOr(call.arguments, "message", ""));
      return MethodResponse::success();
    }
    return MethodResponse::notImplemented();
  });
}

platform::Future<void> AppleSpeechBackend::start(bool continueSession) {
  listenToEvents(false);
  // The handler is in place before "start" is invoked, so events sent while that call is pending
  // are received.
  listenToEvents(true);
  if (!channel_) {
    return platform::Future<void>::failed(std::make_exception_ptr(
        platform::PluginChannelError(platform::PluginChannelError::kNotImplemented, "Nothing handles the call")));
  }
  return calling(channel_->invoke("start", Json{{"continueSession", continueSession}}), true, "start");
}

void AppleSpeechBackend::pushPcm(const PcmChunk& chunk) {
  if (!channel_) return;
  // The invoke runs before this method returns, so chunks are sent in the order they were pushed,
  // without awaiting earlier replies.
  platform::spawn(scope_, calling(channel_->invoke("pushPcm", base64Of(chunk)), false, "pushPcm"));
}

platform::Future<void> AppleSpeechBackend::stop() {
  if (!channel_) return platform::Future<void>::ready();
  platform::Future<void> stopping = calling(channel_->invoke("stop"), false, "stop");
  // Runs without waiting for the reply to "stop"; transcripts arriving later no longer reach
  // segments_.
  listenToEvents(false);
  return stopping;
}

std::optional<TranscriptSegment> AppleSpeechBackend::segmentOfEvent(const Json& event) {
  if (!isEventOfType(event, "transcript")) return std::nullopt;
  const Json* start = findValue(event, "startTime");
  const Json* partial = findValue(event, "isPartial");
  // For example, {"type": "transcript", "text": "hi", "startTime": 2} gives "hi", "Speaker 1", 2.0
  // and partial, since a segment counts as final only when the event says so.
  return TranscriptSegment{.text = textOr(event, "text", ""),
                           .speaker = textOr(event, "speaker", "Speaker 1"),
                           .startTime = start && start->is_number() ? start->get<double>() : 0.0,
                           .isPartial = partial && partial->is_boolean() ? partial->get<bool>() : true};
}

}  // namespace tessarel
