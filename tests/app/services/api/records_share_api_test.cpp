/*
 * Exercises the sharing calls of RecordsShareApi: e-mail shares, restricted links and the public
 * link with its state and removal. Table rows fix the request and the canned reply, and the two
 * text functions turn a decoded link or state into the line that is compared. Calls run through
 * done only have to succeed, whatever text the reply holds.
 */
#include "app/services/api/records_share_api.h"

#include <gtest/gtest.h>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::records_share_api_test {
namespace {

using namespace test::api_test_names;

// The quotes make an empty link visible: a reply of {} reads "link ''".
std::string linkText(const RecordShareLink& link) { return "link '" + link.link + "'"; }

// A missing link is shown as "none", so a state decoded from {"active":true} reads "active none".
std::string stateText(const PublicShareLinkState& state) {
  // The conversion to std::string is needed because both branches are character literals, and two
  // of those cannot be joined with a plus.
  return std::string(state.active ? "active" : "inactive") + " " + state.link.value_or("none");
}

class RecordsShareApiTest : public test::ApiClientTest {};

TEST_F(RecordsShareApiTest, EveryOperationSendsItsRequestAndDecodesItsReplyForm) {
  const auto shareLink = [](ClientPtr c) { return described(RecordsShareApi(c).createShareLink("r1"), linkText); };
  const auto publicLink = [](ClientPtr c) {
    return described(RecordsShareApi(c).createPublicShareLink("r1"), linkText);
  };
  const auto publicState = [](ClientPtr c) {
    return described(RecordsShareApi(c).getPublicShareLink("r1"), stateText);
  };
  // Several rows pin what a reply may contain. The reply "not read" is no JSON, so the e-mail
  // share must succeed without parsing it, and revoking must do the same with "{oops". For a share
  // link, the extra texts are dropped from the result yet still checked for type: a 3 under
  // shareRef fails the call even though link is fine. An empty object decodes to an empty link,
  // but an empty body is an error.
  runCases({
      {"a restricted e-mail share sends the four keys in order with the viewer role", "POST",
       "/go-api/records/r1/share-email", "",
       R"({"toEmail":"a@b.c","message":"Hi","mode":"RESTRICTED","role":"VIEWER"})", reply(200, "not read"),
       [](ClientPtr c) {
         // The caller passes no role; the request is still expected to carry VIEWER, for both
         // modes. An empty message is sent as an empty text, not left out.
         return done(RecordsShareApi(c).shareByEmail("r1", "a@b.c", "Hi", ShareLinkMode::restricted));
       },
       "done"},
      {"a public e-mail share sends the mode PUBLIC", "POST", "/go-api/records/r1/share-email", "",
       R"({"toEmail":"a@b.c","message":"","mode":"PUBLIC","role":"VIEWER"})", reply(204),
       [](ClientPtr c) { return done(RecordsShareApi(c).shareByEmail("r1", "a@b.c", "", ShareLinkMode::public_)); },
       "done"},
      {"an id holding a slash, a question mark and a percent sign travels as one segment", "POST",
       "/go-api/records/r/1?x%2F/share-link", "", "", reply(200, R"({"link":"https://l"})"),
       [](ClientPtr c) { return described(RecordsShareApi(c).createShareLink("r/1?x%2F"), linkText); },
       "link 'https://l'"},
      {"a share link reply's other texts are read but not kept", "POST", "/go-api/records/r1/share-link", "", "",
       reply(200, R"({"link":"https://l","shareRef":"s","type":"t","authMode":"a","expiresAt":"soon"})"), shareLink,
       "link 'https://l'"},
      {"a share link reply with a number under shareRef is a decoding error", "POST", "/go-api/records/r1/share-link",
       "", "", reply(200, R"({"link":"https://l","shareRef":3})"), shareLink, "JsonTypeError shareRef"},
      {"a public link answered with an empty object has an empty link", "POST", "/go-api/records/r1/public-share-link",
       "", "", reply(200, "{}"), publicLink, "link ''"},
      {"a public link answered with an empty body is a decoding error", "POST", "/go-api/records/r1/public-share-link",
       "", "", reply(200), publicLink, "JsonTypeError reply"},
      {"the public link state with only active true is active without a link", "GET",
       "/go-api/records/r1/public-share-link", "", "", reply(200, R"({"active":true})"), publicState, "active none"},
      {"the public link state carries its link", "GET", "/go-api/records/r1/public-share-link", "", "",
       reply(200, R"({"active":false,"link":"https://p"})"), publicState, "inactive https://p"},
      {"a forbidden public link state passes the error on", "GET", "/go-api/records/r1/public-share-link", "", "",
       reply(403), publicState, "AuthorizationError FORBIDDEN"},
      {"revoking deletes the public link and does not read the reply", "DELETE", "/go-api/records/r1/public-share-link",
       "", "", reply(200, "{oops"), [](ClientPtr c) { return done(RecordsShareApi(c).revokePublicShareLink("r1")); },
       "done"},
  });
}

}  // namespace
}  // namespace tessarel::records_share_api_test
