/*
 * Checks what ShareInvite::fromJson tolerates and what makes it throw. Unlisted status text and
 * unreadable dates pass, a wrong type for a text or flag does not, and the error for a missing id
 * must not give away the invite's token.
 */
#include "shared/src/models/share_invite.h"

#include <gtest/gtest.h>

#include "platform/json/format_error.h"

#include <stdexcept>
#include <string>

namespace tessarel::share_invite_test {
namespace {

// Status text is matched without regard to case, and absent or unlisted text becomes pending. With
// expiresAt 12 the invite still decodes and the field just stays empty.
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
  // Leniency ends at the JSON type: status takes the unlisted text "other" but not the number 1.
  for (const char* wire : {R"({"id":"i","token":5})", R"({"id":"i","requireEmailMatch":"yes"})",
                           R"({"id":"i","status":1})", R"({"id":"i","invitedEmail":[]})"}) {
    SCOPED_TRACE(wire);
    EXPECT_THROW((void)ShareInvite::fromJson(Json::parse(wire)), JsonTypeError);
  }
}

// An empty id counts as missing. The message quotes the received record, so the token has to be
// kept out in both places it occurs, its own key and the link's query, while other keys such as
// role stay readable.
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
}  // namespace tessarel::share_invite_test
