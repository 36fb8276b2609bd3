#include "app/services/chat/peer_first_names.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel::peer_first_names_test {
namespace {

std::shared_ptr<UserRole> member(std::optional<std::string> email, std::optional<std::string> firstName) {
  auto role = std::make_shared<UserRole>("r");
  role->user = std::make_shared<User>("u", std::move(email), std::move(firstName));
  return role;
}

PeerSession session(std::string email, std::optional<std::string> firstName = std::nullopt) {
  PeerSession peer;
  peer.sessionId = "s-" + email;
  peer.userEmail = std::move(email);
  peer.firstName = std::move(firstName);
  return peer;
}

TEST(PeerFirstNamesTest, MissingFirstNamesComeFromMembersByTrimmedLowerCasedEmail) {
  const std::vector<std::shared_ptr<UserRole>> members = {member(" Ann@Example.NZ ", " Ann "),
                                                          member("bob@example.nz", ""), member(std::nullopt, "Cy"),
                                                          member("dee@example.nz", "Dee"), nullptr};
  const struct {
    const char* label;
    PeerSession peer;
    std::optional<std::string> firstName;
  } cases[] = {
      {"matched whatever the case and spaces", session("ann@example.nz  "), "Ann"},
      {"a first name of its own is kept", session("ANN@example.nz", "Annie"), "Annie"},
      {"a member without a first name gives none", session("bob@example.nz"), std::nullopt},
      {"no member with that e-mail", session("eve@example.nz"), std::nullopt},
      {"another member", session("Dee@Example.nz"), "Dee"},
  };
  for (const auto& c : cases) {
    const std::vector<PeerSession> filled = withMemberFirstNames({c.peer}, members);
    ASSERT_EQ(filled.size(), 1U) << c.label;
    EXPECT_EQ(filled[0].firstName, c.firstName) << c.label;
  }
}

TEST(PeerFirstNamesTest, WithoutUsableMembersTheSessionsAreUnchanged) {
  const std::vector<PeerSession> sessions = {session("ann@example.nz")};
  EXPECT_EQ(withMemberFirstNames(sessions, {})[0].firstName, std::nullopt);
  EXPECT_EQ(withMemberFirstNames(sessions, {member("ann@example.nz", "  ")})[0].firstName, std::nullopt);
  EXPECT_TRUE(withMemberFirstNames({}, {member("ann@example.nz", "Ann")}).empty());
}

}  // namespace
}  // namespace tessarel::peer_first_names_test
