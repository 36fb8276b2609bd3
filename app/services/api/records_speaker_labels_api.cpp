/*
 * Saves a record's speaker names and answers the labels the backend returns, not the ones sent.
 * Numbers become text keys on the way out, and savedLabels turns them back on the way in.
 */
#include "app/services/api/records_speaker_labels_api.h"

#include <charconv>

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {
namespace {

// The whole key must be a number that fits: "12" gives 12, while "3a", "" and an overflowing
// number give 0.
std::int64_t speakerNumber(const std::string& key) {
  std::int64_t number = 0;
  const char* end = key.data() + key.size();
  const auto [stop, error] = std::from_chars(key.data(), end, number);
  return error == std::errc() && stop == end ? number : 0;
}

platform::Future<SpeakerLabels> savedLabels(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  // Kept in a local because `saved` points into it.
  const Json reply = replyObject(response, "reply");
  SpeakerLabels labels;
  const Json* saved = readObject(reply, "speakerLabels");
  if (!saved) co_return labels;
  for (const auto& [key, value] : saved->items()) {
    labels[speakerNumber(key)] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  co_return labels;
}

}  // namespace

RecordsSpeakerLabelsApi::RecordsSpeakerLabelsApi(std::shared_ptr<HttpClientWrapper> client)
    : client_(std::move(client)) {}

platform::Future<SpeakerLabels> RecordsSpeakerLabelsApi::updateSpeakerLabels(std::string recordId,
                                                                             SpeakerLabels labels) {
  // Starts as an object so that empty labels are sent as {} and not as null.
  Json names = Json::object();
  for (const auto& [number, name] : labels) names[std::to_string(number)] = name;
  const Json body{{"speakerLabels", names}};
  return savedLabels(
      client_->put(goApiUrl("/go-api/records/" + platform::encodePathSegment(recordId) + "/speaker-labels"),
                   "updateRecordSpeakerLabels", body));
}

}  // namespace tessarel
