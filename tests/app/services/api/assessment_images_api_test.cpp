/*
 * Runs the assessment images client against canned replies and compares the request sent and the
 * text of the outcome for each row. Most of the weight lies on deletion, where a 409 has two
 * possible outcomes: a body that describes a conflict becomes ImageDeleteConflictException, and
 * other bodies leave the original ApiError in place. The deletion rows go through a coroutine that
 * turns the conflict into text, while the remaining rows format a decoded image or only wait for
 * completion.
 */
#include "app/services/api/assessment_images_api.h"

#include <gtest/gtest.h>

#include "shared/src/models/assessment_image.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::assessment_images_api_test {
namespace {

using namespace test::api_test_names;

std::string imageText(const AssessmentImage& image) { return "image " + image.id.value_or("-"); }

// The deletion's outcome with the conflict it raised spelled out.
Future<std::string> deletionText(Future<void> deleting) {
  // Declared outside the try block so that both the normal path and the handler end at the single
  // co_return.
  std::string text;
  try {
    // Awaiting inside the try block is what lets the handler see a failure of the deletion. Only
    // the conflict type is caught; an ApiError leaves this coroutine through its own future, and
    // the row then expects text such as "ApiError HTTP_409".
    co_await deleting;
    text = "deleted";
  } catch (const ImageDeleteConflictException& conflict) {
    // This reference is used only inside the handler, while the exception is alive; the values are
    // copied into the text before it ends.
    const ImageDeleteConflict& found = conflict.conflict();
    // Counts absent from the reply show as zero, and std::to_string prints a floating-point cost
    // with six decimals. A body with damageItemCount 2 alone therefore ends in "2 0 0.000000", and
    // a totalCost of 12.5 ends in "12.500000". The requiresConfirmation part comes from what() and
    // reads true when the reply leaves the key out.
    text = std::string(conflict.what()) + " " + std::to_string(found.damageItemCount) + " " +
           std::to_string(found.lineItemCount) + " " + std::to_string(found.totalCost);
  }
  co_return text;
}

class AssessmentImagesApiTest : public test::ApiClientTest {};

TEST_F(AssessmentImagesApiTest, EveryOperationSendsItsRequestAndDecodesItsReplyForm) {
  // Shared by the rows that delete without cascade; they differ only in the reply, and their
  // expected query is empty. The method name ends in an underscore because delete is a C++
  // keyword.
  const auto deleteI1 = [](ClientPtr c) { return deletionText(AssessmentImagesApi(c).delete_("i1")); };
  // Turns a function on the API object into one that takes a client, the shape a case row needs.
  // The inner lambda captures call by value because the parameter is gone once analyze has
  // returned, while the row invokes the result later.
  const auto analyze = [](auto call) { return [call](ClientPtr c) { return done(call(AssessmentImagesApi(c))); }; };
  runCases({
      {"getById decodes the image", "GET", "/go-api/assessment-images/i/1?q", "", "", reply(200, R"({"id":"i/1?q"})"),
       [](ClientPtr c) { return described(AssessmentImagesApi(c).getById("i/1?q"), imageText); }, "image i/1?q"},
      {"getById answered with an empty body is a decoding error", "GET", "/go-api/assessment-images/i1", "", "",
       reply(200), [](ClientPtr c) { return described(AssessmentImagesApi(c).getById("i1"), imageText); },
       "JsonTypeError reply"},
      {"create posts the caller's object", "POST", "/go-api/assessment-images", "", R"({"name":"p.jpg"})",
       reply(200, R"({"id":"i2"})"),
       [](ClientPtr c) {
         return described(AssessmentImagesApi(c).create(Json{{"name", "p.jpg"}}), imageText);
       },
       "image i2"},
      {"update patches the changed fields", "PATCH", "/go-api/assessment-images/i1", "", R"({"caption":"c"})",
       reply(200, R"({"id":"i1"})"),
       [](ClientPtr c) {
         return described(AssessmentImagesApi(c).update("i1", Json{{"caption", "c"}}), imageText);
       },
       "image i1"},
      {"triggerMetadataAnalysis without values posts an empty object", "POST", "/go-api/assessment-images/i1/analyze",
       "", "{}", reply(202), analyze([](AssessmentImagesApi api) { return api.triggerMetadataAnalysis("i1"); }),
       "done"},
      {"triggerMetadataAnalysis with only the context posts only the context", "POST",
       "/go-api/assessment-images/i1/analyze", "", R"({"assessmentContext":"1 Main St, house"})", reply(200),
       analyze([](AssessmentImagesApi api) { return api.triggerMetadataAnalysis("i1", "1 Main St, house"); }), "done"},
      {"triggerMetadataAnalysis writes the given values in their fixed order", "POST",
       "/go-api/assessment-images/i1/analyze", "",
       R"({"exifAuthenticity":87.5,"exifMetadata":"Make: X","assessmentContext":"ctx"})", reply(200),
       analyze([](AssessmentImagesApi api) { return api.triggerMetadataAnalysis("i1", "ctx", 87.5, "Make: X"); }),
       "done"},
      {"delete succeeds on a 2xx", "DELETE", "/go-api/assessment-images/i1", "", "", reply(200), deleteI1, "deleted"},
      {"delete with cascade appends the literal query", "DELETE", "/go-api/assessment-images/i1", "cascade=true", "",
       reply(200), [](ClientPtr c) { return deletionText(AssessmentImagesApi(c).delete_("i1", true)); }, "deleted"},
      {"a 409 describing the conflict becomes the conflict exception", "DELETE", "/go-api/assessment-images/i1", "", "",
       reply(409, R"({"requiresConfirmation":false,"damageItemCount":2})"), deleteI1,
       "ImageDeleteConflictException: requiresConfirmation=false 2 0 0.000000"},
      {"a full conflict keeps every count and the cost", "DELETE", "/go-api/assessment-images/i1", "", "",
       reply(409, R"({"damageItemCount":1,"lineItemCount":3,"totalCost":12.5})"), deleteI1,
       "ImageDeleteConflictException: requiresConfirmation=true 1 3 12.500000"},
      {"a 409 with a real count passes the original error", "DELETE", "/go-api/assessment-images/i1", "", "",
       reply(409, R"({"damageItemCount":2.5})"), deleteI1, "ApiError HTTP_409"},
      {"a 409 with an empty body passes the original error", "DELETE", "/go-api/assessment-images/i1", "", "",
       reply(409), deleteI1, "ApiError HTTP_409"},
      {"a 409 whose body is no JSON passes the original error", "DELETE", "/go-api/assessment-images/i1", "", "",
       reply(409, "conflict!"), deleteI1, "ApiError HTTP_409"},
      {"a 409 whose body is a list passes the original error", "DELETE", "/go-api/assessment-images/i1", "", "",
       reply(409, "[1]"), deleteI1, "ApiError HTTP_409"},
      {"a 404 passes unchanged and makes no conflict", "DELETE", "/go-api/assessment-images/i1", "", "", reply(404),
       deleteI1, "ApiError HTTP_404"},
  });
}

}  // namespace
}  // namespace tessarel::assessment_images_api_test
