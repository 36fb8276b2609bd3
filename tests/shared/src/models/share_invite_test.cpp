#include "shared/src/models/share_invite.h"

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
      runUntilComplete(ShareInvite::create("a@b.nz", "rep1", ShareInviteEntityType::report, "VIEWER"));
  EXPECT_EQ(invite.id, "i1");
  EXPECT_EQ(invite.role, "VIEWER");
  EXPECT_EQ(invite.status, ShareInviteStatus::pending);
  EXPECT_EQ(onlyRequest().body,
            R"({"entityType":"REPORT","entityId":"rep1","email":"a@b.nz","role":"VIEWER","requireEmailMatch":true,)"
            R"("sendEmail":true})");
  EXPECT_EQ(onlyRequest().headers.get("Authorization"), clientBearer());
}

TEST_F(ShareInviteCallsTest, AnAnswerWithoutAnInviteFailsAsANullInvite) {
  backend_.respond("POST", "/go-api/share-invites", 201, "{}");
  EXPECT_EQ(
      test::failureMessageOf<FormatError>(ShareInvite::create("a@b.nz", "r", ShareInviteEntityType::record, "USER")),
      "ShareInvite JSON cannot be null");
}

TEST_F(ShareInviteCallsTest, ListingSendsTheTypeAndIdAndKeepsOnlyObjects) {
  const struct {
    const char* body;
    std::size_t count;
  } cases[] = {
      {R"({"invites":[{"id":"i1"},3,"x",{"id":"i2","status":"CLAIMED"}]})", 2}, {"{}", 0}, {R"({"invites":null})", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    backend_.clearRequests();
    backend_.respond("GET", "/go-api/share-invites", 200, c.body);
    const auto invites = runUntilComplete(ShareInvite::listForEntity("a 1&b", ShareInviteEntityType::assessment));
    EXPECT_EQ(invites.size(), c.count);
    EXPECT_EQ(onlyRequest().query, "entityType=ASSESSMENT&entityId=a+1%26b");
  }
}

TEST_F(ShareInviteCallsTest, RevokeDeletesTheEncodedIdAndHttpErrorsPassUnchanged) {
  backend_.respond("DELETE", "/go-api/share-invites/i/1?", 204, "");
  runUntilComplete(ShareInvite::revoke("i/1?"));
  EXPECT_EQ(onlyRequest().query, "");
  backend_.respond("DELETE", "/go-api/share-invites/gone", 403, "");
  (void)test::failureOf<AuthorizationError>(ShareInvite::revoke("gone"));
}

TEST(ShareInviteTest, TheReaderTypeChecksEveryKeyButNeverFailsOnDates) {
  const struct {
    const char* wire;
    ShareInviteStatus status;
    bool expires;
  } accepted[] = {
      {R"({"id":"i","status":"revoked"})", ShareInviteStatus::revoked, false},
      {R"({"id":"i"})", ShareInviteStatus::pending, false},
      {R"({"id":"i","status":"EXPIRED","expiresAt":"2024-05-01T10:00:00Z"})", ShareInviteStatus::expired, true},
      {R"({"id":"i","status":"other","expiresAt":12,"claimedAt":{},"revokedAt":"soon"})", ShareInviteStatus::pending,
       false},
  };
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.wire);
    const ShareInvite invite = ShareInvite::fromJson(Json::parse(c.wire));
    EXPECT_EQ(invite.status, c.status);
    EXPECT_EQ(invite.expiresAt.has_value(), c.expires);
  }
  for (const char* wire : {R"({"id":"i","token":5})", R"({"id":"i","requireEmailMatch":"yes"})",
                           R"({"id":"i","status":1})", R"({"id":"i","invitedEmail":[]})"}) {
    SCOPED_TRACE(wire);
    EXPECT_THROW((void)ShareInvite::fromJson(Json::parse(wire)), JsonTypeError);
  }
}

TEST(ShareInviteTest, AMissingIdFailsWithAMessageThatHidesTheTokenAndLink) {
  try {
    (void)ShareInvite::fromJson(
        Json::parse(R"({"id":"","token":"tok-secret","link":"https://x/i?t=tok-secret","role":"USER"})"));
    ADD_FAILURE() << "no error";
  } catch (const FormatError& error) {
    const std::string message = error.what();
    EXPECT_TRUE(message.starts_with("ShareInvite id cannot be null. Received JSON: ")) << message;
    EXPECT_EQ(message.find("tok-secret"), std::string::npos) << message;
    EXPECT_NE(message.find(R"("role":"USER")"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace tessarel
