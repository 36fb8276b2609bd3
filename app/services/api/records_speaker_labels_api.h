#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/async/future.h"

namespace tessarel {

class HttpClientWrapper;

// Speaker number to the name shown for that speaker in a record's transcript.
using SpeakerLabels = std::map<std::int64_t, std::string>;

// The names given to the speakers of a voice record. Holds only the HTTP client. Main loop only.
class RecordsSpeakerLabelsApi {
 public:
  explicit RecordsSpeakerLabelsApi(std::shared_ptr<HttpClientWrapper> client);

  // Sends the numbers as decimal texts and answers the saved labels: a reply key that is no decimal integer reads as
  // 0 (a later entry replacing an earlier one), a value that is no text as its JSON text.
  [[nodiscard]] platform::Future<SpeakerLabels> updateSpeakerLabels(std::string recordId, SpeakerLabels labels);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
