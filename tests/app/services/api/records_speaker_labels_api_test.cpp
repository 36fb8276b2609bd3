/*
 * Checks the round trip of speaker labels: numbers go out as JSON object keys, and the labels in
 * the reply are read back into numbers and compared as one line of text.
 */
#include "app/services/api/records_speaker_labels_api.h"

#include <gtest/gtest.h>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::records_speaker_labels_api_test {
namespace {

using namespace test::api_test_names;

std::string labelsText(const SpeakerLabels& labels) {
  std::string text;
  // Entries appear in the container's own iteration order, which the expected texts rely on, as in
  // "0=Ann,1=Bo".
  for (const auto& [number, name] : labels) text += (text.empty() ? "" : ",") + std::to_string(number) + "=" + name;
  return text.empty() ? "empty" : text;
}

class RecordsSpeakerLabelsApiTest : public test::ApiClientTest {};

TEST_F(RecordsSpeakerLabelsApiTest, UpdateSendsTheNumbersAsTextsAndReadsTheSavedLabelsBack) {
  const auto update = [](ClientPtr c) {
    return described(RecordsSpeakerLabelsApi(c).updateSpeakerLabels("r1", {{0, "Ann"}, {1, "Bo"}}), labelsText);
  };
  const std::string path = "/go-api/records/r1/speaker-labels";
  const std::string body = R"({"speakerLabels":{"0":"Ann","1":"Bo"}})";
  // In the second row "0" first gives Ann, then "x" is read as 0 and overwrites it with Xi, while
  // the number 7 becomes the text "7"; the result is "0=Xi,2=7". Missing labels give an empty
  // result, but a list in their place is an error. Sending no labels still sends the speakerLabels
  // key, with an empty object.
  runCases({
      {"the saved labels come back", "PUT", path, "", body, reply(200, body), update, "0=Ann,1=Bo"},
      {"a key that is no number reads as 0 and replaces the earlier entry 0", "PUT", path, "", body,
       reply(200, R"({"speakerLabels":{"0":"Ann","x":"Xi","2":7}})"), update, "0=Xi,2=7"},
      {"absent labels are empty", "PUT", path, "", body, reply(200, "{}"), update, "empty"},
      {"labels that are no object are a decoding error", "PUT", path, "", body, reply(200, R"({"speakerLabels":[]})"),
       update, "JsonTypeError speakerLabels"},
      {"a validation failure passes on", "PUT", path, "", body, reply(400), update, "ValidationError VALIDATION_ERROR"},
      {"no labels send an empty object and the record id is one segment", "PUT",
       "/go-api/records/a/b%2F/speaker-labels", "", R"({"speakerLabels":{}})", reply(200, "{}"),
       [](ClientPtr c) { return described(RecordsSpeakerLabelsApi(c).updateSpeakerLabels("a/b%2F", {}), labelsText); },
       "empty"},
  });
}

}  // namespace
}  // namespace tessarel::records_speaker_labels_api_test
