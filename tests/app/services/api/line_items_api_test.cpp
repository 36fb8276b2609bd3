/*
 * Checks creating and deleting line items and tying annotations to them, mostly through how the
 * link and unlink calls turn a reply into a bool. Both calls use the same path and differ in the
 * HTTP method, so the table runs them side by side. A reply with a body is read for its linked
 * member, a 204 has nothing to read and takes its value from the operation, and a 404 stays an
 * error.
 */
#include "app/services/api/line_items_api.h"

#include <gtest/gtest.h>

#include "shared/src/models/line_item.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::line_items_api_test {
namespace {

using namespace test::api_test_names;

std::string boolText(const bool& value) { return value ? "true" : "false"; }

class LineItemsApiTest : public test::ApiClientTest {};

TEST_F(LineItemsApiTest, EveryOperationSendsItsRequestAndDecodesItsReplyForm) {
  // With {"linked":true} this yields "true" and with {} "false", as a missing member counts as not
  // linked. A 204 gives "true", the state the call was meant to reach.
  const auto link = [](ClientPtr c) { return described(LineItemsApi(c).linkAnnotation("l1", "n1"), boolText); };
  // Mirrors link with the opposite value for a 204: "false", since the link is gone afterwards. A
  // 404 is passed on as an ApiError and not taken to mean already unlinked.
  const auto unlink = [](ClientPtr c) { return described(LineItemsApi(c).unlinkAnnotation("l1", "n1"), boolText); };
  const std::string path = "/go-api/line-items/l1/annotations/n1";
  runCases({
      {"create posts the caller's object", "POST", "/go-api/line-items", "", R"({"name":"Paint"})",
       reply(200, R"({"id":"l2","name":"Paint"})"),
       [](ClientPtr c) {
         // The text function dereferences the id without a check, so the reply in this row has to
         // carry one.
         return described(LineItemsApi(c).create(Json{{"name", "Paint"}}),
                          [](const LineItem& item) { return "item " + *item.id; });
       },
       "item l2"},
      {"delete encodes the id", "DELETE", "/go-api/line-items/l/1?", "", "", reply(200),
       [](ClientPtr c) { return done(LineItemsApi(c).delete_("l/1?")); }, "done"},
      {"linkAnnotation posts no body and answers linked", "POST", path, "", "", reply(200, R"({"linked":true})"), link,
       "true"},
      {"linkAnnotation answered 200 with an empty object is not linked", "POST", path, "", "", reply(200, "{}"), link,
       "false"},
      {"linkAnnotation answered 200 with an empty body is a format error", "POST", path, "", "", reply(200), link,
       "FormatError"},
      // The link was made: a 2xx is never reported as a failure.
      {"linkAnnotation answered 204 succeeds as linked", "POST", path, "", "", reply(204), link, "true"},
      {"linkAnnotation answered 201 with a reply reads it", "POST", path, "", "", reply(201, R"({"linked":true})"),
       link, "true"},
      {"linkAnnotation answered 404 passes the HTTP client's error", "POST", path, "", "", reply(404), link,
       "ApiError HTTP_404"},
      {"linkAnnotation with an encoded annotation id", "POST", "/go-api/line-items/l1/annotations/n/2", "", "",
       reply(200, R"({"linked":true})"),
       [](ClientPtr c) { return described(LineItemsApi(c).linkAnnotation("l1", "n/2"), boolText); }, "true"},
      {"unlinkAnnotation deletes and answers linked", "DELETE", path, "", "", reply(200, R"({"linked":false})"), unlink,
       "false"},
      {"unlinkAnnotation answered 204 succeeds as unlinked", "DELETE", path, "", "", reply(204), unlink, "false"},
      {"unlinkAnnotation answered 404 fails with HTTP_404", "DELETE", path, "", "", reply(404), unlink,
       "ApiError HTTP_404"},
  });
}

}  // namespace
}  // namespace tessarel::line_items_api_test
