/*
 * Runs each call of the assessment files client against a canned reply and compares the request it
 * sends and the outcome it gives, the outcome as plain text. A case row holds a label, the
 * expected HTTP method, path, query and body, then the reply, the call and the expected text.
 * Small text helpers flatten the decoded models, so a success and a decoding error are compared in
 * the same way. Expected paths are written decoded, which is why an id such as a/1 shows its
 * slash.
 */
#include "app/services/api/assessment_files_api.h"

#include <gtest/gtest.h>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::assessment_files_api_test {
namespace {

using namespace test::api_test_names;

std::string fileText(const AssessmentFile& file) { return "file " + file.id.value_or("-"); }

// Appends the image ids first and the file ids after the separator, so images i1, i2 and file f1
// read as "images: i1 i2 files: f1". The first word comes from isEmpty, which puts that flag under
// test too: the reply {} gives "empty: files:".
std::string filesDataText(const AssessmentFilesData& data) {
  return test::idsAfter(test::idsAfter(data.isEmpty() ? "empty:" : "images:", data.images) + " files:", data.files);
}

class AssessmentFilesApiTest : public test::ApiClientTest {};

TEST_F(AssessmentFilesApiTest, EveryOperationSendsItsRequestAndDecodesItsReplyForm) {
  const auto list = [](ClientPtr c) {
    return described(AssessmentFilesApi(c).listAssessmentFiles("a1"), filesDataText);
  };
  runCases({
      {"listAssessmentFiles reads both lists and skips non-objects", "GET", "/go-api/assessments/a1/files", "", "",
       reply(200, R"({"images":[{"id":"i1"},"x",{"id":"i2"}],"files":[{"id":"f1"},null]})"), list,
       "images: i1 i2 files: f1"},
      {"listAssessmentFiles without files keeps the photos", "GET", "/go-api/assessments/a1/files", "", "",
       reply(200, R"({"images":[{"id":"i1"}]})"), list, "images: i1 files:"},
      {"listAssessmentFiles without either key is empty", "GET", "/go-api/assessments/a1/files", "", "",
       reply(200, "{}"), list, "empty: files:"},
      {"listAssessmentFiles with files that are no list fails", "GET", "/go-api/assessments/a1/files", "", "",
       reply(200, R"({"files":{}})"), list, "JsonTypeError files"},
      {"listAssessmentFiles answered with a list fails", "GET", "/go-api/assessments/a1/files", "", "",
       reply(200, "[]"), list, "JsonTypeError reply"},
      {"create posts the caller's object under the assessment", "POST", "/go-api/assessments/a/1/files", "",
       R"({"name":"plan.pdf"})", reply(201, R"({"id":"f2"})"),
       [](ClientPtr c) {
         return described(AssessmentFilesApi(c).create("a/1", Json{{"name", "plan.pdf"}}), fileText);
       },
       "file f2"},
      {"attachExistingFiles posts the ids in order", "POST", "/go-api/assessments/a1/files/attach", "",
       R"({"assessmentFileIds":["f3","f1"]})", reply(200),
       [](ClientPtr c) {
         // The ids are out of alphabetical order, so a call that sorted them would send f1 first
         // and miss the expected body.
         return done(AssessmentFilesApi(c).attachExistingFiles("a1", {"f3", "f1"}));
       },
       "done"},
      {"getFile decodes the file", "GET", "/go-api/assessment-files/f?1", "", "", reply(200, R"({"id":"f?1"})"),
       [](ClientPtr c) { return described(AssessmentFilesApi(c).getFile("f?1"), fileText); }, "file f?1"},
      {"updateThumbnail names the stored image", "PATCH", "/go-api/assessment-files/f1/thumbnail", "",
       R"({"thumbnail":{"id":"s3"}})", reply(200, R"({"id":"f1"})"),
       [](ClientPtr c) { return described(AssessmentFilesApi(c).updateThumbnail("f1", "s3"), fileText); }, "file f1"},
      {"deleteFile encodes both ids", "DELETE", "/go-api/assessment/a/1/file/f?1", "", "", reply(200),
       [](ClientPtr c) { return done(AssessmentFilesApi(c).deleteFile("a/1", "f?1")); }, "done"},
  });
}

TEST_F(AssessmentFilesApiTest, DeletingAFileTakesEverySuccessStatus) {
  std::vector<test::WireCase> cases;
  for (const unsigned status : {200U, 201U, 202U, 204U}) {
    // A 204 has no content, so its reply body stays empty while the other statuses answer {}. The
    // outcome must be the same for both forms.
    cases.push_back({"deleteFile answered " + std::to_string(status), "DELETE", "/go-api/assessment/a1/file/f1", "", "",
                     reply(status, status == 204 ? "" : "{}"),
                     [](ClientPtr c) { return done(AssessmentFilesApi(c).deleteFile("a1", "f1")); }, "done"});
  }
  runCases(cases);
}

}  // namespace
}  // namespace tessarel::assessment_files_api_test
