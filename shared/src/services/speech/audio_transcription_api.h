#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/api/http_client_source.h"

namespace tessarel {

// The backend's transcription of a short recording: one multipart POST to the REST base URL + "/v1/audio/
// transcriptions" with the recording as "segment.wav", one attempt on the signed-in user's client
// (HttpClientWrapper::sendOnce: no retries, no token refresh). Main loop only.
class AudioTranscriptionApi {
 public:
  using UserIdCallback = std::function<platform::Future<std::optional<std::string>>()>;

  static constexpr const char* kPath = "/v1/audio/transcriptions";
  // How long the answer's head may take; the body is read after it.
  static constexpr std::chrono::seconds kHeadTimeLimit{30};
  // The longest answer read.
  static constexpr std::size_t kMaxReplyBytes = 1024 * 1024;

  AudioTranscriptionApi(HttpClientSource client, UserIdCallback userId);

  // The recognised text of `samples` (16000 Hz mono floats, nominally -1..1), trimmed; empty without samples (and
  // then nothing is sent) or when nothing was recognised. A failure of the client or of its token, and a user id that
  // is none or blank ("User UID is required for audio transcription usage attribution"), reach the caller; a status
  // outside 2xx, a time-out, a network failure or a reply that is no JSON object is logged and gives empty text (as
  // does a 2xx without content).
  [[nodiscard]] platform::Future<std::string> transcribe(std::vector<float> samples) const;

 private:
  HttpClientSource client_;
  UserIdCallback userId_;
};

}  // namespace tessarel
