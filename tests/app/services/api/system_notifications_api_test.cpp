/*
 * Checks that the active notifications are returned as a plain JSON object on the statuses 200,
 * 201, 202 and 204, with {} standing in for the missing content of a 204, and that a list is
 * refused.
 */
#include "app/services/api/system_notifications_api.h"

#include <gtest/gtest.h>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::system_notifications_api_test {
namespace {

using namespace test::api_test_names;

// dump() writes compact JSON, so the expected text must have no spaces between its tokens.
platform::Future<std::string> activeReplyText(ClientPtr client) {
  return described(SystemNotificationsApi(client).getActive(), [](const Json& reply) { return reply.dump(); });
}

class SystemNotificationsApiTest : public test::ApiClientTest {};

TEST_F(SystemNotificationsApiTest, TheActiveListIsReadOnEverySuccessStatus) {
  // The same text serves as reply and as expected outcome, which shows that the object passes
  // through unchanged.
  const char* kPath = "/go-api/notifications/active";
  const char* kListed = R"({"notifications":[{"id":"n1"}]})";
  runCases({
      {"200 gives the reply object", "GET", kPath, "", "", reply(200, kListed), activeReplyText, kListed},
      {"201 is a success", "GET", kPath, "", "", reply(201, kListed), activeReplyText, kListed},
      {"202 is a success", "GET", kPath, "", "", reply(202, kListed), activeReplyText, kListed},
      {"204 without content is an empty object", "GET", kPath, "", "", reply(204), activeReplyText, "{}"},
      {"a list is no reply object", "GET", kPath, "", "", reply(200, "[]"), activeReplyText, "JsonTypeError reply"},
  });
}

}  // namespace
}  // namespace tessarel::system_notifications_api_test
