/*
 * Runs the share-invite calls against a scripted backend. Each test registers an answer for one
 * method and path, drives the returned future to its end, then checks the decoded result and the
 * request that was recorded. The fixture supplies the signed-in state, the backend and the
 * expected bearer header.
 */
#include "shared/src/api/records/share_invite_api.h"

#include <gtest/gtest.h>

#include "platform/json/format_error.h"

#include <stdexcept>
#include <string>

#include "shared/src/errors/api_error.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

using test::runUntilComplete;

class ShareInviteCallsTest : public test::SignedInBackendTest {};

TEST_F(ShareInviteCallsTest, CreateSendsTheSixKeysInOrderAndReadsTheReturnedInvite) {
  backend_.respond("POST", "/go-api/share-invites", 201,
                   R"({"invite":{"id":"i1","invitedEmail":"a@b.nz","role":"VIEWER","status":"pending"}})");
  const ShareInvite invite =
      runUntilComplete(ShareInviteApi::create("a@b.nz", "rep1", ShareInviteEntityType::report, "VIEWER"));
  EXPECT_EQ(invite.id, "i1");
  EXPECT_EQ(invite.role, "VIEWER");
  EXPECT_EQ(invite.status, ShareInviteStatus::pending);
  // The body is compared as text, so the order of the keys counts as well as their values.
  EXPECT_EQ(onlyRequest().body,
            R"({"entityType":"REPORT","entityId":"rep1","email":"a@b.nz","role":"VIEWER","requireEmailMatch":true,)"
            R"("sendEmail":true})");
  EXPECT_EQ(onlyRequest().headers.get("Authorization"), clientBearer());
}

TEST_F(ShareInviteCallsTest, AnAnswerWithoutAnInviteFailsAsANullInvite) {
  // 201 is a success status, so the failure comes from reading the absent "invite" as null.
  backend_.respond("POST", "/go-api/share-invites", 201, "{}");
  EXPECT_EQ(
      test::failureMessageOf<FormatError>(ShareInviteApi::create("a@b.nz", "r", ShareInviteEntityType::record, "USER")),
      "ShareInvite JSON cannot be null");
}

TEST_F(ShareInviteCallsTest, ListingSendsTheTypeAndIdAndKeepsOnlyObjects) {
  const struct {
    const char* body;
    // The first list has four entries; 3 and "x" are dropped, which leaves 2. An absent list and a
    // null one both read as empty.
    std::size_t count;
  } cases[] = {
      {R"({"invites":[{"id":"i1"},3,"x",{"id":"i2","status":"CLAIMED"}]})", 2}, {"{}", 0}, {R"({"invites":null})", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Requests add up over the loop, and the check below is for a single one.
    backend_.clearRequests();
    backend_.respond("GET", "/go-api/share-invites", 200, c.body);
    const auto invites = runUntilComplete(ShareInviteApi::listForEntity("a 1&b", ShareInviteEntityType::assessment));
    EXPECT_EQ(invites.size(), c.count);
    // The space becomes "+" and "&" becomes "%26", so the id cannot start a further parameter.
    EXPECT_EQ(onlyRequest().query, "entityType=ASSESSMENT&entityId=a+1%26b");
  }
}

TEST_F(ShareInviteCallsTest, RevokeDeletesTheEncodedIdAndHttpErrorsPassUnchanged) {
  backend_.respond("DELETE", "/go-api/share-invites/i/1?", 204, "");
  runUntilComplete(ShareInviteApi::revoke("i/1?"));
  // An empty query shows that the "?" of the id travelled as part of the path.
  EXPECT_EQ(onlyRequest().query, "");
  backend_.respond("DELETE", "/go-api/share-invites/gone", 403, "");
  (void)test::failureOf<AuthorizationError>(ShareInviteApi::revoke("gone"));
}

}  // namespace
}  // namespace tessarel
