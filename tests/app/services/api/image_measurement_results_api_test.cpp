/*
 * Runs image measurement calls against canned HTTP replies and checks both the request that goes
 * out and what becomes of the answer. A table row names the expected method, path, query and body,
 * then the reply to serve, the call to make and the outcome as one line of text. Calls with a
 * result go through described with a text function, calls without one through done, so that values
 * and errors can both be compared as strings.
 */
#include "app/services/api/image_measurement_results_api.h"

#include <gtest/gtest.h>

#include "shared/src/models/image_measurement_result.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::image_measurement_results_api_test {
namespace {

using namespace test::api_test_names;

// A result without an id prints as "result -", so a lost id shows up as a text mismatch and not as
// a read of an empty optional.
std::string resultText(const ImageMeasurementResult& result) { return "result " + result.id.value_or("-"); }

// The prefix stays when there are no entries: ids m1 and m2 give "results: m1 m2", an empty list
// gives just "results:".
std::string resultsText(const std::vector<std::shared_ptr<ImageMeasurementResult>>& results) {
  return test::idsAfter("results:", results);
}

class ImageMeasurementResultsApiTest : public test::ApiClientTest {};

TEST_F(ImageMeasurementResultsApiTest, EveryOperationSendsItsRequestAndDecodesItsReplyForm) {
  // Shared by the three list rows, where the reply alone differs: the string "x" between two
  // objects is dropped and an empty body counts as no results, but {} raises a JsonTypeError
  // naming the reply.
  const auto list = [](ClientPtr c) {
    return described(ImageMeasurementResultsApi(c).listForAssessmentImage("i1"), resultsText);
  };
  const std::string listPath = "/go-api/assessment-images/i1/image-measurement-results";
  const std::string analyzePath = "/go-api/assessment-images/i1/analyze-measurement";
  runCases({
      {"listForAssessmentImage reads the top-level list, skipping non-objects", "GET", listPath, "", "",
       reply(200, R"([{"id":"m1"},"x",{"id":"m2"}])"), list, "results: m1 m2"},
      {"listForAssessmentImage answered with an empty body is empty", "GET", listPath, "", "", reply(200), list,
       "results:"},
      {"listForAssessmentImage answered with an object fails", "GET", listPath, "", "", reply(200, "{}"), list,
       "JsonTypeError reply"},
      {"create posts the new result", "POST", "/go-api/image-measurement-results", "", R"({"type":"AREA"})",
       reply(200, R"({"id":"m3"})"),
       [](ClientPtr c) {
         return described(ImageMeasurementResultsApi(c).create(Json{{"type", "AREA"}}), resultText);
       },
       "result m3"},
      {"update patches the result", "PATCH", "/go-api/image-measurement-results/m/1", "", R"({"label":"x"})",
       reply(200, R"({"id":"m/1"})"),
       [](ClientPtr c) {
         // The slash belongs to the id, and the expected path spells the id in its plain form,
         // m/1.
         return described(ImageMeasurementResultsApi(c).update("m/1", Json{{"label", "x"}}), resultText);
       },
       "result m/1"},
      {"getById decodes the result", "GET", "/go-api/image-measurement-results/m1", "", "",
       reply(200, R"({"id":"m1"})"),
       [](ClientPtr c) { return described(ImageMeasurementResultsApi(c).getById("m1"), resultText); }, "result m1"},
      {"getById answered with no JSON is a format error, not retried", "GET", "/go-api/image-measurement-results/m1",
       "", "", reply(200, "<html>"),
       [](ClientPtr c) { return described(ImageMeasurementResultsApi(c).getById("m1"), resultText); }, "FormatError"},
      {"delete removes the result", "DELETE", "/go-api/image-measurement-results/m1", "", "", reply(204),
       [](ClientPtr c) { return done(ImageMeasurementResultsApi(c).delete_("m1")); }, "done"},
      {"triggerMeasurementAnalysis writes the prompt before the scale", "POST", analyzePath, "",
       R"({"userPrompt":"Measure the wall","scaleReference":"1:50 m"})", reply(200),
       [](ClientPtr c) {
         // The arguments are image id, scale, prompt, while the expected body has userPrompt
         // before scaleReference. Swapping the two strings here would still compile but put each
         // under the other's key.
         return done(ImageMeasurementResultsApi(c).triggerMeasurementAnalysis("i1", "1:50 m", "Measure the wall"));
       },
       "done"},
      {"triggerMeasurementAnalysis without values posts an empty object", "POST", analyzePath, "", "{}", reply(200),
       [](ClientPtr c) { return done(ImageMeasurementResultsApi(c).triggerMeasurementAnalysis("i1")); }, "done"},
      {"updateAnnotation patches the annotation", "PATCH", "/go-api/annotations/n?1", "", R"({"label":"Door"})",
       reply(200, "ignored"),
       [](ClientPtr c) {
         // A bare ? would end the path and start a query, so the row expects n?1 whole in the path
         // and an empty query. The reply "ignored" is no JSON, yet the call is done: a successful
         // answer's body is not decoded.
         return done(ImageMeasurementResultsApi(c).updateAnnotation("n?1", Json{{"label", "Door"}}));
       },
       "done"},
      {"deleteAnnotation deletes the annotation", "DELETE", "/go-api/annotations/n1", "", "", reply(200),
       [](ClientPtr c) { return done(ImageMeasurementResultsApi(c).deleteAnnotation("n1")); }, "done"},
  });
}

}  // namespace
}  // namespace tessarel::image_measurement_results_api_test
