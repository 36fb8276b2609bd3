/*
 * Fetches the preview of a message file and checks how tolerant the decoding is. Missing members
 * and odd attachment lists fall back to defaults, but a member of the wrong type fails the whole
 * preview. previewText joins all fields with bars, so one string comparison covers the message and
 * its attachments.
 */
#include "app/services/api/msg_preview_api.h"

#include <gtest/gtest.h>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::msg_preview_api_test {
namespace {

using namespace test::api_test_names;

std::string previewText(const MsgPreview& preview) {
  // The format shows up twice, as the raw bodyFormat and as the answer of isMarkdown(). A preview
  // of pure defaults has six empty fields before the format and reads "||||||text|plain".
  std::string text = preview.subject + "|" + preview.from + "|" + preview.to + "|" + preview.cc + "|" + preview.date +
                     "|" + preview.body + "|" + preview.bodyFormat + (preview.isMarkdown() ? "|markdown" : "|plain");
  for (const auto& attachment : preview.attachments) {
    // Prints name, type and size, so the attachment {} becomes "::0". The "junk" string in the
    // same list adds nothing, as entries that are no objects are skipped.
    text += "|" + attachment.name + ":" + attachment.contentType + ":" + std::to_string(attachment.size);
  }
  return text;
}

class MsgPreviewApiTest : public test::ApiClientTest {};

TEST_F(MsgPreviewApiTest, ThePreviewIsFetchedAndDecodedWithItsDefaults) {
  const auto get = [](ClientPtr c) { return described(MsgPreviewApi(c).getPreview("a1", "f1"), previewText); };
  const std::string path = "/go-api/assessments/a1/files/f1/msg-preview";
  // A size of 10.5 is refused and not rounded. An empty body fails as well, whereas {} is a valid
  // preview made of defaults.
  runCases({
      {"a full message", "GET", path, "", "",
       reply(200,
             R"({"subject":"Quote","from":"a@x","to":"b@x","cc":"c@x","date":"Mon, 1 Jan","body":"**Hi**",)"
             R"("bodyFormat":"markdown","attachments":[{"name":"q.pdf","contentType":"application/pdf","size":10},)"
             R"("junk",{}]})"),
       get, "Quote|a@x|b@x|c@x|Mon, 1 Jan|**Hi**|markdown|markdown|q.pdf:application/pdf:10|::0"},
      {"absent keys take their defaults", "GET", path, "", "", reply(200, "{}"), get, "||||||text|plain"},
      {"attachments that are no list give none", "GET", path, "", "", reply(200, R"({"attachments":{}})"), get,
       "||||||text|plain"},
      {"a real attachment size fails", "GET", path, "", "", reply(200, R"({"attachments":[{"size":10.5}]})"), get,
       "JsonTypeError size"},
      {"a subject that is no text fails", "GET", path, "", "", reply(200, R"({"subject":1})"), get,
       "JsonTypeError subject"},
      {"both ids are encoded", "GET", "/go-api/assessments/a/1/files/f?1/msg-preview", "", "", reply(200, "{}"),
       [](ClientPtr c) { return described(MsgPreviewApi(c).getPreview("a/1", "f?1"), previewText); },
       "||||||text|plain"},
      {"an empty reply is a decoding error", "GET", path, "", "", reply(200), get, "JsonTypeError reply"},
  });
}

}  // namespace
}  // namespace tessarel::msg_preview_api_test
