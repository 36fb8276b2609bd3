/*
 * Turns float samples into a WAV, posts it as a multipart form and reduces the reply to trimmed
 * text. The work is one coroutine in a free function that owns copies of both callbacks, so an
 * AudioTranscriptionApi may be destroyed while its request runs. Errors split at the try block:
 * what goes wrong before it, in the client, the token or the user id, is thrown to the caller,
 * while what goes wrong in sending or reading is logged and becomes an empty string.
 */
#include "shared/src/services/speech/audio_transcription_api.h"

#include <exception>
#include <stdexcept>

#include "platform/http/http_transport.h"
#include "platform/http/multipart_form.h"
#include "platform/json/json_reader.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/services/speech/wav_audio.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

platform::Future<std::string> transcribing(HttpClientSource clientSource, AudioTranscriptionApi::UserIdCallback userId,
                                           std::vector<float> samples) {
  if (samples.empty()) co_return std::string();
  std::string wav = buildWavBytes(samples);
  samples = {};
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = clientSource();
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  // Asked before the request so that its failure reaches the caller rather than the log.
  platform::Future<std::string> fetchingToken = client->accessToken();
  (void)co_await fetchingToken;
  const std::string url = Config::goRestUrl() + AudioTranscriptionApi::kPath;
  platform::Future<std::optional<std::string>> fetchingUser = userId();
  const std::optional<std::string> user = co_await fetchingUser;
  // A missing id and one made of blanks both become the empty string here, so the single check
  // below covers both before anything is sent.
  const std::string trimmedUser = user ? std::string(trimText(*user)) : std::string();
  if (trimmedUser.empty()) throw std::runtime_error("User UID is required for audio transcription usage attribution");

  platform::MultipartFormBody form = platform::encodeMultipartForm(
      {{"model", "audio_transcription_scope"}, {"response_format", "verbose_json"}, {"language", "en"}},
      {{"file", "segment.wav", "application/octet-stream", std::move(wav)}});
  // The content type has to come from the encoder, since it names the boundary that separates the
  // parts of this very body.
  platform::HttpRequest request{.method = "POST",
                                .url = url,
                                .headers = {{"X-Tessarel-User-UID", trimmedUser},
                                            {"X-Tessarel-Task-Type", "AUDIO_TRANSCRIPTION"},
                                            {"Content-Type", form.contentType}},
                                .body = std::move(form.body),
                                .maxBodyBytes = AudioTranscriptionApi::kMaxReplyBytes};
  std::string failure;
  try {
    platform::Future<platform::HttpRawResponse> sending =
        client->sendOnce(std::move(request), {.timeLimit = AudioTranscriptionApi::kHeadTimeLimit,
                                              .scope = platform::HttpTimeLimitScope::head,
                                              .timeoutMessage = "Transcription timed out"});
    const platform::HttpRawResponse response = co_await sending;
    // A 413, for example, is logged with its refusal text and gives an empty string, while a 204
    // without a body passes this check and gives an empty string with no log line.
    if (!platform::isSuccessStatus(response.statusCode)) {
      logError("[TranscriptionApi] Error " + refusalText(response.statusCode, response.body));
      co_return std::string();
    }
    // A success without content transcribed nothing.
    if (response.body.empty()) co_return std::string();
    const Json reply = parseJson(response.body);
    // A reply whose text is " hi " gives "hi". When readString finds none, the result is empty
    // without a log line; a throw from parsing ends in the handler below.
    const std::optional<std::string> text = readString(expectObject(reply, "transcription reply"), "text");
    co_return text ? std::string(trimText(*text)) : std::string();
  } catch (...) {
    failure = describeException(std::current_exception()).text;
  }
  logError("[TranscriptionApi] Request failed: " + failure);
  co_return std::string();
}

}  // namespace

AudioTranscriptionApi::AudioTranscriptionApi(HttpClientSource client, UserIdCallback userId)
    : client_(std::move(client)), userId_(std::move(userId)) {}

platform::Future<std::string> AudioTranscriptionApi::transcribe(std::vector<float> samples) const {
  return transcribing(client_, userId_, std::move(samples));
}

}  // namespace tessarel
